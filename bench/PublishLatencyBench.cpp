// sonvira-publish-bench: the time from the check timer firing to the Local Save page in place,
// for the plug-in inside the simulated player on a manual clock. Two MP3 songs, each with an
// ID3v2 tag holding a ~30 KB JPEG cover, alternate so that every check finds a new song; one
// Local Save HTML connection with the default template and a full 10-song history.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>


#include "platform/HostPaths.h"
#include "platform/ManualScheduler.h"
#include "player/WinampMessages.h"
#include "plugin/Plugin.h"
#include "simplayer/NoScreenView.h"
#include "simplayer/SimPlayer.h"
#include "support/Jpeg.h"
#include "support/OptionsDocument.h"
#include "support/TaggedSong.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using namespace sonvira;
using Clock = std::chrono::steady_clock;

namespace {

// Measured runs; each one switches the song and times one check.
constexpr int kRuns = 200;
constexpr int kWarmUp = 12;  // fills the history (10 songs) before anything is measured
// The summary compares the median with this and counts the runs at or above it.
constexpr double kTargetMs = 50;

// Writes config/sonvira.xml under the plug-in folder with one Local Save connection named Bench,
// writing index.html into `out`.
void WriteOptions(const fs::path& plugins, const fs::path& out) {
  std::ofstream(plugins / "config" / "sonvira.xml", std::ios::binary) << test::OptionsDocument(
      test::LocalSaveConnection("Bench", test::WindowsName(out), "index.html", 10), 1);
}

// The real Local Save transferrer, noting when the page is in place.
class TTimedTransferrer : public TTransferrer {
 public:
  // Stores steady_clock tick counts in the caller's atomics, which main reads after each run; the
  // referenced atomics must outlive the transferrer.
  TTimedTransferrer(std::unique_ptr<TTransferrer> inner, std::atomic<Clock::rep>& started, std::atomic<Clock::rep>& done)
      : inner_(std::move(inner)), started_(started), done_(done) {}
  // started_ is taken before the inner transfer and done_ after it, so their difference times the
  // write alone.
  TDeliveryResult TransferContent(const std::string& text) override {
    started_ = Clock::now().time_since_epoch().count();
    // Hands this wrapper's settings to the wrapped transferrer on every call, so it writes with
    // the configured settings.
    inner_->SetSettings(Settings());
    TDeliveryResult result = inner_->TransferContent(text);
    done_ = Clock::now().time_since_epoch().count();
    return result;
  }

 private:
  std::unique_ptr<TTransferrer> inner_;
  std::atomic<Clock::rep>& started_;
  std::atomic<Clock::rep>& done_;
};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct TStats {
  double median, p90, worst;
};

// Takes the nearest rank by rounding q*(n-1): with 200 values the median is values[100] and p90 is
// values[179]. It needs at least one value.
TStats Stats(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const auto at = [&](double q) { return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5)]; };
  return {at(0.5), at(0.9), values.back()};
}

}  // namespace

