// The song watcher against the simulated player on a manual clock.
#include <gtest/gtest.h>

#include "platform/ManualScheduler.h"
#include "plugin/WinAmp.h"
#include "simplayer/SimPlayer.h"
#include "support/OptionsFixture.h"

namespace sonvira {
namespace {

using namespace std::chrono_literals;

// One call of the song-changed callback: the play state, the reported title, and whether the
// watcher took it as a new song.
struct TCall {
  std::int32_t playState;
  std::string title;
  bool changed;
  // Defaulted equality lets each test compare the whole recorded vector of calls at once.
  bool operator==(const TCall&) const = default;
};

class WinAmp : public test::TOptionsFixture {
 protected:
  void SetUp() override {
    TOptionsFixture::SetUp();
    TSimScript script;
    // The third entry is a stream address with no metadata. It checks that a stream is filled only
    // from what the player reports.
    script.Playlist = {{.FileName = "C:\\Music\\a.mp3", .Title = "A", .Metadata = {{"title", "Title A"}}},
                       {.FileName = "C:\\Music\\b.mp3", .Title = "B", .Metadata = {{"title", "Title B"}}},
                       {.FileName = "http://radio.example/stream", .Title = "Radio"}};
    player_ = std::make_unique<TSimPlayer>(script);
    watcher_ = std::make_unique<TWinAmp>(scheduler_);
    watcher_->SetMainWindow(player_->MainWindow());
    watcher_->SetLibraryWindow(player_->LibraryWindow());
    // With a 5 s delay, each StartCheckTimer below schedules one song check 5 s later on the
    // manual scheduler. Nothing runs until Advance is called.
    watcher_->Options().SVEnabled = true;
    watcher_->Options().UpdateTime = 5;
    watcher_->SetSongChanged([this](std::int32_t state, const TSongInfo& song, bool changed) {
      calls_.push_back({state, song.Title, changed});
    });
  }
  void TearDown() override {
    // The watcher goes first, before the player whose windows it was given.
    watcher_.reset();
    player_.reset();
    TOptionsFixture::TearDown();
  }
  // The player does something and the hooks restart the check timer, as they would.
  void Play(std::int32_t position) {
    player_->Script().Position = position;
    player_->Script().PlayState = 1;
    // Stands in for the player's hooks: the script changes first, then the timer restarts.
    watcher_->StartCheckTimer();
  }
  void Stop() {
    player_->Script().PlayState = 0;
    watcher_->StartCheckTimer();
  }

