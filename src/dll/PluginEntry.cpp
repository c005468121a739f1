// The library's only export and the record's routines: a thin adapter that makes the Win32 parts
// (the event loop on the player's thread, the song window) and hands everything else to TPlugin.
// Nothing thrown inside ever reaches the player.
#include <cstddef>
#include <memory>

#include "Version.h"
#include "dll/FormConfig.h"
#include "dll/FormSongInfo.h"
#include "dll/PluginRecord.h"
#include "dll/RegistryBrowser.h"
#include "logging/Logging.h"
#include "platform/EventLoop.h"
#include "platform/Shell.h"
#include "platform/win32/Guard.h"
#include "plugin/Plugin.h"

namespace sonvira {

namespace {

// The configuration dialog, owned by the player's main window.
void ShowConfig();

TPluginSetup Setup() {
  TPluginSetup setup;
  setup.ShowConfigDialog = ShowConfig;
  return setup;
}

// Everything init makes; torn down in the reverse order.
struct TRunningPlugin {
  // A message-only window on the player's thread: the player's own message loop runs our timers
  // and the updates that transfer passes post.
  TEventLoop loop;
  TFormSongInfo form;
  TBrowserLauncher browser = RegistryBrowserLauncher();
  TPlugin plugin{loop, form, Setup()};
};

std::unique_ptr<TRunningPlugin> running;

void LogGuarded(const std::string& where, const std::string& what) { LogError(where + ": " + what); }

int Init();
void Config();
void Quit();

// Writable and static: the player stores its handles into it.
TPluginRecord pluginRecord = {
    kPluginRecordVersion, "Sonvira plug-in v" SONVIRA_VERSION, Init, Config, Quit, nullptr, nullptr,
};

void ShowConfig() {
  // The editor's "Test" goes through the proxy the plug-in delivers through.
  const TWinAmp* watcher = running ? running->plugin.Watcher() : nullptr;
  ShowConfigDialog(pluginRecord.hwndParent,
                   watcher ? TConnectionParts::WithProxy(watcher->Options().Proxy()) : TConnectionParts{});
}

int Init() {
  Guarded("init", [] {
    SetGuardReporter(&LogGuarded);
    if (running) return;
    SetMessageBoxOwner(reinterpret_cast<WindowHandle>(pluginRecord.hwndParent));
    running = std::make_unique<TRunningPlugin>();
    SetBrowserLauncher(&running->browser);
    running->form.SetTrayCallback([](LPARAM lParam) {
      if (TSongWindow* window = running ? running->plugin.SongWindow() : nullptr) window->TrayCallback(lParam);
    });
    running->plugin.Init(reinterpret_cast<WindowHandle>(pluginRecord.hwndParent));
  });
  return 0;
}

void Config() {
  Guarded("config", [] {
    if (running) running->plugin.Config();
  });
}

void Quit() {
  Guarded("quit", [] {
    if (running) running->plugin.Quit();
  });
  // Whatever the quit above managed, no window, timer or hook of ours outlives this call.
  Guarded("quit", [] {
    SetBrowserLauncher(nullptr);
    SetMessageBoxOwner(0);
    running.reset();
  });
}

}  // namespace

// The player reads the fields by these offsets.
static_assert(sizeof(void*) != 4 || sizeof(TPluginRecord) == 28);
static_assert(sizeof(void*) != 4 || offsetof(TPluginRecord, hDllInstance) == 24);

}  // namespace sonvira

extern "C" __declspec(dllexport) sonvira::TPluginRecord* winampGetGeneralPurposePlugin() {
  return &sonvira::pluginRecord;
}
