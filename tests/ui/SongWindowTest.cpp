// The song window without drawing: passes queued on its worker and shown on the user-interface
// thread, the slide and display timers on a manual clock, the tray icon and the popup menu.
#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "lib/xml/Xml.h"
#include "platform/HostPaths.h"
#include "platform/ManualScheduler.h"
#include "platform/Shell.h"
#include "support/Jpeg.h"
#include "support/LogRecorder.h"
#include "support/TempFolder.h"
#include "ui/SongWindow.h"

namespace sonvira {
namespace {

using std::chrono::milliseconds;
using TLines = std::vector<std::string>;

// The view always reports kPlayerWindow as the foreground window, so SavedForeground and the
// "foreground 7" record both carry it. The default focus, kOtherWindow, differs from it.
constexpr WindowHandle kPlayerWindow = 7;
constexpr WindowHandle kOtherWindow = 9;

// Records the calls as text; "hide" and "show" carry the manual clock's time.
class TRecordingView : public TSongWindowView {
 public:
  // Only a reference to the clock is kept. The fixture therefore declares `scheduler_` before
  // `view_`, so the clock is built first and destroyed last.
  explicit TRecordingView(const TManualScheduler& clock) : clock_(clock) {}

  bool IsVisible() const override { return visible; }
  void ShowWindow() override {
    visible = true;
    Record("show@" + Now());
  }
  void HideWindow() override {
    visible = false;
    Record("hide@" + Now());
  }
  void PlaceWindow(int left, int top, int height) override {
    Record("place " + std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(height));
  }
  void MakeTopmost() override { Record("topmost"); }
  // With a work area of 1024 by 738 and a width of 276, the window's left edge comes out at 748
  // (1024 - 276) in every "place" record.
  TWorkArea WorkArea() const override { return {1024, 738}; }
  int WindowWidth() const override { return 276; }
  WindowHandle ForegroundWindow() const override { return kPlayerWindow; }
  WindowHandle FocusWindow() const override { return focus; }
  void SetForegroundWindow(WindowHandle window) override { Record("foreground " + std::to_string(window)); }
  // Labels are indexed by the enum's integer value, so `kNames` and `labels_` both hold six
  // entries in the same order.
  void SetLabel(TLabel label, const std::string& text) override {
    static const char* const kNames[] = {"Playing", "Title", "Artist", "Album", "ImageType", "Connection"};
    labels[static_cast<int>(label)] = text;
    Record(std::string(kNames[static_cast<int>(label)]) + "=" + text);
  }
  void SetProgressMaximum(int maximum) override { Record("max " + std::to_string(maximum)); }
  void SetProgressPosition(int position) override { Record("position " + std::to_string(position)); }
  void ShowPicture(const std::string& jpegBytes) override { Record("picture " + std::to_string(jpegBytes.size())); }
  void ClearPicture() override { Record("no picture"); }
  void TrayAdd(TIcon icon) override { Record("tray add " + Name(icon)); }
  void TrayModify(TIcon icon) override { Record("tray " + Name(icon) + "@" + Now()); }
  void TrayDelete() override { Record("tray delete"); }
  // Returns whatever the test put in `chosen`, standing in for the user's pick from the popup.
  std::string PopupMenu(const TTrayMenu&) override {
    Record("popup");
    return chosen;
  }

  // The calls that start with `prefix`.
  TLines Starting(const std::string& prefix) const {
    TLines found;
    // `rfind(prefix, 0) == 0` only matches at position zero, so it is a starts-with test.
    for (const std::string& call : calls)
      if (call.rfind(prefix, 0) == 0) found.push_back(call);
    return found;
  }
  std::string Label(TLabel label) const { return labels[static_cast<int>(label)]; }

  TLines calls;
  bool visible = false;
  WindowHandle focus = kOtherWindow;
  std::string chosen;

 private:
  static std::string Name(TIcon icon) {
    static const char* const kNames[] = {"frame0", "frame1", "disabled", "window"};
    return kNames[static_cast<int>(icon)];
  }
  // The clock's time as a plain integer count; "show@0" means at the clock's start.
  std::string Now() const { return std::to_string(clock_.Now().count()); }
  void Record(std::string call) { calls.push_back(std::move(call)); }

