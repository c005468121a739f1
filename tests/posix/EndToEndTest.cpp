// The plug-in in the simulated player, publishing to real servers on 127.0.0.1: an HTTP form
// through tinyproxy with basic authentication, a page over passive FTP to pyftpdlib, and a
// page saved locally, over a whole session from Play to quit.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "delivery/ConnectionParts.h"
#include "delivery/FtpTransferrer.h"
#include "delivery/HttpTransferrer.h"
#include "player/WinampMessages.h"
#include "posix/PeerProcess.h"
#include "simplayer/SimPlayer.h"
#include "support/PluginFixture.h"
#include "support/TaggedSong.h"

namespace sonvira {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using test::ReadFile;
using test::TPeerProcess;
using TLines = std::vector<std::string>;
using TFields = std::vector<std::pair<std::string, std::string>>;

// The check delay after a song event. Each Wait of this length below lets exactly one check and
// its deliveries happen.
constexpr int kDelay = 5;  // the options' updatetime, in seconds
constexpr char kProxyUser[] = "listener";
constexpr char kProxyPassword[] = "pr0xy-pass";
constexpr char kFtpPassword[] = "s3cret-pw";
// The page both page connections build: the play state, then each song of the history.
constexpr char kTemplate[] =
    "[sv:IsPlaying]playing[/sv:IsPlaying][sv:NotPlaying]stopped[/sv:NotPlaying]:[sv:Song] [sv:Title] by [sv:Artist];"
    "[/sv:Song]\n";

struct TSong {
  std::string File, Title;
  std::string OnPage;  // the title as the page shows it (the history holds it HTML-escaped)
  std::string InForm;  // the title's field value as it goes on the wire
};

// The third title carries an ampersand to follow escaping through page, form and history. Its form
// value is percent-encoded twice: decoding once gives %26amp%3B, and twice gives the history's
// &amp;. Skipped is never published.
const TSong kSongs[] = {
    {"a.mp3", "Alpha", "Alpha", "Alpha"},
    {"b.mp3", "Bravo", "Bravo", "Bravo"},
    {"c.mp3", "Rock & Roll", "Rock &amp; Roll", "Rock+%2526amp%253B+Roll"},
    {"d.mp3", "Skipped", "Skipped", "Skipped"},
    {"e.mp3", "Echo", "Echo", "Echo"},
};
constexpr char kArtist[] = "The Testers";

// Each request the recording server wrote, as head and body.
std::vector<std::pair<std::string, std::string>> RecordedRequests(const fs::path& folder) {
  std::vector<std::pair<std::string, std::string>> requests;
  for (int n = 1; fs::exists(folder / ("request-" + std::to_string(n))); ++n) {
    const std::string raw = ReadFile(folder / ("request-" + std::to_string(n)));
    // A request without a blank line keeps everything as its head and gets an empty body.
    const std::size_t headEnd = raw.find("\r\n\r\n");
    requests.emplace_back(raw.substr(0, headEnd), headEnd == std::string::npos ? "" : raw.substr(headEnd + 4));
  }
  return requests;
}

// Splits at every & and each field at its first =, keeping order and duplicates. An empty body or
// a trailing & yields one empty field, e.g. "" gives a single ("", "").
TFields FormFields(const std::string& body) {
  TFields fields;
  std::size_t start = 0;
  while (start <= body.size()) {
    const std::size_t end = std::min(body.find('&', start), body.size());
    const std::string field = body.substr(start, end - start);
    const std::size_t equals = field.find('=');
    fields.emplace_back(field.substr(0, equals), equals == std::string::npos ? "" : field.substr(equals + 1));
    start = end + 1;
  }
  return fields;
}

// All values of the fields with that name, in order, so a duplicate shows as two entries.
TLines Values(const TFields& fields, const std::string& name) {
  TLines values;
  for (const auto& [key, value] : fields)
    if (key == name) values.push_back(value);
  return values;
}

class EndToEnd : public test::TPluginFixture {
 protected:
  void SetUp() override {
    TPluginFixture::SetUp();
    fs::create_directories(Plugins() / "templates");
    // Both page connections use this template by name.
    std::ofstream(Plugins() / "templates" / "small.html", std::ios::binary) << kTemplate;
    fs::create_directories(Plugins() / "connections");
    fs::create_directories(folder_.Path() / "out");
    fs::create_directories(folder_.Path() / "ftproot" / "upload");
    fs::create_directories(folder_.Path() / "music");
    TSimScript script;
    int track = 0;
    for (const TSong& song : kSongs) {
      const fs::path file = folder_.Path() / "music" / song.File;
      // Each song file gets real tags, tracks numbered from 1. The playlist entry also gets a
      // title, length and bitrate.
      test::WriteTaggedSong(file, {.Title = song.Title, .Artist = kArtist, .Track = std::to_string(++track)}, 4);
      script.Playlist.push_back({.FileName = WindowsName(file), .Title = song.Title, .Length = 1, .Bitrate = 128});
    }
    player_ = std::make_unique<TSimPlayer>(script);
    // The FTP server logs each command it receives to ftp.commands, checked at the end for uploads
    // and passive mode.
    ftp_ = std::make_unique<TPeerProcess>(
        TLines{test::PeerPython(), test::PeerScript("ftp_server.py"), "--root", (folder_.Path() / "ftproot").string(),
               "--user", "sonvira", "--password", kFtpPassword, "--log", (folder_.Path() / "ftp.commands").string()},
        (folder_.Path() / "ftp.stderr").string());
  }
  fs::path FtpFile() const { return folder_.Path() / "ftproot" / "upload" / "now.html"; }
  fs::path LocalFile() const { return folder_.Path() / "out" / "now.html"; }

