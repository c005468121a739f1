#include "plugin/Plugin.h"

#include <cstdio>
#include <exception>
#include <string>
#include <utility>

#include "logging/Logging.h"
#include "player/WinampMessages.h"

namespace sonvira {

TPlugin::TPlugin(TScheduler& scheduler, TSongWindowView& view, TPluginSetup setup)
    : scheduler_(scheduler), view_(view), setup_(std::move(setup)) {
  if (!setup_.SongWindow.Configure) setup_.SongWindow.Configure = [this] { Config(); };
}

TPlugin::~TPlugin() {
  try {
    Quit();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "Sonvira: quit: %s\n", error.what());
  }
}

TWinAmp& TPlugin::GetWinAmp() {
  if (!watcher_) watcher_ = std::make_unique<TWinAmp>(scheduler_);
  return *watcher_;
}

int TPlugin::Init(WindowHandle mainWindow) {
  GetWinAmp().SetMainWindow(mainWindow);
  // Without its log file the plug-in still works; the player must not go down for it.
  try {
    SetUpLogging(LogFileName());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "Sonvira: no log file: %s\n", error.what());
  }
  if (!songWindow_) songWindow_ = std::make_unique<TSongWindow>(scheduler_, view_, watcher_->Options(), setup_.SongWindow);
  watcher_->SetSongChanged([this](std::int32_t playState, const TSongInfo& song, bool changed) {
    if (setup_.OnSongChanged) setup_.OnSongChanged(playState, song, changed);
    if (songWindow_) songWindow_->SongChanged(playState, song, changed);
  });
  playlistWindow_ = FindWindowByClass(PLAYLIST_WINDOW_CLASS);
  hooks_ = std::make_unique<THooks>([this](THookAction action) { OnHook(action); }, mainWindow, playlistWindow_);
  libraryWindow_ = GetLibraryWindow(mainWindow);
  watcher_->SetLibraryWindow(libraryWindow_);
  return 0;
}

void TPlugin::OnHook(THookAction action) {
  if (!watcher_) return;
  // Whatever goes wrong here, the player's own procedure still gets its message.
  try {
    if (action == THookAction::StartCheck) watcher_->StartCheckTimer();
    if (action == THookAction::StopFirst) watcher_->SendStopCommand();
  } catch (const std::exception& error) {
    LogError(std::string("Window hook: ") + error.what());
  }
}

void TPlugin::Config() {
  if (!configShowing_ && setup_.ShowConfigDialog) {
    configShowing_ = true;
    setup_.ShowConfigDialog();
    configShowing_ = false;
  }
  if (watcher_) watcher_->LoadOptions();
  if (songWindow_) songWindow_->ReloadConnections();
}

namespace {

// Another plug-in that subclassed a window after us keeps its place in the chain.
void Unhook(std::unique_ptr<THooks>& hooks) noexcept {
  if (!hooks) return;
  const THooks::TKept kept = hooks->Unhook();
  hooks.reset();
  try {
    for (const auto& [window, name] : {std::pair{kept.MainWindow, "player's main"},
                                       std::pair{kept.PlaylistWindow, "playlist editor"}})
      if (window)
        LogInfo(std::string("The ") + name +
                " window was subclassed after us: our hook stays in its chain and passes every message on");
  } catch (...) {
    // Unhooked all the same, without the log line.
  }
}

}  // namespace

void TPlugin::Quit() {
  // The player's windows get their procedures back whatever fails before: the library may be
  // unloaded right after quit.
  struct TUnhook {
    std::unique_ptr<THooks>& hooks;
    ~TUnhook() { Unhook(hooks); }
  } unhook{hooks_};
  if (songWindow_) {
    songWindow_->FinishAll();
    songWindow_->RemoveTrayIcon();
    if (view_.IsVisible()) view_.HideWindow();
    songWindow_.reset();
  }
  watcher_.reset();
}

}  // namespace sonvira