  const TManualScheduler& clock_;
  std::string labels[6];
};

// Passes wait at the gate while it is shut, in their first delivery.
class TGate {
 public:
  // Shut and Open only flip the flag; a pass already waiting wakes on the notify in Open.
  void Shut() {
    const std::lock_guard guard(lock_);
    open_ = false;
  }
  void Open() {
    {
      const std::lock_guard guard(lock_);
      open_ = true;
    }
    // Notifies after the lock is released, so the woken threads do not immediately block on it.
    changed_.notify_all();
  }
  void Pass() {
    std::unique_lock guard(lock_);
    // The arrival is counted and announced before waiting. This lets AwaitArrival return while the
    // pass is still held at the gate.
    ++arrivals_;
    changed_.notify_all();
    changed_.wait(guard, [this] { return open_; });
  }
  // Waits until a transfer has come to the gate.
  void AwaitArrival() {
    std::unique_lock guard(lock_);
    changed_.wait(guard, [this] { return arrivals_ > 0; });
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  // Open by default, so tests that never shut the gate deliver straight through.
  bool open_ = true;
  // Never reset, so once any pass has arrived, every later AwaitArrival returns at once.
  int arrivals_ = 0;
};

// The worker thread writes and the test reads: guarded.
class TRecords {
 public:
  void Add(const std::string& line) {
    const std::lock_guard guard(lock_);
    lines_.push_back(line);
  }
  TLines Lines() const {
    const std::lock_guard guard(lock_);
    // Returns a copy taken under the lock, so the test compares a snapshot while the worker may
    // still add lines.
    return lines_;
  }
  void Clear() {
    const std::lock_guard guard(lock_);
    lines_.clear();
  }

 private:
  mutable std::mutex lock_;
  TLines lines_;
};

// Its output is the play state of its last Build.
class TStateCreator : public TInfoCreator {
 public:
  // The state text is read from the document's "Playing" element. The expectations show it follows
  // SongChanged's first argument: 1 gives "state 1", 0 gives "state 0".
  void Build() override { output_ = "state " + TextContent(FirstChildElement(xmlDocGetRootElement(document_), "Playing")); }
};

// Records "<connection>: <text>" once through the gate.
class TGatedTransferrer : public TTransferrer {
 public:
  TGatedTransferrer(TGate& gate, TRecords& delivered) : gate_(gate), delivered_(delivered) {}
  // Blocks at the gate while it is shut. It then records the connection's name, read from its own
  // Settings document, and returns a default result.
  TDeliveryResult TransferContent(const std::string& text) override {
    gate_.Pass();
    delivered_.Add(TextContent(FirstChildElement(xmlDocGetRootElement(Settings()), "name")) + ": " + text);
    return {};
  }

 private:
  TGate& gate_;
  TRecords& delivered_;
};

// Records "caption|text" and answers `answer`; records the addresses it opens.
class TRecordingShell : public TShell {
 public:
  int MessageBox(const std::string& caption, const std::string& text, unsigned) override {
    boxes.push_back(caption + "|" + text);
    return answer;
  }
  bool OpenAddress(const std::string& address) override {
    opened.push_back(address);
    return true;
  }
  TLines boxes, opened;
  int answer = id::No;
};

// Only '&' is escaped, which is enough for the names these tests write, such as "R&B"; any other
// character is copied unchanged.
std::string XmlText(const std::string& text) {
  std::string escaped;
  for (const char c : text) escaped += c == '&' ? std::string("&amp;") : std::string(1, c);
  return escaped;
}

class SongWindow : public ::testing::Test {
 protected:
  // Builds a plugin folder inside the temporary folder and makes the host executable path point
  // there. Both options are switched on, so a song change delivers and also shows the window.
  void SetUp() override {
    std::filesystem::create_directories(Plugins() / "connections");
    std::filesystem::create_directories(Plugins() / "config");
    OverrideHostExecutablePath(test::WindowsName(folder_.Path() / "winamp.exe"));
    SetShell(&shell_);
    options_.SVEnabled = true;
    options_.SVShowDialog = true;
  }
  void TearDown() override {
    // The gate is opened before the window is destroyed, so no pass is left blocked inside a
    // delivery.
    gate_.Open();
    window_.reset();
    SetShell(nullptr);
    OverrideHostExecutablePath("");
  }

