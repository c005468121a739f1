// sonvira-host: the plug-in inside the simulated player, with a real event loop. Without
// arguments it prepares and plays a demo in ./demo; otherwise it plays the given files or
// playlist with the plug-in installed below --host, following --script.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/Demo.h"
#include "host/HostArguments.h"
#include "host/HostScript.h"
#include "host/Playlist.h"
#include "lib/xml/Xml.h"
#include "logging/PasswordMask.h"
#include "platform/CodePage.h"
#include "platform/EventLoop.h"
#include "platform/HostPaths.h"
#include "player/WinampMessages.h"
#include "plugin/Plugin.h"
#include "simplayer/NoScreenView.h"
#include "simplayer/SimPlayer.h"

namespace fs = std::filesystem;
using namespace sonvira;

namespace {

// Strips a leading "Z:" drive and turns backslashes into slashes, so "Z:\srv\out\now.html" becomes
// "/srv/out/now.html"; any other drive letter is kept as it is.
std::string UnixName(std::string name) {
  if (name.rfind("Z:", 0) == 0) name.erase(0, 2);
  for (char& c : name)
    if (c == '\\') c = '/';
  return name;
}

// The song each pass is about, as the watcher last told it; passes print it from their thread.
std::mutex songLock;
// Stays empty until the first song change, so a delivery before it prints an empty song.
std::string currentSong;

// Delivers through the real transferrer, then says what went where, or why it did not; a
// password in an address is masked as in the log.
class TAnnouncingTransferrer : public TTransferrer {
 public:
  // Takes ownership of the transferrer that does the real work; every call is forwarded to it.
  explicit TAnnouncingTransferrer(std::unique_ptr<TTransferrer> inner) : inner_(std::move(inner)) {}
  TDeliveryResult TransferContent(const std::string& text) override {
    // Each delivery first hands this wrapper's current settings to the inner transferrer, so
    // settings given to the wrapper reach the one that sends.
    inner_->SetSettings(Settings());
    TDeliveryResult result;
    try {
      result = inner_->TransferContent(text);
    } catch (const std::exception& error) {
      Announce(TDeliveryResult::FailedFor(error.what()));
      throw;
    }
    Announce(result);
    return result;
  }

 private:
  std::string Target() const {
    const xmlNode* root = xmlDocGetRootElement(Settings());
    const auto setting = [root](const char* name) { return TextContent(FirstChildElement(root, name)); };
    if (const std::string url = setting("url"); !url.empty()) return MaskAddressPassword(url);
    if (const std::string host = setting("host"); !host.empty()) {
      const std::string folder = setting("folder");
      return "ftp://" + host + "/" + (folder.empty() ? "" : folder + "/") + setting("filename");
    }
    // With neither url nor host, the path and file name are joined as a Windows path and then
    // shown as a Unix path by UnixName.
    return UnixName(setting("path") + "\\" + setting("filename"));
  }
  // The lock covers reading currentSong and the printing, so a song change cannot swap the name in
  // the middle of a line; NothingSent leaves the target out.
  void Announce(const TDeliveryResult& result) const {
    const std::string target = Target();
    const std::lock_guard guard(songLock);
    switch (result.State) {
      case TDeliveryResult::TState::Delivered:
        std::printf("published %s for %s\n", target.c_str(), currentSong.c_str());
        break;
      case TDeliveryResult::TState::NothingSent:
        std::printf("not published for %s: the address is empty\n", currentSong.c_str());
        break;
      case TDeliveryResult::TState::Failed:
        std::printf("failed to publish %s for %s: %s\n", target.c_str(), currentSong.c_str(), result.Reason.c_str());
        break;
    }
    // Flushed at once so the line appears in order even when stdout is a pipe.
    std::fflush(stdout);
  }

  std::unique_ptr<TTransferrer> inner_;
};

// The plug-in's own side of the script, on the model the Windows views draw.
class TNativeSide : public THostSide {
 public:
  // Only references are kept; the plug-in and the view must outlive this object.
  TNativeSide(TPlugin& plugin, const TNoScreenView& view) : plugin_(plugin), view_(view) {}

