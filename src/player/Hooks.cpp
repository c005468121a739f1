/*
 * Turns messages seen on the player's main window and playlist editor into hook actions and hands
 * them to a callback before the window's previous procedure runs. The constructor subclasses each
 * nonzero window with a lambda capturing this and keeps the procedure it replaced in mainBefore_
 * or playlistBefore_. Each hook classifies the message, calls Act, then forwards to that saved
 * procedure. Unhook clears hooked_ before restoring, so from then on Act hands nothing on, while a
 * hook left in another chain still forwards.
 */
#include "player/Hooks.h"

#include <utility>

#include "player/WinampMessages.h"

namespace sonvira {

THookAction MainWindowAction(unsigned message, WParam wParam) {
  if (message == WM_CLOSE_MESSAGE) return THookAction::StopFirst;
  // wParam is compared whole: a WM_COMMAND with 40045 in its low word and a nonzero high word
  // yields None.
  if (message == WM_COMMAND_MESSAGE && (wParam == WINAMP_PLAY || wParam == WINAMP_STOP)) return THookAction::StartCheck;
  if (message == WM_WINAMP_END_OF_FILE) return THookAction::StartCheck;
  return THookAction::None;
}

THookAction PlaylistWindowAction(unsigned message, WParam wParam) {
  return message == WM_USER_MESSAGE && wParam == PLAYLIST_CHANGED_WPARAM ? THookAction::StartCheck
                                                                         : THookAction::None;
}

THooks::THooks(TAct act, WindowHandle mainWindow, WindowHandle playlistWindow)
    : act_(std::move(act)), mainWindow_(mainWindow), playlistWindow_(playlistWindow) {
  if (mainWindow_ != 0)
    mainBefore_ = SubclassWindow(mainWindow_, [this](WindowHandle window, unsigned message, WParam wParam,
                                                     LParam lParam) {
      return MainWindowHook(window, message, wParam, lParam);
    });
  if (playlistWindow_ != 0)
    playlistBefore_ = SubclassWindow(playlistWindow_, [this](WindowHandle window, unsigned message, WParam wParam,
                                                             LParam lParam) {
      return PlaylistWindowHook(window, message, wParam, lParam);
    });
}

THooks::~THooks() { Unhook(); }

THooks::TKept THooks::Unhook() {
  TKept kept;
  // A second call, such as the destructor's after an explicit Unhook, restores nothing and returns
  // both flags false.
  if (!hooked_) return kept;
  hooked_ = false;
  // A flag is true only for a nonzero window whose restore failed; a window 0 reports false.
  kept.PlaylistWindow = playlistWindow_ != 0 && !RestoreWindowProcedure(playlistWindow_);
  kept.MainWindow = mainWindow_ != 0 && !RestoreWindowProcedure(mainWindow_);
  return kept;
}

void THooks::Act(THookAction action) {
  if (action != THookAction::None && hooked_) act_(action);
}

LResult THooks::MainWindowHook(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
  Act(MainWindowAction(message, wParam));
  return mainBefore_(window, message, wParam, lParam);
}

LResult THooks::PlaylistWindowHook(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
  Act(PlaylistWindowAction(message, wParam));
  return playlistBefore_(window, message, wParam, lParam);
}

}  // namespace sonvira