  std::filesystem::path Plugins() const { return folder_.Path() / "Plugins" / "Sonvira"; }
  // Local Save connections for .mp3 files that deliver every song.
  void WriteConnections(const TLines& names) const {
    std::string document = "<?xml version=\"1.0\"?>\n<Sonvira><Connections>";
    for (const std::string& name : names)
      document += "<connection><method>Local Save</method><name>" + XmlText(name) +
                  "</name><path>x</path><filename>y</filename><file format=\"xml\"/><history>5</history>"
                  "<frequency>1</frequency><extensions><extension name=\"mp3\">true</extension></extensions>"
                  "</connection>";
    // Written in binary mode so the newline is stored as written. Every connection has frequency 1
    // and accepts the "mp3" extension, which matches the ".mp3" file names Song makes.
    std::ofstream(Plugins() / "config" / "sonvira.xml", std::ios::binary) << document + "</Connections></Sonvira>\n";
  }
  TSongWindow& Open(const TLines& names) {
    WriteConnections(names);
    TSongWindowSetup setup;
    // Every connection gets a TStateCreator and a TGatedTransferrer; all transferrers share the
    // fixture's single gate and record list.
    setup.MakeParts = [this](const TWatcherOptions&) {
      TConnectionParts parts;
      parts.MakeInfoCreator = [](TCreatorKind, const std::string&) { return std::make_unique<TStateCreator>(); };
      parts.MakeTransferrer = [this](TTransferrerKind) { return std::make_unique<TGatedTransferrer>(gate_, delivered_); };
      return parts;
    };
    // Counts Configure calls so ReloadConnections tests can see whether the configuration entry
    // reached it.
    setup.Configure = [this] { ++configured_; };
    window_ = std::make_unique<TSongWindow>(scheduler_, view_, options_, setup);
    return *window_;
  }
  // The passes queued so far have run and their window updates have been carried out.
  void Settle() {
    // Order matters: the worker posts its window updates to the manual scheduler, and they only
    // run once RunPosted is called on the test thread after the passes finish.
    window_->WaitForPasses();
    scheduler_.RunPosted();
  }
  static TSongInfo Song(const std::string& title) {
    TSongInfo song;
    song.FileName = "C:\\music\\" + title + ".mp3";
    song.Title = title;
    return song;
  }