  // Prints the song window's whole menu tree, one line per item; prints nothing when there is no
  // song window. It never calls the resume callback.
  bool Menu(TResume) override {
    if (const TSongWindow* window = plugin_.SongWindow())
      for (const TMenuItem& item : window->Menu().Items()) Print({}, item, true);
    return true;
  }
  // Looks only among the items under the UpdateNow entry and clicks the first one whose caption
  // matches exactly; a missing window or caption still returns true, so the script goes on.
  bool Update(const std::string& caption, TResume) override {
    TSongWindow* window = plugin_.SongWindow();
    if (!window) return true;
    for (const TMenuItem& item : window->Menu().Entry(TTrayMenu::UpdateNow).Items)
      if (item.Caption == caption) {
        window->MenuClick(item.Name);
        return true;
      }
    std::fprintf(stderr, "no menu entry \"%s\"\n", caption.c_str());
    return true;
  }
  // Nothing to wait for on this side.
  bool Settle(TResume) override { return true; }
  void ShowWindows() override {
    std::printf("window: Sonvira plug-in %s\n", view_.IsVisible() ? "shown" : "hidden");
    std::fflush(stdout);
  }
  // Without windows the plug-in's configure reads its options and connections anew.
  bool Config(TResume) override {
    plugin_.Config();
    return true;
  }
  // Reports on stderr and returns true, so a dialog step does not stop the script.
  bool Dialog(const std::string& action, TResume) override {
    std::fprintf(stderr, "no dialog to %s: the native host shows none\n", action.c_str());
    return true;
  }
  void Quit() override { plugin_.Quit(); }

 private:
  // path is taken by value so each branch extends its own copy; enabled is ANDed down, so a child
  // of a disabled item prints as disabled even if it is enabled itself. A shortcut is appended
  // after a tab.
  static void Print(std::vector<std::string> path, const TMenuItem& item, bool enabled) {
    path.push_back(item.ShortCut.empty() ? item.Caption : item.Caption + "\t" + item.ShortCut);
    enabled = enabled && item.Enabled;
    std::printf("%s\n", MenuLine(path, enabled, item.Checked).c_str());
    for (const TMenuItem& below : item.Items) Print(path, below, enabled);
    std::fflush(stdout);
  }

  TPlugin& plugin_;
  const TNoScreenView& view_;
};

}  // namespace

// Bad arguments, an unknown code page, an unreadable playlist or script all exit with 2.
int main(int argc, char** argv) {
  const auto arguments = ParseHostArguments(argc, argv, true);
  if (!arguments) {
    std::cerr << HostUsage("sonvira-host", true);
    return 2;
  }
  if (!SetAnsiCodePage(arguments->CodePage)) {
    std::cerr << "sonvira-host: unknown code page \"" << arguments->CodePage << "\"\n";
    return 2;
  }
  fs::path host = arguments->Host;
  TSimScript playlist;
  try {
    if (arguments->Demo) {
      // In the demo the host folder becomes ./demo, filled by PrepareDemo from the plug-in's dist
      // folder in the source tree, and its files form the playlist.
      host = fs::current_path() / "demo";
      std::vector<std::string> files;
      for (const fs::path& file : PrepareDemo(host, fs::path(SONVIRA_SOURCE_DIR) / "dist" / "Plugins" / "Sonvira"))
        files.push_back(file.string());
      playlist = PlaylistOfFiles(files);
    } else {
      playlist = HostPlaylist(*arguments);
    }
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return 2;
  }

  OverrideHostExecutablePath(PlayerName(host / "winamp.exe"));
  TSimPlayer player(playlist);
  TEventLoop loop;
  TNoScreenView view;
  TPluginSetup setup;
  // Every transferrer the plug-in makes is wrapped in TAnnouncingTransferrer; the original factory
  // is captured by value as real and still builds the inner one.
  setup.SongWindow.MakeParts = [](const TWatcherOptions& options) {
    TConnectionParts parts = TConnectionParts::WithProxy(options.Proxy());
    parts.MakeTransferrer = [real = parts.MakeTransferrer](TTransferrerKind kind) -> std::unique_ptr<TTransferrer> {
      return std::make_unique<TAnnouncingTransferrer>(real(kind));
    };
    return parts;
  };
  // Play state 0 prints as "the stopped player"; otherwise the title is quoted and " by ARTIST" is
  // added only when the artist is set, both converted from the ANSI code page to UTF-8.
  setup.OnSongChanged = [](std::int32_t playState, const TSongInfo& song, bool) {
    const std::lock_guard guard(songLock);
    if (playState == 0) {
      currentSong = "the stopped player";
    } else {
      currentSong = "\"" + AnsiToUtf8(song.Title) + "\"" + (song.Artist.empty() ? "" : " by " + AnsiToUtf8(song.Artist));
    }
  };
  TPlugin plugin(loop, view, std::move(setup));
  TNativeSide side(plugin, view);
  std::unique_ptr<TScriptRunner> runner;
  try {
    runner = std::make_unique<TScriptRunner>(loop, player, side, arguments->Script);
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return 2;
  }
  // Posted so that Init and the first script step run inside loop.Run, once the loop is taking
  // events.
  loop.Post([&] {
    plugin.Init(player.MainWindow());
    runner->Next();
  });
  loop.Run();

  // Reached after the loop ends, once the script has finished.
  std::printf("log: %s\n", (host / "Plugins" / "Sonvira" / "sv_plug_in.log").c_str());
  if (arguments->Demo) std::printf("the page: %s\n", (host / "out" / "index.html").c_str());
  return 0;
}
