#pragma once
// The plug-in's life inside the player: init, config and quit of the plug-in record, without
// the record itself. The Win32 entry and the native host each own one TPlugin and call it from
// the player's user-interface thread, the thread that owns the scheduler.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/Scheduler.h"
#include "platform/Window.h"
#include "player/Hooks.h"
#include "plugin/WinAmp.h"
#include "ui/SongWindow.h"
#include "ui/SongWindowView.h"

namespace sonvira {

struct TPluginSetup {
  // The song window's parts; its Configure, when empty, becomes the plug-in's Config.
  TSongWindowSetup SongWindow;
  // The configuration dialog, shown modally; returns when the user closed it.
  std::function<void()> ShowConfigDialog;
  // Told of each news of the watcher just before the song window gets it.
  TWinAmp::TSongChanged OnSongChanged;
};

class TPlugin {
 public:
  TPlugin(TScheduler& scheduler, TSongWindowView& view, TPluginSetup setup = {});
  // Quits when that was not done yet.
  ~TPlugin();
  TPlugin(const TPlugin&) = delete;
  TPlugin& operator=(const TPlugin&) = delete;

  // The watcher, logging to the log file, the song window with the connections, the hooks on
  // the player's windows and the media library's window. Always 0 (success).
  int Init(WindowHandle mainWindow);
  // The dialog, then the options and the connections read anew.
  void Config();
  // The final pass on this thread, the tray icon gone, the window closed, the watcher
  // destroyed and the player's windows given back their own procedures. Once.
  void Quit();

  TWinAmp* Watcher() const { return watcher_.get(); }
  TSongWindow* SongWindow() const { return songWindow_.get(); }
  WindowHandle PlaylistWindow() const { return playlistWindow_; }
  WindowHandle LibraryWindow() const { return libraryWindow_; }

 private:
  // The one song watcher: made on the first call, with the scheduler for its check timer, and
  // the same object on every later call until Quit.
  TWinAmp& GetWinAmp();
  void OnHook(THookAction action);

  TScheduler& scheduler_;
  TSongWindowView& view_;
  TPluginSetup setup_;
  std::unique_ptr<TWinAmp> watcher_;
  std::unique_ptr<TSongWindow> songWindow_;
  std::unique_ptr<THooks> hooks_;
  WindowHandle playlistWindow_ = 0;
  WindowHandle libraryWindow_ = 0;
  bool configShowing_ = false;
};

}  // namespace sonvira
