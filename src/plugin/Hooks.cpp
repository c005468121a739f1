/*
 * Classifies the same messages as the player-side hooks, but hands each action to a TWinAmp
 * watcher directly. StartCheck restarts the watcher's check timer, and StopFirst sends the Stop
 * command to the main window. The constructor subclasses each nonzero window and keeps the
 * replaced procedure; each hook runs Act, then forwards the message to that procedure. The
 * destructor restores the playlist editor, then the main window, logging each one where restoring
 * failed.
 */
#include "plugin/Hooks.h"

#include <exception>

#include "logging/Logging.h"
#include "plugin/WinAmp.h"
#include "plugin/WinampMessages.h"

namespace sonvira {

THookAction MainWindowAction(unsigned message, WParam wParam) {
  // Per THookAction, the Stop command goes first, and its WM_COMMAND then starts the check through
  // this hook.
  if (message == WM_CLOSE_MESSAGE) return THookAction::StopFirst;
  if (message == WM_COMMAND_MESSAGE && (wParam == WINAMP_PLAY || wParam == WINAMP_STOP)) return THookAction::StartCheck;
  if (message == WM_WINAMP_END_OF_FILE) return THookAction::StartCheck;
  return THookAction::None;
}

THookAction PlaylistWindowAction(unsigned message, WParam wParam) {
  return message == WM_USER_MESSAGE && wParam == PLAYLIST_CHANGED_WPARAM ? THookAction::StartCheck
                                                                         : THookAction::None;
}

THooks::THooks(TWinAmp& watcher, WindowHandle mainWindow, WindowHandle playlistWindow)
    : watcher_(watcher), mainWindow_(mainWindow), playlistWindow_(playlistWindow) {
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

namespace {

// Silent for window 0 or a successful restore; being noexcept, it swallows any exception from
// building or writing the log line.
void Unhook(WindowHandle window, const char* name) noexcept {
  if (window == 0 || RestoreWindowProcedure(window)) return;
  try {
    LogInfo(std::string("The ") + name +
             " window was subclassed after us: our hook stays in its chain and passes every message on");
  } catch (...) {
    // Unhooking goes on without its log line.
  }
}

}  // namespace

THooks::~THooks() {
  Unhook(playlistWindow_, "playlist editor");
  Unhook(mainWindow_, "player's main");
}

// Only std::exception is caught and logged; None falls through the switch with no call on the
// watcher.
void THooks::Act(THookAction action) {
  // Whatever goes wrong here, the player's own procedure still gets its message.
  try {
    switch (action) {
      case THookAction::StartCheck:
        watcher_.StartCheckTimer();
        break;
      case THookAction::StopFirst:
        watcher_.SendStopCommand();
        break;
      case THookAction::None:
        break;
    }
  } catch (const std::exception& error) {
    LogError(std::string("Window hook: ") + error.what());
  }
}

LResult THooks::MainWindowHook(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
  Act(MainWindowAction(message, wParam));
  // Forwarded after Act returns, whatever Act did.
  return mainBefore_(window, message, wParam, lParam);
}

LResult THooks::PlaylistWindowHook(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
  Act(PlaylistWindowAction(message, wParam));
  return playlistBefore_(window, message, wParam, lParam);
}

}  // namespace sonvira