  // Members are destroyed in reverse order, so `window_`, declared last, goes first, before the
  // gate, records, view and clock it was given.
  test::TTempFolder folder_;
  test::TLogRecorder log_;
  TRecords delivered_;
  TGate gate_;
  TRecordingShell shell_;
  TManualScheduler scheduler_;
  TRecordingView view_{scheduler_};
  TWatcherOptions options_;
  int configured_ = 0;
  std::unique_ptr<TSongWindow> window_;
};

TEST_F(SongWindow, CreationMakesConnectionsMenuEntriesAndTheIcon) {
  TSongWindow& window = Open({"One", "R&B"});
  EXPECT_EQ(window.ConnectionList().size(), 2u);
  const TMenuItem& updateNow = window.Menu().Entry(TTrayMenu::UpdateNow);
  ASSERT_EQ(updateNow.Items.size(), 3u);
  EXPECT_EQ(updateNow.Items[0].Name + " " + updateNow.Items[0].Caption + " " + updateNow.Items[0].ShortCut,
            "UpdateAll1 Update All Ctrl+Shift+A");
  EXPECT_EQ(updateNow.Items[1].Name + " " + updateNow.Items[1].Caption, "MenuItem1 One");
  // The menu caption keeps the ampersand of "R&B" unchanged.
  EXPECT_EQ(updateNow.Items[2].Name + " " + updateNow.Items[2].Caption, "MenuItem2 R&B");
  // The top of 738 with height 0 places the hidden window at the work area's bottom edge before
  // any slide.
  EXPECT_EQ(view_.calls, (TLines{"place 748,738,0", "Playing=", "Title=", "Artist=", "Album=", "Connection=",
                                 "tray add window"}));
  EXPECT_EQ(log_.Starting("DEBUG Creating"),
            (TLines{"DEBUG Creating song info form", "DEBUG Creating connection One", "DEBUG Creating connection R&B"}));
  EXPECT_EQ(log_.Starting("DEBUG Application exename: "),
            TLines{"DEBUG Application exename: " + test::WindowsName(folder_.Path() / "winamp.exe")});
}

TEST_F(SongWindow, APassIsShownInTheOrderAskedWithItsOwnSong) {
  TSongWindow& window = Open({"One", "Two"});
  view_.calls.clear();
  // With the gate shut, the pass blocks in its first delivery. The test can then alter the song
  // and read SavedForeground before anything is shown.
  gate_.Shut();
  TSongInfo song = Song("Rock & Roll");
  window.SongChanged(1, song, true);
  song.Title = "Refilled";  // the watcher's next refill must not reach the pass
  EXPECT_EQ(window.SavedForeground(), kPlayerWindow);
  gate_.Open();
  Settle();
  // Progress runs 0, 1, 2 against a maximum of 2, one step per connection. Each connection's block
  // repeats the song labels, and the ampersand is doubled in the label text.
  EXPECT_EQ(view_.calls, (TLines{"place 748,738,0", "show@0", "topmost", "position 0", "max 2", "Connection=One",
                                 "ImageType=", "Playing=1", "Title=Rock && Roll", "Artist=", "Album=", "no picture",
                                 "position 1", "Connection=Two", "ImageType=", "Playing=1", "Title=Rock && Roll",
                                 "Artist=", "Album=", "no picture", "position 2"}));
  EXPECT_EQ(delivered_.Lines(), (TLines{"One: state 1", "Two: state 1"}));
  EXPECT_TRUE(window.PassDone()) << "the end of the pass came before the first display tick";
  EXPECT_EQ(log_.Starting("DEBUG Creating transferrer thread"), TLines{"DEBUG Creating transferrer thread"});
  EXPECT_EQ(log_.Starting("DEBUG Transferr"), (TLines{"DEBUG Transferring all connections", "DEBUG Transferring One",
                                                      "DEBUG Transferring Two", "DEBUG Transferred"}));
}

// Without connections no progress calls are made. The window still closes after the 5160 ms of
// slide and display time.
TEST_F(SongWindow, WithoutConnectionsThePassStillEnds) {
  TSongWindow& window = Open({});
  window.SongChanged(0, Song("A"), false);
  Settle();
  EXPECT_TRUE(view_.Starting("position").empty());
  EXPECT_TRUE(window.PassDone());
  EXPECT_EQ(log_.Starting("DEBUG Transferr"), (TLines{"DEBUG Transferring all connections", "DEBUG Transferred"}));
  scheduler_.Advance(milliseconds(5160));
  EXPECT_EQ(view_.Starting("hide"), TLines{"hide@5160"});
}

TEST_F(SongWindow, SlidesInStepByStepGivingTheForegroundBack) {
  Open({"One"});
  view_.calls.clear();
  window_->SongChanged(1, Song("A"), true);
  Settle();
  // 150 ms covers the start plus 15 steps at 10 ms each. Each step is recorded as a "place" call
  // and, while focus is elsewhere, a "foreground" call.
  scheduler_.Advance(milliseconds(150));
  const TLines places = view_.Starting("place");
  ASSERT_EQ(places.size(), 16u) << "the start and 15 steps";
  EXPECT_EQ(places[1], "place 748,728,10");
  // The final top plus height is 588 + 144 = 732, which is 738 - 6.
  EXPECT_EQ(places.back(), "place 748,588,144") << "6 pixels above the bottom edge";
  EXPECT_EQ(view_.Starting("foreground").size(), 15u);
  // With focus now on the player window, the expectation shows the hide followed by "foreground
  // 7".
  view_.focus = kPlayerWindow;
  view_.calls.clear();
  scheduler_.Advance(milliseconds(5010));
  // The icon alternates frames every 500 ms from 500 to 5000. At 5160 it switches back to the
  // window icon, and the window hides at the same moment.
  EXPECT_EQ(view_.calls, (TLines{"tray frame0@500", "tray frame1@1000", "tray frame0@1500", "tray frame1@2000",
                                 "tray frame0@2500", "tray frame1@3000", "tray frame0@3500", "tray frame1@4000",
                                 "tray frame0@4500", "tray frame1@5000", "tray window@5160", "hide@5160",
                                 "foreground 7"}))
      << "no more steps after the 15th; the first display tick closes the window of an ended pass";
  EXPECT_EQ(window_->Tray().IconFrame(), 0);
  EXPECT_FALSE(window_->Tray().Animating());
}

// The window closes at the later of the pass's end and the first display tick (5160 ms: 15
// slide steps, the switch at 160 ms, then 5000 ms; a hidden window switches at its first step),
// and at the second tick in any case.
TEST_F(SongWindow, ClosesWhenBothThePassAndTheDisplayTimeAreOver) {
  struct TCase {
    bool showDialog;
    int passEndsAt;
    TLines hides;
    TLines shows;
  };
  // Cases run in turn on one window and one clock. In the 12000 case, the second display tick at
  // 10160 closes the window first; in the hidden cases, 5010 is one 10 ms step plus 5000.
  const TCase cases[] = {
      {true, 100, {"hide@5160"}, {"show@0"}},
      {true, 7000, {"hide@7000"}, {"show@0"}},
      {true, 12000, {"hide@10160", "hide@12000"}, {"show@0"}},  // the pass's end finds it closed
      {false, 100, {"hide@5010"}, {}},  // never shown: no slide, straight to the display ticks
      {false, 7000, {"hide@7000"}, {}},
  };
  Open({"One"});
  for (const TCase& test : cases) {
    SCOPED_TRACE(std::to_string(test.showDialog) + " " + std::to_string(test.passEndsAt));
    options_.SVShowDialog = test.showDialog;
    // Times are recorded relative to this start so every case reads as if it began at zero.
    const milliseconds start = scheduler_.Now();
    view_.calls.clear();
    gate_.Shut();
    window_->SongChanged(1, Song("A" + std::to_string(test.passEndsAt)), true);
    // The clock advances while the gate is still shut, so the pass ends at `passEndsAt`.
    scheduler_.Advance(milliseconds(test.passEndsAt));
    gate_.Open();
    Settle();
    // The clock is run to 20000 ms after the start so every timer of the case fires; RunningTimers
    // then checks none carry over into the next case.
    scheduler_.Advance(milliseconds(20000) - (scheduler_.Now() - start));
    TLines hides, shows;
    for (const std::string& call : view_.calls) {
      const auto at = call.find('@');
      if (at == std::string::npos) continue;
      // Rewrites "hide@T" as "hide@" followed by T minus the case's start.
      const std::string relative = call.substr(0, at + 1) + std::to_string(std::stoll(call.substr(at + 1)) - start.count());
      if (call.rfind("hide", 0) == 0) hides.push_back(relative);
      if (call.rfind("show", 0) == 0) shows.push_back(relative);
    }
    EXPECT_EQ(hides, test.hides);
    EXPECT_EQ(shows, test.shows);
    EXPECT_FALSE(view_.Starting("tray frame1").empty()) << "the icon animates either way";
    EXPECT_EQ(scheduler_.RunningTimers(), 0u);
  }
}

TEST_F(SongWindow, ShowsTheFirstImageOnlyWhenItIsAJpeg) {
  struct TCase {
    std::vector<std::pair<std::string, std::string>> images;  // content type, bytes
    TLines expected;
  };
  const std::string jpeg = test::MakeJpeg();
  const std::string size = std::to_string(jpeg.size());
  // Only the first image counts. "image/jpg" and "image/jpeg" are accepted, but the type is
  // matched case by case, so "image/JPEG" is not. The bytes themselves must also be a JPEG. The
  // type label joins the two AddImage strings as "Front / Cover (front)".
  const TCase cases[] = {
      {{}, {"no picture"}},
      {{{"image/jpg", jpeg}}, {"picture " + size, "ImageType=Front / Cover (front)"}},
      {{{"image/jpeg", jpeg}, {"image/png", "png"}}, {"picture " + size, "ImageType=Front / Cover (front)"}},
      {{{"image/png", "png"}, {"image/jpeg", jpeg}}, {"no picture"}},
      {{{"image/JPEG", jpeg}}, {"no picture"}},
      {{{"image/jpeg", "not a picture"}}, {"no picture"}},
  };
  Open({});
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.images.empty() ? "none" : test.images[0].first);
    TSongInfo song = Song("A");
    song.Artist = "Simon & Garfunkel";
    for (const auto& [type, bytes] : test.images) song.AddImage(type, bytes, "Cover (front)", "Front");
    view_.calls.clear();
    // ShowSong is called directly with 3 as the play state, so no pass or connection is involved.
    window_->ShowSong(song, 3);
    TLines expected = {"ImageType=", "Playing=3", "Title=A", "Artist=Simon && Garfunkel", "Album="};
    expected.insert(expected.end(), test.expected.begin(), test.expected.end());
    EXPECT_EQ(view_.calls, expected);
  }
}

TEST_F(SongWindow, MenuUpdatesByTheEntrysCaptionWithoutAmpersands) {
  struct TCase {
    std::string entry;
    TLines delivered;
  };
  // The caption is matched with its ampersands removed, so "R&B" is sought as "RB" and nothing
  // matches. "Update All" shares its caption with the update-all entry, so MenuItem3 delivers to
  // every connection.
  const TCase cases[] = {
      {"MenuItem1", {"One: state 1"}},
      {"MenuItem2", {}},  // "R&B" looks for "RB"
      {"MenuItem3", {"One: state 1", "R&B: state 1", "Update All: state 1"}},
      {"UpdateAll1", {"One: state 1", "R&B: state 1", "Update All: state 1"}},
  };
  Open({"One", "R&B", "Update All"});
  // A first pass gives the window a song, so later menu updates have something to deliver.
  window_->SongChanged(1, Song("A"), true);
  Settle();
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.entry);
    // The comma operator clears all three records before each case.
    delivered_.Clear(), view_.calls.clear(), log_.Clear();
    window_->MenuClick(test.entry);
    Settle();
    EXPECT_EQ(delivered_.Lines(), test.delivered);
    EXPECT_EQ(view_.Starting("topmost").size(), 1u);
    const std::string name = test.entry == "MenuItem2" ? "RB" : test.entry == "MenuItem1" ? "One" : "Update All";
    EXPECT_EQ(log_.Starting("DEBUG Creating transferrer thread"), TLines{"DEBUG Creating transferrer thread " + name});
  }
}

