// sonvira-host: the plug-in inside the simulated player, with a real event loop. Without
// arguments it prepares and plays a demo in ./demo; otherwise it plays the given files with the
// plug-in installed below --host, following --script.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "delivery/PasswordMask.h"
#include "lib/xml/Xml.h"
#include "platform/CodePage.h"
#include "platform/EventLoop.h"
#include "platform/HostPaths.h"
#include "player/WinampMessages.h"
#include "plugin/Plugin.h"
#include "simplayer/NoScreenView.h"
#include "simplayer/SimPlayer.h"
#include "support/OptionsDocument.h"
#include "support/TaggedSong.h"

namespace fs = std::filesystem;
using namespace sonvira;

namespace {

// The core's names are Windows-style; the POSIX layer reads Unix paths as Wine shows them.
// In UTF-8, as the options file holds them; the core takes them in the 8-bit code page.
std::string WindowsName(const fs::path& path) {
  std::string name = "Z:" + fs::absolute(path).lexically_normal().string();
  for (char& c : name)
    if (c == '/') c = '\\';
  return name;
}

std::string UnixName(std::string name) {
  if (name.rfind("Z:", 0) == 0) name.erase(0, 2);
  for (char& c : name)
    if (c == '\\') c = '/';
  return name;
}

// The song each pass is about, as the watcher last told it; passes print it from their thread.
std::mutex songLock;
std::string currentSong;

// Delivers through the real transferrer, then says what went where, or why it did not; a
// password in an address is masked as in the log.
class TAnnouncingTransferrer : public TTransferrer {
 public:
  explicit TAnnouncingTransferrer(std::unique_ptr<TTransferrer> inner) : inner_(std::move(inner)) {}
  TDeliveryResult TransferContent(const std::string& text) override {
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
    return UnixName(setting("path") + "\\" + setting("filename"));
  }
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
    std::fflush(stdout);
  }

  std::unique_ptr<TTransferrer> inner_;
};

struct TSong {
  std::string Title, Artist, Album, Year, Color;
};