  TManualScheduler scheduler_;
  std::unique_ptr<TSimPlayer> player_;
  std::unique_ptr<TWinAmp> watcher_;
  std::vector<TCall> calls_;
};

// Trace: Play at 0 s, then Stop at 4 s restarts the 5 s delay, so nothing fires at 8 s. At 9 s one
// check runs and sees only the stopped state, reported with an empty title and changed false.
TEST_F(WinAmp, EachEventRestartsTheDelayAndOneCheckSeesTheLastState) {
  Play(0);
  scheduler_.Advance(4s);
  Stop();
  scheduler_.Advance(4s);
  EXPECT_TRUE(calls_.empty());
  scheduler_.Advance(1s);
  EXPECT_EQ(calls_, (std::vector<TCall>{{0, "", false}}));
  EXPECT_EQ(log_.Starting("DEBUG Check song...").size(), 1u);
  scheduler_.Advance(60s);
  EXPECT_EQ(calls_.size(), 1u) << "the timer fires once per start";
}

TEST_F(WinAmp, ChangesAreTheTitleOrTheFileAndStopsAlwaysPassOn) {
  Play(0);
  scheduler_.Advance(5s);
  Stop();
  scheduler_.Advance(5s);
  Play(0);  // the same entry again: no change
  scheduler_.Advance(5s);
  player_->Script().Playlist[1].Title = "A";  // same title, other file
  Play(1);
  scheduler_.Advance(5s);
  player_->Script().Playlist[1].Title = "B again";  // same file, other title
  Play(1);
  scheduler_.Advance(5s);
  // Trace: the first Play is a change, and Stop passes on with changed false. Replaying entry 0
  // adds nothing. Entry 1 titled A counts as a change because its file differs, and the same file
  // with a new title counts again. The reported title comes from metadata (Title B); LastTitle
  // keeps the playlist title.
  EXPECT_EQ(calls_, (std::vector<TCall>{{1, "Title A", true}, {0, "Title A", false}, {1, "Title B", true},
                                        {1, "Title B", true}}));
  EXPECT_EQ(watcher_->LastFile(), "C:\\Music\\b.mp3");
  EXPECT_EQ(watcher_->LastTitle(), "B again");
}

TEST_F(WinAmp, AStreamIsFilledByThePlayerAlone) {
  // A stream entry has no metadata, so the playlist title Radio is what gets reported.
  Play(2);
  scheduler_.Advance(5s);
  ASSERT_EQ(calls_, (std::vector<TCall>{{1, "Radio", true}}));
  EXPECT_EQ(watcher_->SongInfo().FileName, "http://radio.example/stream");
  EXPECT_TRUE(log_.Starting("DEBUG Search folder.jpg").empty()) << "the folder of a stream is empty";
}

// With SVEnabled false, or with UpdateTime 0, restarting the timer never leads to a check, however
// long the clock runs.
TEST_F(WinAmp, DisabledOrWithoutDelayNothingIsChecked) {
  watcher_->Options().SVEnabled = false;
  Play(0);
  scheduler_.Advance(60s);
  watcher_->Options().SVEnabled = true;
  watcher_->Options().UpdateTime = 0;
  Play(1);
  scheduler_.Advance(600s);
  EXPECT_TRUE(calls_.empty());
  EXPECT_TRUE(log_.Starting("DEBUG Check song").empty());
}

// A folder.jpg that is no picture is logged as one error, and the song is still reported.
TEST_F(WinAmp, AnUnreadableFolderPictureDoesNotStopThePublishing) {
  const std::filesystem::path music = folder_.Path() / "music";
  std::filesystem::create_directories(music);
  std::ofstream(music / "folder.jpg") << "not a picture";
  // Moves the first entry into that folder, so its folder image is the broken file.
  player_->Script().Playlist[0].FileName = WindowsName(music / "a.mp3");
  Play(0);
  scheduler_.Advance(5s);
  EXPECT_EQ(calls_, (std::vector<TCall>{{1, "Title A", true}}));
  EXPECT_EQ(log_.Starting("ERROR Folder image not used: ").size(), 1u);
}

TEST_F(WinAmp, TheCoverSearchNeedsArtistAndAlbumAndItsFailureDoesNotStopThePublishing) {
  // Nobody listens on port 1: every search fails to connect.
  watcher_->SetAmazonService({.Endpoint = "http://127.0.0.1:1/onca/soap3"});
  watcher_->Options().amazon_id = "key";
  watcher_->Options().image_size = "small";
  const std::filesystem::path music = folder_.Path() / "music";
  std::filesystem::create_directories(music);
  std::ofstream(music / "folder.jpg") << "not a picture";
  struct TCase {
    std::string artist, album;
    bool searched;
  };
  // Only the first case has both artist and album. So only it tries the search and logs the
  // connect failure, while the folder image error is logged every time.
  const TCase cases[] = {{"Artist", "Album", true}, {"Artist", "", false}, {"", "Album", false}};
  int n = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.artist + "|" + c.album);
    // Log and calls are cleared per case, so each case is judged on its own check alone.
    log_.Clear();
    calls_.clear();
    // A new title each time, so replaying the same file still counts as a change.
    const std::string title = "Song " + std::to_string(++n);
    player_->Script().Playlist[0] = {.FileName = WindowsName(music / "a.mp3"),
                                     .Title = title,
                                     .Metadata = {{"title", title}, {"artist", c.artist}, {"album", c.album}}};
    Play(0);
    scheduler_.Advance(5s);
    EXPECT_EQ(calls_, (std::vector<TCall>{{1, title, true}}));
    EXPECT_EQ(Logged("INFO Error while trying to connect Amazon Web Services"), c.searched);
    EXPECT_EQ(log_.Starting("ERROR Folder image not used: ").size(), 1u) << "the search runs after the folder image";
    EXPECT_EQ(watcher_->SongInfo().ImageUrl, "");
  }
}

TEST_F(WinAmp, StopCommandAndPlaylistQuestions) {
  player_->Script().Position = 1;
  // At position 1, index -1 answers the current entry's title; index 0 answers the first entry's
  // file.
  EXPECT_EQ(watcher_->GetPlaylistTitle(-1), "B");
  EXPECT_EQ(watcher_->GetPlaylistFile(0), "C:\\Music\\a.mp3");
  player_->Script().PlayState = 1;
  // The stop goes to the player, and IsPlaying reads its state back through the player.
  watcher_->SendStopCommand();
  EXPECT_EQ(watcher_->IsPlaying(), 0);
}

}  // namespace
}  // namespace sonvira