TEST_F(SongWindow, DisablePluginTogglesTheEnabledStateAndTheIcon) {
  Open({"One"});
  view_.calls.clear();
  // The click flips SVEnabled in the fixture's own `options_` object, the one the window was
  // constructed with.
  window_->MenuClick("Stopplugin1");
  EXPECT_FALSE(options_.SVEnabled);
  EXPECT_TRUE(window_->Menu().Entry(TTrayMenu::DisablePlugin).Checked);
  EXPECT_FALSE(window_->Menu().Entry(TTrayMenu::UpdateNow).Enabled);
  window_->MenuClick("MenuItem1");
  window_->MenuClick("UpdateAll1");
  // Only deliveries are checked here, so waiting for the passes is enough and RunPosted is not
  // needed.
  window_->WaitForPasses();
  EXPECT_TRUE(delivered_.Lines().empty()) << "entries below a disabled one do nothing";

  window_->MenuClick("Stopplugin1");
  EXPECT_TRUE(options_.SVEnabled);
  EXPECT_FALSE(window_->Menu().Entry(TTrayMenu::DisablePlugin).Checked);
  EXPECT_TRUE(window_->Menu().Entry(TTrayMenu::UpdateNow).Enabled);
  // Both icon changes carry time 0 because the clock never advanced during this test.
  EXPECT_EQ(view_.calls, (TLines{"tray disabled@0", "tray window@0"}));
  EXPECT_EQ(window_->Tray().RecordIcon(), TIcon::Window);
}

