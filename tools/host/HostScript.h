#pragma once
// The hosts' script: commands separated by ";", run one after another on the event loop.
//
//   play, stop, pause     the player's buttons (pause pauses, and resumes a paused player)
//   next                  the song ends and the player goes on with the next entry
//   playlist              the playlist editor is told that its playlist changed
//   wait SECONDS          lets the player run that long (decimals allowed)
//   menu                  opens the tray menu and prints its entries; it stays open until the next
//                         command other than wait
//   update NAME           the tray menu's "Update Now" entry NAME ("All" for "Update All")
//   windows               prints the plug-in's windows that are shown
//   config                the player's "configure" of the plug-in: its dialog opens and the
//                         script goes on while it is open
//   dialog ACTION         acts on the dialog in front as a person does (see the hosts for the
//                         actions they know)
//   close                 the player's main window is closed: the player quits
//   quit                  the player quits
//
// Quitting calls the plug-in's quit; the script ends there, and a script without it quits at its end.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/EventLoop.h"
#include "simplayer/SimPlayer.h"

namespace sonvira {

// What a host does for the commands that reach the plug-in itself rather than the player.
class THostSide {
 public:
  using TResume = std::function<void()>;
  virtual ~THostSide() = default;

  // Each returns true when it is done; false when it calls `resume` once done.
  virtual bool Menu(TResume resume) = 0;
  virtual bool Update(const std::string& caption, TResume resume) = 0;
  // Before any other command: true when nothing of the plug-in's (such as an open menu) is in
  // the way; otherwise it clears the way and calls `resume`.
  virtual bool Settle(TResume resume) = 0;
  virtual void ShowWindows() = 0;
  virtual bool Config(TResume resume) = 0;
  virtual bool Dialog(const std::string& action, TResume resume) = 0;
  virtual void Quit() = 0;
};

class TScriptRunner {
 public:
  // Throws std::invalid_argument for a command it does not know.
  TScriptRunner(TEventLoop& loop, TSimPlayer& player, THostSide& side, const std::string& script);

  // Runs commands until a wait or the end; the end quits the loop.
  void Next();

 private:
  bool Run(const std::string& command);

  TEventLoop& loop_;
  TSimPlayer& player_;
  THostSide& side_;
  std::vector<std::string> commands_;
  std::size_t next_ = 0;
  bool done_ = false;
};

// The tray menu entry that "update NAME" chooses: "Update All" for "All", else the connection.
std::string UpdateCaption(const std::string& name);

// How the "menu" command prints an entry: "menu: &Update Now > Update All\tCtrl+Shift+A",
// followed by " (disabled)" and " (checked)" where they apply. `path` holds the captions from the
// top entry down, a shortcut after a tab.
std::string MenuLine(const std::vector<std::string>& path, bool enabled, bool checked);

}  // namespace sonvira