  // Extra options such as --hang or --port follow the record folder.
  std::unique_ptr<TPeerProcess> StartReceiver(const fs::path& record, const TLines& options = {}) {
    fs::create_directories(record);
    TLines arguments = {test::PeerPython(), test::PeerScript("http_receiver.py"), "--record", record.string()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return std::make_unique<TPeerProcess>(arguments, (record / "stderr").string());
  }
  std::unique_ptr<TPeerProcess> StartTinyproxy() {
    const int port = test::FreePort();
    // A fresh config each call, with basic authentication for the proxy user and a log in the temp
    // folder.
    std::ofstream(folder_.Path() / "tinyproxy.conf")
        << "Port " << port << "\nListen 127.0.0.1\nTimeout 30\nMaxClients 10\nBasicAuth " << kProxyUser << " "
        << kProxyPassword << "\nLogLevel Info\nLogFile \"" << (folder_.Path() / "tinyproxy.log").string() << "\"\n";
    return std::make_unique<TPeerProcess>(
        TLines{"/usr/bin/tinyproxy", "-d", "-c", (folder_.Path() / "tinyproxy.conf").string()},
        (folder_.Path() / "tinyproxy.stderr").string(), port);
  }

  // Shared by every connection: a history of 5 songs, and only .mp3 files accepted.
  static std::string Common() {
    return "<history>5</history><frequency>1</frequency>"
           "<extensions><extension name=\"other\">false</extension><extension name=\"mp3\">true</extension>"
           "</extensions>";
  }
  // The extra text is appended to each form; its two fields must come last, as the step checks
  // show.
  static std::string HttpConnection(const std::string& name, const std::string& url) {
    return "<connection><method>HTTP Post</method><name>" + name + "</name><url>" + url +
           "</url><extra>source=e2e&amp;v=2</extra>" + Common() + "</connection>";
  }
  std::string FtpConnection(const std::string& name) const {
    return "<connection><method>FTP</method><name>" + name + "</name><host>127.0.0.1</host><port>" +
           std::to_string(ftp_->Port()) + "</port><passive>true</passive><username>sonvira</username><password>" +
           kFtpPassword + "</password><folder>upload</folder><filename>now.html</filename>"
           "<file format=\"html\"><template>small.html</template></file>" + Common() + "</connection>";
  }
  std::string LocalConnection(const std::string& name) const {
    return "<connection><method>Local Save</method><name>" + name + "</name><path>" +
           WindowsName(folder_.Path() / "out") + "</path><filename>now.html</filename>"
           "<file format=\"html\"><template>small.html</template></file>" + Common() + "</connection>";
  }
  // `proxyPort` 0: no proxy. `more`: options after the proxy.
  void WriteOptionsWith(const std::string& connections, int proxyPort, const std::string& more = "") const {
    // With no proxy, every proxy element is written empty.
    const std::string proxy = proxyPort == 0 ? "<address></address><username></username><password></password><port></port>"
                                             : std::string("<address>127.0.0.1</address><username>") + kProxyUser +
                                                   "</username><password>" + kProxyPassword + "</password><port>" +
                                                   std::to_string(proxyPort) + "</port>";
    WriteOptions(test::OptionsDocument(connections, kDelay, proxy, more));
  }

  // Clicks the Update All item under the tray menu's Update Now entry, then gives the plug-in a
  // wait of no time.
  void UpdateAll() {
    for (const TMenuItem& item : plugin_->SongWindow()->Menu().Entry(TTrayMenu::UpdateNow).Items)
      if (item.Caption == "Update All") plugin_->SongWindow()->MenuClick(item.Name);
    Wait(0ms);
  }
  // The page for this state and these songs of kSongs, newest first.
  static std::string Page(bool playing, const std::vector<int>& songs) {
    std::string page = playing ? "playing:" : "stopped:";
    for (int song : songs) page += " " + kSongs[song].OnPage + " by " + kArtist + ";";
    return page + "\n";
  }

  std::unique_ptr<TPeerProcess> ftp_;
};

TEST_F(EndToEnd, ASessionReachesEveryServerOncePerDueDelivery) {
  const auto proxy = StartTinyproxy();
  const auto receiver = StartReceiver(folder_.Path() / "http");
  const std::string url = "http://127.0.0.1:" + std::to_string(receiver->Port()) + "/now/form.php";
  // One connection of each method, the HTTP one through the proxy.
  WriteOptionsWith(HttpConnection("Http", url) + FtpConnection("Ftp") + LocalConnection("Local"), proxy->Port());
  TPlugin& plugin = Start();
  ASSERT_EQ(plugin.SongWindow()->ConnectionList().size(), 3u);

  // After each step every connection has delivered `deliveries` times in all, the last time
  // this state and these songs.
  const auto expect = [&](const std::string& step, int deliveries, bool playing, const std::vector<int>& songs) {
    SCOPED_TRACE(step);
    for (const char* name : {"Http", "Ftp", "Local"}) EXPECT_EQ(Deliveries(name), deliveries) << name;
    EXPECT_EQ(ReadFile(LocalFile()), Page(playing, songs));
    EXPECT_EQ(ReadFile(FtpFile()), Page(playing, songs));
    const auto requests = RecordedRequests(folder_.Path() / "http");
    ASSERT_EQ(requests.size(), static_cast<std::size_t>(deliveries));
    const auto& [head, body] = requests.back();
    EXPECT_EQ(head.rfind("POST /now/form.php HTTP/1.", 0), 0u) << head;
    // tinyproxy names itself in the forwarded head.
    EXPECT_NE(head.find("tinyproxy"), std::string::npos) << "came through the proxy:\n" << head;
    EXPECT_EQ(head.find("Authorization"), std::string::npos) << "the credentials stay with the proxy:\n" << head;
    const TFields fields = FormFields(body);
    EXPECT_EQ(fields.front(), (std::pair<std::string, std::string>("Playing", playing ? "1" : "0")));
    for (std::size_t i = 0; i < songs.size(); ++i) {
      const std::string song = "Song[" + std::to_string(i) + "]";
      EXPECT_EQ(Values(fields, song + "[Title]"), TLines{kSongs[songs[i]].InForm});
      EXPECT_EQ(Values(fields, song + "[Artist]"), TLines{"The+Testers"});
      const TLines file = Values(fields, song + "[Filename]");
      ASSERT_EQ(file.size(), 1u);
      // The file name is percent-encoded twice as well, so each backslash ends up as %255C.
      EXPECT_TRUE(file[0].ends_with("%255Cmusic%255C" + kSongs[songs[i]].File)) << file[0];
    }
    // No field exists for one song past the list.
    EXPECT_TRUE(Values(fields, "Song[" + std::to_string(songs.size()) + "][Title]").empty());
    // The extra fields from the connection are the last two of the form.
    const TFields extra(fields.end() - 2, fields.end());
    EXPECT_EQ(extra, (TFields{{"source", "e2e"}, {"v", "2"}}));
  };

  player_->PressButton(WINAMP_PLAY);
  Wait(std::chrono::seconds(kDelay));
  expect("play", 1, true, {0});

  player_->NotifyEndOfFile();
  Wait(std::chrono::seconds(kDelay));
  expect("first change", 2, true, {1, 0});

  player_->NotifyEndOfFile();
  Wait(std::chrono::seconds(kDelay));
  expect("second change", 3, true, {2, 1, 0});

  // The next song starts and is skipped before the delay is over: the check sees only the
  // one after it. The Next button itself starts no check.
  player_->NotifyEndOfFile();
  // Trace: end of file starts Skipped at 0 s and its check is due at 5 s. Next at 2 s moves to
  // Echo, so the check at 5 s sees only Echo.
  Wait(2s);
  player_->PressButton(WINAMP_NEXT);
  Wait(std::chrono::seconds(kDelay) - 2s);
  expect("skip", 4, true, {4, 2, 1, 0});

  player_->PressButton(WINAMP_STOP);
  Wait(std::chrono::seconds(kDelay));
  expect("stop", 5, false, {4, 2, 1, 0});

  // The files are removed, so the next check proves they were written again.
  fs::remove(LocalFile());
  fs::remove(FtpFile());
  UpdateAll();
  expect("update all", 6, false, {4, 2, 1, 0});

  fs::remove(LocalFile());
  fs::remove(FtpFile());
  // Quit delivers once more, with the final stopped page.
  plugin.Quit();
  expect("quit", 7, false, {4, 2, 1, 0});

  for (const char* name : {"Http", "Ftp", "Local"}) {
    SCOPED_TRACE(name);
    // Each connection keeps its own history file, named after the connection.
    const std::string history = ReadFile(Plugins() / "connections" / (std::string(name) + ".xml"));
    EXPECT_NE(history.find("<Playing>0</Playing>"), std::string::npos) << history;
    std::size_t at = 0;
    for (int song : {4, 2, 1, 0}) {
      // The file escapes the history's escaped text once more.
      std::string title;
      // E.g. Rock &amp; Roll is looked for as Rock &amp;amp; Roll.
      for (char c : kSongs[song].OnPage) title += c == '&' ? "&amp;" : std::string(1, c);
      // Searching on from the previous match checks the newest-first order.
      at = history.find("<Title>" + title + "</Title>", at);
      EXPECT_NE(at, std::string::npos) << kSongs[song].Title << " in order in\n" << history;
    }
    EXPECT_EQ(history.find("Skipped"), std::string::npos);
  }

  const std::string log = Log();
  const auto count = [&](const std::string& text) {
    int n = 0;
    for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  };
  // Five passes: play, two changes, the skip and the stop. Update all and quit are logged under
  // their own lines.
  EXPECT_EQ(count("Transferring all connections"), 5);
  EXPECT_EQ(count("Manual update:"), 3);
  EXPECT_EQ(count("Destroying... Transfer all..."), 1);
  // Each connection accepted each song exactly once, and Skipped never.
  for (const char* name : {"Http", "Ftp", "Local"}) {
    for (const TSong& song : kSongs)
      EXPECT_EQ(count(std::string(name) + " accepted " + WindowsName(folder_.Path() / "music" / song.File)),
                song.Title == "Skipped" ? 0 : 1)
          << name << " " << song.File;
  }
  const std::string commands = ReadFile(folder_.Path() / "ftp.commands");
  int stored = 0;
  for (auto at = commands.find("STOR now.html"); at != std::string::npos; at = commands.find("STOR now.html", at + 1))
    ++stored;
  // Seven uploads: the five passes, update all and quit.
  EXPECT_EQ(stored, 7);
  // Passive mode only; no active-mode command was sent.
  EXPECT_TRUE(commands.find("EPSV") != std::string::npos || commands.find("PASV") != std::string::npos) << commands;
  EXPECT_EQ(commands.find("PORT"), std::string::npos) << commands;
  EXPECT_EQ(commands.find("EPRT"), std::string::npos) << commands;
  EXPECT_EQ(log.find("timed out"), std::string::npos) << log;
  EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
  // Neither password may appear anywhere in the log.
  EXPECT_EQ(log.find(kProxyPassword), std::string::npos);
  EXPECT_EQ(log.find(kFtpPassword), std::string::npos);
}

// An HTTP transferrer that keeps how long its last delivery took.
class TTimedHttpTransferrer : public THttpTransferrer {
 public:
  // Writes into an atomic owned by the test, which reads it after each step; the atomic must
  // outlive the transferrer.
  TTimedHttpTransferrer(TTransferTimeouts timeouts, std::atomic<std::int64_t>& took)
      : THttpTransferrer({}, timeouts), took_(took) {}
  TDeliveryResult TransferContent(const std::string& text) override {
    const auto start = std::chrono::steady_clock::now();
    TDeliveryResult result = THttpTransferrer::TransferContent(text);
    // Stored once the delivery returns, whether it succeeded or not.
    took_ = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    return result;
  }

