#pragma once
// The window hooks on the player's main window and playlist editor: which of their messages
// make the watcher look at the player again. Every message is passed on to the window's own
// procedure afterwards.
#include <functional>

#include "platform/Window.h"

namespace sonvira {

enum class THookAction {
  None,
  StartCheck,  // the watcher's check timer starts (again)
  StopFirst,   // the player is closing: the Stop command goes first, and its hook starts the check
};

// Play and Stop commands (the whole wParam compared, so a high word makes it another command)
// and the end of a file; WM_CLOSE.
THookAction MainWindowAction(unsigned message, WParam wParam);
// The playlist editor being told that its playlist changed.
THookAction PlaylistWindowAction(unsigned message, WParam wParam);

// Both hooks installed, each action other than None handed to `act` before the window's own
// procedure runs; the destructor gives the windows their own procedures back. A window 0 (no
// playlist editor found) is left alone.
class THooks {
 public:
  using TAct = std::function<void(THookAction)>;
  THooks(TAct act, WindowHandle mainWindow, WindowHandle playlistWindow);
  // Unhooks when that was not done yet.
  ~THooks();
  THooks(const THooks&) = delete;
  THooks& operator=(const THooks&) = delete;

  // The windows on which another subclass was put over ours: ours stays in their chain and
  // passes every message on (see RestoreWindowProcedure).
  struct TKept {
    bool MainWindow = false;
    bool PlaylistWindow = false;
  };
  // Gives both windows their own procedures back, once; no action is handed on afterwards.
  TKept Unhook();

 private:
  LResult MainWindowHook(WindowHandle window, unsigned message, WParam wParam, LParam lParam);
  LResult PlaylistWindowHook(WindowHandle window, unsigned message, WParam wParam, LParam lParam);
  void Act(THookAction action);

  TAct act_;
  WindowHandle mainWindow_;
  WindowHandle playlistWindow_;
  WindowHandler mainBefore_;
  WindowHandler playlistBefore_;
  bool hooked_ = true;
};

}  // namespace sonvira
