// The plug-in's life inside the simulated player on a manual clock: init, the hooks, config
// and quit, with a real Local Save connection writing its page.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "player/WinampMessages.h"
#include "simplayer/SimPlayer.h"
#include "support/PluginFixture.h"

namespace sonvira {
namespace {

using namespace std::chrono_literals;
using test::ReadFile;

TEST(PluginHooks, WhichMessagesStartTheCheck) {
  struct TCase {
    unsigned message;
    WParam wParam;
    THookAction main, playlist;
  };
  // A high word in WM_COMMAND's wParam makes it a different command. End of file starts a check
  // whatever its wParam, and close makes the main window stop first. The playlist window reacts to
  // WM_USER_MESSAGE with PLAYLIST_CHANGED_WPARAM alone.
  const TCase cases[] = {
      {WM_COMMAND_MESSAGE, WINAMP_PLAY, THookAction::StartCheck, THookAction::None},
      {WM_COMMAND_MESSAGE, WINAMP_STOP, THookAction::StartCheck, THookAction::None},
      {WM_COMMAND_MESSAGE, 0x10000 | WINAMP_PLAY, THookAction::None, THookAction::None},  // a high word: another command
      {WM_COMMAND_MESSAGE, WINAMP_NEXT, THookAction::None, THookAction::None},
      {WM_WINAMP_END_OF_FILE, 0, THookAction::StartCheck, THookAction::None},
      {WM_WINAMP_END_OF_FILE, 12345, THookAction::StartCheck, THookAction::None},
      {WM_CLOSE_MESSAGE, 0, THookAction::StopFirst, THookAction::None},
      {WM_USER_MESSAGE, PLAYLIST_CHANGED_WPARAM, THookAction::None, THookAction::StartCheck},
      {WM_USER_MESSAGE, 667, THookAction::None, THookAction::None},
      {WM_USER_MESSAGE + 1, PLAYLIST_CHANGED_WPARAM, THookAction::None, THookAction::None},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.message) + "/" + std::to_string(c.wParam));
    EXPECT_EQ(MainWindowAction(c.message, c.wParam), c.main);
    EXPECT_EQ(PlaylistWindowAction(c.message, c.wParam), c.playlist);
  }
}

class Plugin : public test::TPluginFixture {
 protected:
  // Copies the shipped templates, creates the connections and out folders, writes options for one
  // Local connection with an update time of 5, and builds a two-song simulated player; each test
  // then calls Start.
  void SetUp() override {
    TPluginFixture::SetUp();
    std::filesystem::copy(SourceFile("dist/Plugins/Sonvira/templates"), Plugins() / "templates");
    std::filesystem::create_directories(Plugins() / "connections");  // as installed
    std::filesystem::create_directories(folder_.Path() / "out");
    WriteOptions(Options({"Local"}, 5));
    TSimScript script;
    script.Playlist = {{.FileName = "C:\\Music\\a.mp3", .Title = "A", .Metadata = {{"title", "Song A"}}},
                       {.FileName = "C:\\Music\\b.mp3", .Title = "B", .Metadata = {{"title", "Song B"}}}};
    player_ = std::make_unique<TSimPlayer>(script);
  }

  // Local Save HTML connections, each writing out/<name>.html.
  std::string Options(const std::vector<std::string>& names, int updateTime) const {
    std::string connections;
    for (const std::string& name : names)
      connections += test::LocalSaveConnection(name, WindowsName(folder_.Path() / "out"), name + ".html", 5);
    return test::OptionsDocument(connections, updateTime);
  }
  std::string Page(const std::string& name = "Local") const { return ReadFile(folder_.Path() / "out" / (name + ".html")); }
  int Deliveries(const std::string& name = "Local") const { return TPluginFixture::Deliveries(name); }
};