 private:
  std::atomic<std::int64_t>& took_;
};

// The same three deliveries, the HTTP server first and hung: each pass waits for its time-out
// once, then the others deliver as quickly as without it.
TEST_F(EndToEnd, AHungServerHoldsUpTheOthersOnlyForItsTimeOut) {
  const auto hanging = StartReceiver(folder_.Path() / "hang", {"--hang"});
  const std::string url = "http://127.0.0.1:" + std::to_string(hanging->Port()) + "/form";
  WriteOptionsWith(HttpConnection("Hung", url) + FtpConnection("Ftp") + LocalConnection("Local"), 0);
  // curl notices the stall one to a few seconds after the 1 s of Stall, depending on where its
  // speed average stands; far below its defaults either way.
  const TTransferTimeouts shortTimeouts{2000ms, 1s, 1000};
  // Upper bound for the hung delivery.
  constexpr std::int64_t kTimeOutAtMost = 8000;  // ms
  // What the FTP and local deliveries may add to a pass on a busy machine.
  constexpr std::int64_t kOthersAtMost = 1000;  // ms
  // -1 means no HTTP delivery has finished yet; it is reset before each step.
  std::atomic<std::int64_t> hungFor{-1};
  TPluginSetup setup;
  // HTTP and FTP get the short timeouts, the HTTP one timed. Local falls through to
  // MakeTransferrer unchanged.
  setup.SongWindow.MakeParts = [&](const TWatcherOptions&) {
    TConnectionParts parts;
    parts.MakeTransferrer = [&](TTransferrerKind kind) -> std::unique_ptr<TTransferrer> {
      switch (kind) {
        case TTransferrerKind::Http:
          return std::make_unique<TTimedHttpTransferrer>(shortTimeouts, hungFor);
        case TTransferrerKind::Ftp:
          return std::make_unique<TFtpTransferrer>(shortTimeouts);
        case TTransferrerKind::Local:
          break;
      }
      return MakeTransferrer(kind);
    };
    return parts;
  };
  TPlugin& plugin = Start(std::move(setup));

  // Passes only if the hung delivery took from 1 s up to under 8 s, and the rest of the step added
  // under 1 s. E.g. a 5200 ms step with a 4600 ms hang leaves 600 ms, which passes.
  const auto expectHeldUpOnlyByTheHungOne = [&](const std::string& step, const auto& action) {
    SCOPED_TRACE(step);
    hungFor = -1;
    const auto start = std::chrono::steady_clock::now();
    action();
    const std::int64_t took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(hungFor, 1000) << "the server hung";
    EXPECT_LT(hungFor, kTimeOutAtMost);
    EXPECT_LT(took - hungFor, kOthersAtMost) << "the pass took " << took << " ms";
  };
  player_->PressButton(WINAMP_PLAY);
  expectHeldUpOnlyByTheHungOne("play", [&] { Wait(std::chrono::seconds(kDelay)); });
  EXPECT_EQ(ReadFile(LocalFile()), Page(true, {0}));
  EXPECT_EQ(ReadFile(FtpFile()), Page(true, {0}));
  // The hung receiver still recorded the request it never answered.
  EXPECT_EQ(RecordedRequests(folder_.Path() / "hang").size(), 1u);

  // Quit's final pass also waits through the time-out once.
  expectHeldUpOnlyByTheHungOne("quit", [&] { plugin.Quit(); });
  EXPECT_EQ(ReadFile(LocalFile()), Page(false, {0}));
  EXPECT_EQ(ReadFile(FtpFile()), Page(false, {0}));
  EXPECT_EQ(RecordedRequests(folder_.Path() / "hang").size(), 2u);

  const std::string log = Log();
  const std::string timedOut = url + " timed out";
  const std::size_t first = log.find(timedOut);
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_NE(log.find(timedOut, first + 1), std::string::npos) << "the final pass times out too:\n" << log;
  // The others went on after the hung one.
  EXPECT_LT(first, log.find("Ftp transferred"));
  // The hung connection counts both of its attempts as deliveries, like the others.
  for (const char* name : {"Hung", "Ftp", "Local"}) EXPECT_EQ(Deliveries(name), 2) << name;
}

// Failed deliveries tried again between passes, on the worker's own clock: an HTTP receiver
// that is down when the song changes and comes up on the same port afterwards.
class DeliveryRetry : public EndToEnd {
 protected:
  // Plays the first song with the receiver down; the pass's delivery fails.
  void PlayWithTheReceiverDown(const std::string& retryOption) {
    // A free port with nothing listening yet; the receiver starts later on this same port.
    port_ = test::FreePort();
    WriteOptionsWith(HttpConnection("Web", "http://127.0.0.1:" + std::to_string(port_) + "/form"), 0, retryOption);
    Start();
    player_->PressButton(WINAMP_PLAY);
    Wait(std::chrono::seconds(kDelay));
    ASSERT_NE(Log().find("Web: delivery failed: "), std::string::npos) << Log();
  }
  std::unique_ptr<TPeerProcess> ReceiverBack() { return StartReceiver(folder_.Path() / "http", {"--port", std::to_string(port_)}); }
  // Waits up to `longest` (real time) for the receiver's requests.
  std::size_t RequestsWithin(std::chrono::milliseconds longest, std::size_t wanted = 1) const {
    // Polls every 50 ms until enough requests are recorded or the time is up, then answers the
    // count.
    const auto until = std::chrono::steady_clock::now() + longest;
    std::size_t got = 0;
    while ((got = RecordedRequests(folder_.Path() / "http").size()) < wanted && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(50ms);
    return got;
  }
  // Counts overlapping occurrences too, since each search starts one byte after the last match.
  int Count(const std::string& text) const {
    const std::string log = Log();
    int n = 0;
    for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  }

  int port_ = 0;
};

TEST_F(DeliveryRetry, AReceiverBackUpGetsThePageWithoutASongChange) {
  PlayWithTheReceiverDown("<retry>1</retry>");
  // The first retry, 1 s after the pass, fails too; the next waits twice as long.
  for (int i = 0; i < 100 && Count("INFO - Web: retry 1 failed: ") == 0; ++i) std::this_thread::sleep_for(50ms);
  // The first retry came 1 s after the pass and failed; the wait then doubles to 2 s.
  EXPECT_EQ(Count("; next try in 2 s"), 1) << Log();
  const auto receiver = ReceiverBack();
  // A later retry delivers the first pass's page to the receiver, now back up.
  ASSERT_EQ(RequestsWithin(10s), 1u) << Log();
  const auto [head, body] = RecordedRequests(folder_.Path() / "http").front();
  EXPECT_EQ(Values(FormFields(body), "Song[0][Title]"), TLines{"Alpha"}) << body;
  EXPECT_EQ(FormFields(body).front(), (std::pair<std::string, std::string>("Playing", "1")));
  // Waits long enough that a repeated retry would have shown up.
  std::this_thread::sleep_for(1500ms);
  EXPECT_EQ(RecordedRequests(folder_.Path() / "http").size(), 1u) << "a retry that succeeded is not made again";
  EXPECT_EQ(Count(" delivered"), 1) << Log();
  // Which retry succeeds depends on timing; exactly one of them must.
  EXPECT_EQ(Count("INFO - Web: retry 2 delivered") + Count("INFO - Web: retry 3 delivered"), 1) << Log();
  EXPECT_EQ(Count("Transferring all connections"), 1) << "no pass but the first";
}

TEST_F(DeliveryRetry, ANewerDeliveryTakesThePlaceOfAPendingRetry) {
  PlayWithTheReceiverDown("<retry>2</retry>");
  const auto receiver = ReceiverBack();
  // A delivery from the manual update drops the pending retry.
  UpdateAll();  // delivers at once, before the retry is due
  ASSERT_EQ(RecordedRequests(folder_.Path() / "http").size(), 1u) << Log();
  // Well past when the pending retry would have come, still only one request.
  std::this_thread::sleep_for(3s);
  EXPECT_EQ(RecordedRequests(folder_.Path() / "http").size(), 1u);
  EXPECT_EQ(Count("retry"), 0) << Log();
}

TEST_F(DeliveryRetry, WithoutTheOptionNothingIsTriedAgain) {
  PlayWithTheReceiverDown("");
  const auto receiver = ReceiverBack();
  // The receiver is up for 2.5 s and gets nothing.
  EXPECT_EQ(RequestsWithin(2500ms), 0u);
  EXPECT_EQ(Count("retry"), 0) << Log();
}

}  // namespace
}  // namespace sonvira