TEST_F(SongWindow, TheRightButtonOpensTheMenu) {
  Open({"One"});
  view_.chosen = "Hide1";
  window_->TrayCallback(513);  // left button
  EXPECT_TRUE(view_.Starting("popup").empty());
  // The right button opens the popup. The chosen "Hide1" entry is then carried out, which removes
  // the tray icon.
  window_->TrayCallback(TSongWindow::kRightButtonDown);
  EXPECT_EQ(view_.Starting("popup").size(), 1u);
  EXPECT_FALSE(window_->Tray().IconShown());
}

TEST_F(SongWindow, AfterHideAPassStillRunsWithoutAnIcon) {
  Open({"One"});
  window_->MenuClick("Hide1");
  EXPECT_FALSE(window_->Tray().IconShown());
  view_.calls.clear();
  window_->SongChanged(1, Song("A"), true);
  Settle();
  // 6000 ms runs past the 5160 ms close, showing the window still slides, displays and hides with
  // no tray calls.
  scheduler_.Advance(milliseconds(6000));
  EXPECT_EQ(delivered_.Lines(), TLines{"One: state 1"});
  EXPECT_TRUE(view_.Starting("tray").empty());
  EXPECT_EQ(view_.Starting("hide"), TLines{"hide@5160"});

  window_->ReloadConnections();  // after the configuration dialog the option brings it back
  EXPECT_EQ(view_.Starting("tray"), TLines{"tray add window"});
}