const TSong kDemoSongs[] = {{"Morning Tide", "The Harbour Lights", "Coastal Hours", "2019", "steelblue"},
                            {"Paper Lanterns", "Mira Sol", "Night Market", "2021", "darkorange"},
                            {"Long Way Home", "The Harbour Lights", "Coastal Hours", "2019", "seagreen"}};

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The demo's player folder: the installed layout, one Local Save connection writing
// out/index.html one second after each player event, and the three songs.
std::vector<fs::path> PrepareDemo(const fs::path& demo) {
  const fs::path plugins = demo / "Plugins" / "Sonvira";
  fs::create_directories(plugins);
  fs::copy(fs::path(SONVIRA_SOURCE_DIR) / "dist" / "Plugins" / "Sonvira", plugins,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  fs::create_directories(demo / "out");
  fs::copy_file(plugins / "templates" / "_default.jpg", demo / "out" / "_default.jpg", fs::copy_options::overwrite_existing);
  std::ofstream(plugins / "config" / "sonvira.xml", std::ios::binary) << test::OptionsDocument(
      test::LocalSaveConnection("Demo page", WindowsName(demo / "out"), "index.html", 10), 1);

  const fs::path music = demo / "music";
  fs::create_directories(music);
  const bool ffmpeg = std::system("command -v ffmpeg >/dev/null 2>&1") == 0;
  if (!ffmpeg) std::printf("ffmpeg not found: the demo songs get no covers\n");
  std::vector<fs::path> files;
  int track = 0;
  for (const TSong& song : kDemoSongs) {
    ++track;
    const fs::path file = music / (std::to_string(track) + " " + song.Title + ".mp3");
    files.push_back(file);
    if (fs::exists(file)) continue;
    std::string cover;
    const fs::path coverFile = music / ("cover" + std::to_string(track) + ".jpg");
    if (ffmpeg && std::system(("ffmpeg -loglevel error -y -f lavfi -i color=c=" + song.Color +
                               ":s=160x160 -frames:v 1 '" + coverFile.string() + "'")
                                  .c_str()) == 0) {
      cover = ReadFile(coverFile);
      fs::remove(coverFile);
    }
    test::WriteTaggedSong(file, {song.Title, song.Artist, song.Album, song.Year, std::to_string(track), "Demo", cover});
  }
  return files;
}

// Runs the script's commands one after another on the event loop.
class TScriptRunner {
 public:
  TScriptRunner(TEventLoop& loop, TSimPlayer& player, TPlugin& plugin, const std::string& script)
      : loop_(loop), player_(player), plugin_(plugin) {
    std::stringstream in(script);
    for (std::string command; std::getline(in, command, ';');) {
      const auto first = command.find_first_not_of(' ');
      if (first == std::string::npos) continue;
      commands_.push_back(command.substr(first, command.find_last_not_of(' ') - first + 1));
    }
  }

  void Next() {
    while (next_ < commands_.size()) {
      const std::string command = commands_[next_++];
      if (command.rfind("wait ", 0) == 0) {
        loop_.StartTimer(std::chrono::milliseconds(static_cast<long long>(std::stod(command.substr(5)) * 1000)), false,
                         [this] { Next(); });
        return;
      }
      if (!Run(command)) return;
    }
    Run("quit");
  }

 private:
  // False once the host is done.
  bool Run(const std::string& command) {
    if (command == "play") {
      player_.PressButton(WINAMP_PLAY);
    } else if (command == "stop") {
      player_.PressButton(WINAMP_STOP);
    } else if (command == "next") {
      player_.NotifyEndOfFile();  // the song ends and the player goes on with the next
    } else if (command.rfind("update ", 0) == 0) {
      Update(command.substr(7));
    } else if (command == "quit") {
      plugin_.Quit();
      loop_.Quit();
      return false;
    } else {
      std::fprintf(stderr, "unknown command: %s\n", command.c_str());
    }
    return true;
  }
  // "All" or one connection's entry of the tray menu's "Update Now".
  void Update(const std::string& name) {
    const std::string caption = name == "All" ? "Update All" : name;
    const TSongWindow* window = plugin_.SongWindow();
    if (!window) return;
    for (const TMenuItem& item : window->Menu().Entry(TTrayMenu::UpdateNow).Items)
      if (item.Caption == caption) return plugin_.SongWindow()->MenuClick(item.Name);
    std::fprintf(stderr, "no menu entry \"%s\"\n", caption.c_str());
  }

  TEventLoop& loop_;
  TSimPlayer& player_;
  TPlugin& plugin_;
  std::vector<std::string> commands_;
  std::size_t next_ = 0;
};

int Usage() {
  std::fprintf(stderr,
               "usage: sonvira-host                 play the demo in ./demo\n"
               "       sonvira-host --host DIR --play FILE... [--script \"play;wait 3;next;stop;update All;quit\"]\n"
               "                    [--code-page NAME]  the 8-bit code page of the texts (e.g. windows-1252);\n"
               "                                        default: the one Windows uses for the locale's language\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path host;
  std::vector<fs::path> files;
  std::string script = "play;wait 3;next;wait 3;next;wait 3;stop;wait 2;quit";
  const bool demo = argc == 1;
  if (demo) {
    host = fs::current_path() / "demo";
    files = PrepareDemo(host);
  } else {
    for (int i = 1; i < argc; ++i) {
      const std::string arg = argv[i];
      if (arg == "--host" && i + 1 < argc) {
        host = argv[++i];
      } else if (arg == "--script" && i + 1 < argc) {
        script = argv[++i];
      } else if (arg == "--code-page" && i + 1 < argc) {
        if (!SetAnsiCodePage(argv[++i])) {
          std::fprintf(stderr, "sonvira-host: unknown code page \"%s\"\n", argv[i]);
          return 2;
        }
      } else if (arg == "--play") {
        while (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0) files.emplace_back(argv[++i]);
      } else {
        return Usage();
      }
    }
    if (host.empty() || files.empty()) return Usage();
  }

  OverrideHostExecutablePath(Utf8ToAnsi(WindowsName(host / "winamp.exe")));
  TSimScript playlist;
  for (const fs::path& file : files)
    playlist.Playlist.push_back(
        {.FileName = Utf8ToAnsi(WindowsName(file)), .Title = Utf8ToAnsi(file.stem().string()), .Length = 1, .Bitrate = 128});
  TSimPlayer player(playlist);

  TEventLoop loop;
  TNoScreenView view;
  TPluginSetup setup;
  setup.SongWindow.MakeParts = [](const TWatcherOptions& options) {
    TConnectionParts parts = TConnectionParts::WithProxy(options.Proxy());
    parts.MakeTransferrer = [real = parts.MakeTransferrer](TTransferrerKind kind) -> std::unique_ptr<TTransferrer> {
      return std::make_unique<TAnnouncingTransferrer>(real(kind));
    };
    return parts;
  };
  setup.OnSongChanged = [](std::int32_t playState, const TSongInfo& song, bool) {
    const std::lock_guard guard(songLock);
    if (playState == 0) {
      currentSong = "the stopped player";
    } else {
      currentSong = "\"" + AnsiToUtf8(song.Title) + "\"" + (song.Artist.empty() ? "" : " by " + AnsiToUtf8(song.Artist));
    }
  };
  TPlugin plugin(loop, view, std::move(setup));
  TScriptRunner runner(loop, player, plugin, script);
  loop.Post([&] {
    plugin.Init(player.MainWindow());
    runner.Next();
  });
  loop.Run();

  std::printf("log: %s\n", (host / "Plugins" / "Sonvira" / "sv_plug_in.log").c_str());
  if (demo) std::printf("the page: %s\n", (host / "out" / "index.html").c_str());
  return 0;
}
