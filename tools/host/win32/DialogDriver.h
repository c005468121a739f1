#pragma once
// The script's "dialog" actions on the plug-in's dialog in front (the one enabled modal dialog
// box of this thread, a message box included), done by window messages as a person's clicks and
// keys would cause them:
//
//   tree TEXT          selects the navigation tree's entry TEXT
//   type LABEL=TEXT    types TEXT into the field that follows the label LABEL
//   click CAPTION      clicks the button, check box or radio button CAPTION ("&" marks ignored)
//   pick ITEM          chooses ITEM in the combo box that has it
//   row N              selects row N (from 0) of the list
//   popup ENTRY        opens the list's popup menu and chooses ENTRY with the keyboard
//   key NAME           presses ESCAPE, RETURN or TAB in the control that has the focus
//   show TAG           prints "dialog: TAG" and the dialog's shown controls
//
// An action that finds nothing to act on prints "dialog failed: ..." and the script goes on.
#include <functional>
#include <string>

#include "platform/EventLoop.h"

namespace sonvira {

class TDialogDriver {
 public:
  using TResume = std::function<void()>;
  explicit TDialogDriver(TEventLoop& loop) : loop_(loop) {}

  // True when done; false when it calls `resume` once done.
  bool Act(const std::string& action, TResume resume);

 private:
  bool Popup(const std::string& entry, TResume resume);

  TEventLoop& loop_;
};

}  // namespace sonvira