TEST_F(SongWindow, ReloadKeepsTheOldConnectionsForARunningPass) {
  Open({"One", "Two"});
  // The first click reaches Configure and disables the entry until ReloadConnections runs.
  window_->MenuClick("OpenConfiguration1");
  EXPECT_EQ(configured_, 1);
  EXPECT_FALSE(window_->Menu().Entry(TTrayMenu::Configuration).Enabled);
  window_->MenuClick("OpenConfiguration1");
  EXPECT_EQ(configured_, 1) << "disabled until the connections are reloaded";

  gate_.Shut();
  window_->SongChanged(1, Song("A"), true);
  WriteConnections({"Three"});
  window_->ReloadConnections();
  EXPECT_TRUE(window_->Menu().Entry(TTrayMenu::Configuration).Enabled);
  EXPECT_EQ(window_->ConnectionList().size(), 1u);
  // The blocked pass still holds One and Two, so three connections are owned while the list shows
  // only Three.
  EXPECT_EQ(window_->OwnedConnections(), 3u);
  const TMenuItem& updateNow = window_->Menu().Entry(TTrayMenu::UpdateNow);
  ASSERT_EQ(updateNow.Items.size(), 2u);
  EXPECT_EQ(updateNow.Items[1].Name + " " + updateNow.Items[1].Caption, "MenuItem1 Three");
  // Reloading creates Three without logging its creation.
  EXPECT_TRUE(log_.Starting("DEBUG Creating connection Three").empty());

  gate_.Open();
  // Opening the gate lets the old pass finish with One and Two. The new pass then uses the
  // reloaded Three.
  window_->SongChanged(1, Song("B"), true);
  Settle();
  EXPECT_EQ(delivered_.Lines(), (TLines{"One: state 1", "Two: state 1", "Three: state 1"}));
}

TEST_F(SongWindow, FinishAllWaitsForTheRunningPassThenDeliversEveryConnection) {
  Open({"One", "Two"});
  gate_.Shut();
  window_->SongChanged(1, Song("A"), true);
  window_->SongChanged(0, Song("A"), false);  // not started yet: the final pass stands in for it
  gate_.AwaitArrival();                       // the first pass is running
  // Opens the gate 20 ms later from another thread, so FinishAll starts while the first pass is
  // still blocked and has to wait for it.
  std::thread opener([this] {
    std::this_thread::sleep_for(milliseconds(20));
    gate_.Open();
  });
  window_->FinishAll();
  opener.join();
  // Only one final "state 0" pass runs after the blocked "state 1" pass; the queued second
  // SongChanged does not deliver separately.
  EXPECT_EQ(delivered_.Lines(), (TLines{"One: state 1", "Two: state 1", "One: state 0", "Two: state 0"}));
  window_->SongChanged(1, Song("B"), true);
  window_->WaitForPasses();
  EXPECT_EQ(delivered_.Lines().size(), 4u) << "no pass after the final one";
}

TEST_F(SongWindow, UpdatesStillWaitingWhenTheWindowGoesAreDropped) {
  Open({"One"});
  window_->SongChanged(1, Song("A"), true);
  window_->WaitForPasses();
  view_.calls.clear();
  window_.reset();
  // Updates the pass posted but that never ran are dropped with the window, so running the
  // scheduler afterwards adds nothing.
  scheduler_.RunPosted();
  EXPECT_EQ(view_.calls, TLines{"tray delete"}) << "only the destruction's own call";
}

}  // namespace
}  // namespace sonvira