// Sets up a host folder with the plug-in files and options, two tagged songs and a simulated
// player, then times kWarmUp + kRuns checks.
int main() {
  test::TTempFolder folder;
  const fs::path host = folder.Path() / "Win amp";
  const fs::path plugins = host / "Plugins" / "Sonvira";
  const fs::path out = folder.Path() / "out";
  fs::create_directories(plugins);
  fs::create_directories(out);
  fs::copy(fs::path(SONVIRA_SOURCE_DIR) / "dist" / "Plugins" / "Sonvira", plugins, fs::copy_options::recursive);
  WriteOptions(plugins, out);

  TSimScript script;
  std::size_t coverBytes = 0;
  for (const char* title : {"Song A", "Song B"}) {
    const fs::path file = folder.Path() / (std::string(title) + ".mp3");
    // title[5] is 'A' or 'B', so the two covers differ; coverBytes ends up holding Song B's size.
    const std::string cover = test::MakeJpeg(224, 224, static_cast<unsigned>(title[5]));
    coverBytes = cover.size();
    test::WriteTaggedSong(file, {.Title = title, .Artist = "Bench Artist", .Album = "Bench Album", .Cover = cover});
    script.Playlist.push_back({.FileName = test::WindowsName(file), .Title = title, .Length = 1, .Bitrate = 128});
  }
  script.PlayState = PLAY_STATE_PLAYING;
  // Points the host executable into the temporary host folder, which holds Plugins/Sonvira; it is
  // reset to empty once the plug-in is gone.
  OverrideHostExecutablePath(test::WindowsName(host / "winamp.exe"));
  TSimPlayer player(script);

  TManualScheduler scheduler;
  TNoScreenView view;
  std::atomic<Clock::rep> writing{0}, placed{0};
  Clock::time_point handedOn;  // the watcher's news, on this thread: the record is refilled
  TPluginSetup setup;
  // Every transferrer the connection parts make is wrapped, so that the start and end of writing
  // are recorded.
  setup.SongWindow.MakeParts = [&writing, &placed](const TWatcherOptions& options) {
    TConnectionParts parts = TConnectionParts::WithProxy(options.Proxy());
    parts.MakeTransferrer = [real = parts.MakeTransferrer, &writing, &placed](TTransferrerKind kind) -> std::unique_ptr<TTransferrer> {
      return std::make_unique<TTimedTransferrer>(real(kind), writing, placed);
    };
    return parts;
  };
  // Records when the song change is reported, which separates the refill from the page build.
  setup.OnSongChanged = [&handedOn](std::int32_t, const TSongInfo&, bool) { handedOn = Clock::now(); };

  std::vector<double> total, refill, build, write;
  {
    TPlugin plugin(scheduler, view, std::move(setup));
    plugin.Init(player.MainWindow());
    // UpdateTime is in seconds, and advancing the manual clock by it fires the check timer.
    const std::chrono::milliseconds delay = std::chrono::seconds(plugin.Watcher()->Options().UpdateTime);
    for (int run = 0; run < kWarmUp + kRuns; ++run) {
      // Positions 0 and 1 alternate, so each check finds a different song.
      player.Script().Position = run % 2;
      player.NotifyPlaylistChange();  // the hook starts the check timer
      // Reset so that a run which writes no page is caught below.
      placed = 0;
      const Clock::time_point fired = Clock::now();
      scheduler.Advance(delay);  // the timer fires: the check refills the record and queues the pass
      // Waits for the pass, then runs what it posted back, before any time is read.
      plugin.SongWindow()->WaitForPasses();
      scheduler.RunPosted();
      if (placed == 0) {
        std::fprintf(stderr, "run %d: the page was not written (see %s)\n", run, (plugins / "sv_plug_in.log").c_str());
        return 1;
      }
      if (run < kWarmUp) continue;
      // Rebuilds time points from the tick counts; refill, build and write add up to total.
      const Clock::time_point started{Clock::duration(writing.load())}, done{Clock::duration(placed.load())};
      total.push_back(Ms(done - fired));
      refill.push_back(Ms(handedOn - fired));
      build.push_back(Ms(started - handedOn));
      write.push_back(Ms(done - started));
    }
    // Quits inside the block, so the plug-in is destroyed before the files are read.
    plugin.Quit();
  }
  const std::string page = test::ReadFile(out / "index.html");
  const std::string history = test::ReadFile(plugins / "connections" / "Bench.xml");
  OverrideHostExecutablePath("");
  // 212 runs end with run 211 at position 1, so the final page must name Song B and hold base64
  // cover data.
  if (page.find("Song B") == std::string::npos || page.find("base64,/9j/") == std::string::npos) {
    std::fprintf(stderr, "the page does not show the last song with its cover\n");
    return 1;
  }

  std::printf("Check timer firing -> Local Save page in place: default template, history of 10 songs,\n"
              "ID3v2 cover of %zu bytes; page %zu bytes, history file %zu bytes; %d runs after %d to warm up.\n\n",
              coverBytes, page.size(), history.size(), kRuns, kWarmUp);
  std::printf("%-34s %9s %9s %9s\n", "", "median", "p90", "worst");
  const auto line = [](const char* name, const TStats& s) {
    std::printf("%-34s %6.2f ms %6.2f ms %6.2f ms\n", name, s.median, s.p90, s.worst);
  };
  const TStats all = Stats(total);
  line("timer -> page in place", all);
  line("  refill (tags read, UI thread)", Stats(refill));
  line("  pass: history and page built", Stats(build));
  line("  pass: page written (with fsync)", Stats(write));
  // Counts the runs at or above the target.
  const auto over = std::count_if(total.begin(), total.end(), [](double ms) { return ms >= kTargetMs; });
  std::printf("\ntarget: under %.0f ms; median %s, %td of %d runs over it (the page's fsync dominates;\n"
              "the history file is saved after the page, with its own fsync, and is not counted)\n",
              kTargetMs, all.median < kTargetMs ? "under" : "OVER", over, kRuns);
  return 0;
}
