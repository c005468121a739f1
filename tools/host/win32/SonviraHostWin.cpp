// sonvira-host.exe: the simulated player on real windows ("Winamp v1.x", "Winamp PE" and a media
// library), loading Plugins\gen_Sonvira.dll from its own folder as the player does. Its own
// folder is the player's folder; name it winamp.exe for the plug-in to look for its options
// there. Without arguments it lays out ./demo as a player folder and plays the demo in it.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "host/Demo.h"
#include "host/HostArguments.h"
#include "host/HostScript.h"
#include "host/win32/PluginLibrary.h"
#include "host/win32/WindowsSide.h"
#include "platform/EventLoop.h"
#include "simplayer/SimPlayer.h"

namespace fs = std::filesystem;
using namespace sonvira;

namespace {

fs::path OwnPath() {
  char path[MAX_PATH * 4] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  return path;
}

WNDPROC Procedure(WindowHandle window) {
  return reinterpret_cast<WNDPROC>(GetWindowLongPtrA(reinterpret_cast<HWND>(window), GWLP_WNDPROC));
}

std::string Quoted(const std::string& argument) { return "\"" + argument + "\""; }

// The demo's player folder gets the plug-in and this program as its winamp.exe, which plays it.
int RunDemo() {
  const fs::path self = OwnPath();
  const fs::path demo = fs::current_path() / "demo";
  std::string command = Quoted((demo / "winamp.exe").string()) + " --play";
  for (const fs::path& file : PrepareDemo(demo, self.parent_path() / "Plugins" / "Sonvira"))
    command += " " + Quoted(file.string());
  command += " --script " + Quoted(kDemoScript);
  fs::copy_file(self.parent_path() / "Plugins" / "gen_Sonvira.dll", demo / "Plugins" / "gen_Sonvira.dll",
                fs::copy_options::overwrite_existing);
  fs::copy_file(self, demo / "winamp.exe", fs::copy_options::overwrite_existing);

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    std::cerr << "cannot start " << (demo / "winamp.exe").string() << ": error " << GetLastError() << "\n";
    return 1;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 1;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  std::printf("the page: %s\n", (demo / "out" / "index.html").string().c_str());
  return static_cast<int>(status);
}

}  // namespace

int main(int argc, char** argv) {
  const auto arguments = ParseHostArguments(argc, argv, false);
  if (!arguments) {
    std::cerr << HostUsage("sonvira-host", false);
    return 2;
  }
  if (arguments->Demo) return RunDemo();

  TSimScript playlist;
  try {
    playlist = HostPlaylist(*arguments);
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return 2;
  }
  TSimPlayer player(playlist);
  const WNDPROC mainProcedure = Procedure(player.MainWindow());
  const WNDPROC playlistProcedure = Procedure(player.PlaylistWindow());

  const fs::path library = OwnPath().parent_path() / "Plugins" / "gen_Sonvira.dll";
  std::unique_ptr<TPluginLibrary> plugin;
  try {
    plugin = std::make_unique<TPluginLibrary>(library.string());
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
  int status = 0;
  const auto fail = [&status](const std::string& what) {
    std::cerr << what << "\n";
    status = 1;
  };
  if (plugin->AskExport() != plugin->Record()) fail("the export gave two different records");

  TEventLoop loop;
  TWindowsSide side(loop, *plugin);
  std::unique_ptr<TScriptRunner> runner;
  try {
    runner = std::make_unique<TScriptRunner>(loop, player, side, arguments->Script);
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return 2;
  }
  loop.Post([&] {
    if (const int answer = plugin->Init(reinterpret_cast<HWND>(player.MainWindow())); answer != 0)
      fail("init answered " + std::to_string(answer));
    runner->Next();
  });
  loop.Run();

  if (Procedure(player.MainWindow()) != mainProcedure) fail("the main window did not get its procedure back");
  if (Procedure(player.PlaylistWindow()) != playlistProcedure) fail("the playlist editor did not get its procedure back");
  if (const auto left = plugin->Windows(); !left.empty()) {
    // Unloading under them would leave windows whose procedure is gone.
    fail("the plug-in left " + std::to_string(left.size()) + " windows after quit");
    std::fflush(stdout);
    ExitProcess(static_cast<UINT>(status));
  }
  plugin.reset();
  std::printf("log: %s\n", (OwnPath().parent_path() / "Plugins" / "Sonvira" / "sv_plug_in.log").string().c_str());
  return status;
}