TEST_F(Plugin, PlayPublishesAfterTheDelayStopPublishesAndQuitRunsTheFinalPassOnce) {
  TPlugin& plugin = Start();
  EXPECT_EQ(plugin.PlaylistWindow(), player_->PlaylistWindow());
  EXPECT_EQ(plugin.LibraryWindow(), player_->LibraryWindow());
  EXPECT_TRUE(view_.trayShown);

  player_->PressButton(WINAMP_PLAY);
  // With an update time of 5, nothing is written 4 seconds after Play, and the page appears in the
  // fifth second as the first delivery.
  Wait(4s);
  EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "out" / "Local.html"));
  Wait(1s);
  EXPECT_NE(Page().find("Now playing: Song A"), std::string::npos);
  EXPECT_EQ(Deliveries(), 1);

  player_->NotifyEndOfFile();
  Wait(5s);
  EXPECT_NE(Page().find("Now playing: Song B"), std::string::npos);

  player_->PressButton(WINAMP_STOP);
  Wait(5s);
  EXPECT_NE(Page().find("Recently played"), std::string::npos);
  // Three deliveries so far: play, end of file and stop; the connection's XML under connections
  // now mentions Song B.
  EXPECT_EQ(Deliveries(), 3);
  EXPECT_NE(ReadFile(Plugins() / "connections" / "Local.xml").find("Song B"), std::string::npos);

  // The page is removed before Quit, so finding it again proves the final pass wrote it and raised
  // the count to 4.
  std::filesystem::remove(folder_.Path() / "out" / "Local.html");
  plugin.Quit();
  EXPECT_EQ(Deliveries(), 4) << "the final pass delivers every connection";
  EXPECT_NE(Page().find("Recently played"), std::string::npos);
  EXPECT_FALSE(view_.trayShown);
  EXPECT_EQ(plugin.SongWindow(), nullptr);
  EXPECT_EQ(plugin.Watcher(), nullptr);
  // A second Quit and destroying the plug-in add no delivery.
  plugin.Quit();
  plugin_.reset();
  EXPECT_EQ(Deliveries(), 4) << "quit runs once";

  // The player's windows run their own procedures again: nothing starts a check.
  player_->PressButton(WINAMP_PLAY);
  player_->NotifyPlaylistChange();
  // With the player's own procedures restored, Play and a playlist change start no timer, yet the
  // player still acts on Play.
  EXPECT_EQ(scheduler_.RunningTimers(), 0u);
  EXPECT_EQ(player_->Script().PlayState, PLAY_STATE_PLAYING) << "the player still gets its messages";
}

TEST_F(Plugin, ThePlaylistEditorsMessageStartsTheCheck) {
  Start();
  player_->Script().PlayState = PLAY_STATE_PLAYING;
  // The playlist window's change message starts the same check as Play; the state is set directly
  // because no button is pressed.
  player_->NotifyPlaylistChange();
  Wait(5s);
  EXPECT_NE(Page().find("Now playing: Song A"), std::string::npos);
}

TEST_F(Plugin, ClosingThePlayerSendsStopFirst) {
  Start();
  player_->Script().PlayState = PLAY_STATE_PLAYING;
  player_->ClearMessages();
  SendWindowMessage(player_->MainWindow(), WM_CLOSE_MESSAGE, 0, 0);
  // The hook sends the stop command before the close message is passed on, as the log order shows,
  // and that stop's check delivers 5 seconds later.
  ASSERT_GE(player_->Messages().size(), 2u);
  EXPECT_EQ(player_->Messages()[0].Message, WM_COMMAND_MESSAGE);
  EXPECT_EQ(player_->Messages()[0].WordParam, WParam{WINAMP_STOP});
  EXPECT_EQ(player_->Messages().back().Message, WM_CLOSE_MESSAGE);
  Wait(5s);
  EXPECT_EQ(Deliveries(), 1) << "the stop's check ran";
}

TEST_F(Plugin, WithoutItsLogFileThePluginStillWorks) {
  // A folder where the log file should be: it cannot be opened.
  std::filesystem::create_directories(Plugins() / "sv_plug_in.log");
  TPlugin& plugin = Start();
  ASSERT_NE(plugin.SongWindow(), nullptr);
  player_->PressButton(WINAMP_PLAY);
  Wait(5s);
  EXPECT_NE(Page().find("Now playing: Song A"), std::string::npos);
}

TEST_F(Plugin, ConfigShowsTheDialogThenReadsOptionsAndConnectionsAnew) {
  int shown = 0;
  TPluginSetup setup;
  // The dialog saves a second connection and a shorter delay.
  setup.ShowConfigDialog = [&] {
    ++shown;
    WriteOptions(Options({"Local", "Second"}, 2));
  };
  TPlugin& plugin = Start(std::move(setup));
  ASSERT_EQ(plugin.SongWindow()->ConnectionList().size(), 1u);
  // Clicking this entry runs the dialog and then rereads options and connections, giving update
  // time 2 and two connections, so Second's page appears 2 seconds after Play.
  plugin.SongWindow()->MenuClick("OpenConfiguration1");  // the tray menu's "&Configuration..."
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(plugin.Watcher()->Options().UpdateTime, 2);
  EXPECT_EQ(plugin.SongWindow()->ConnectionList().size(), 2u);
  EXPECT_TRUE(plugin.SongWindow()->Menu().Entry(TTrayMenu::Configuration).Enabled);
  player_->PressButton(WINAMP_PLAY);
  Wait(2s);
  EXPECT_NE(Page("Second").find("Now playing: Song A"), std::string::npos);
}

// Counts the deliveries running at once, around the real transferrer. The counts are shared:
// the plug-in's final pass at quit still delivers after the test body has returned.
struct TOverlapCounts {
  // running counts the deliveries in progress across every connection; most holds the highest
  // value running has reached.
  std::atomic<int> running{0}, most{0};
};

class TOverlapCountingTransferrer : public TTransferrer {
 public:
  TOverlapCountingTransferrer(std::unique_ptr<TTransferrer> inner, std::shared_ptr<TOverlapCounts> counts)
      : inner_(std::move(inner)), counts_(std::move(counts)) {}
  TDeliveryResult TransferContent(const std::string& text) override {
    const int now = ++counts_->running;
    // The compare-exchange raises most to now unless another thread has already stored a larger
    // value; on failure seen is reloaded and the condition is tested again.
    for (int seen = counts_->most.load(); now > seen && !counts_->most.compare_exchange_weak(seen, now);) {
    }
    // The plug-in hands settings to this wrapper, so they are forwarded to the inner transferrer
    // before each delivery.
    inner_->SetSettings(Settings());
    TDeliveryResult result = inner_->TransferContent(text);
    --counts_->running;
    return result;
  }

 private:
  std::unique_ptr<TTransferrer> inner_;
  std::shared_ptr<TOverlapCounts> counts_;
};

// Many checks in a row queue many passes while earlier ones still deliver (run under
// ThreadSanitizer by the test command): they never overlap, and the page shows the last song.
TEST_F(Plugin, AThousandRapidChangesNeverOverlapAndTheLastSongIsPublished) {
  // An update time of 1 with two connections; a third song lets Position cycle 0, 1, 2 so that
  // every step changes the song.
  WriteOptions(Options({"Local", "Second"}, 1));
  player_->Script().Playlist.push_back({.FileName = "C:\\Music\\c.mp3", .Title = "C", .Metadata = {{"title", "Song C"}}});
  const auto counts = std::make_shared<TOverlapCounts>();
  TPluginSetup setup;
  // Each connection's transferrer is wrapped around the real one, and all wrappers share the same
  // counts.
  setup.SongWindow.MakeParts = [counts](const TWatcherOptions&) {
    TConnectionParts parts;
    parts.MakeTransferrer = [counts](TTransferrerKind kind) {
      return std::make_unique<TOverlapCountingTransferrer>(MakeTransferrer(kind), counts);
    };
    return parts;
  };
  Start(std::move(setup));
  constexpr int kChanges = 1000;
  for (int i = 0; i < kChanges; ++i) {
    player_->Script().Position = i % 3;
    player_->PressButton(WINAMP_PLAY);
    scheduler_.Advance(1s);  // the check: a changed song, a pass queued behind the running one
    scheduler_.RunPosted();
  }
  // WaitForPasses returns once the queued passes have finished; RunPosted then runs the work they
  // posted back.
  plugin_->SongWindow()->WaitForPasses();
  scheduler_.RunPosted();
  // A highest count of 1 means no two deliveries ran at once, on either connection.
  EXPECT_EQ(counts->most.load(), 1);
  // The last step is i = 999, and 999 % 3 is 0, so the last song is "Song A".
  const std::string last = "Song " + std::string(1, static_cast<char>('A' + (kChanges - 1) % 3));
  for (const std::string name : {"Local", "Second"}) {
    EXPECT_NE(Page(name).find("Now playing: " + last), std::string::npos) << name;
    // One delivery per change on each connection, 1000 in all, shows that no pass was lost.
    EXPECT_EQ(Deliveries(name), kChanges) << name;
  }
}

}  // namespace
}  // namespace sonvira
