/*
 * Checks the simulated player from outside. Each case builds a three-entry playlist at a given
 * position and play state. It applies one button press or one end-of-file, then reads the position
 * and state back through the IPC queries sent to the main window. A second test finds the player's
 * two windows by class name and checks which window got each notification, in the order they were
 * sent.
 */
#include "simplayer/SimPlayer.h"

#include <gtest/gtest.h>

#include <functional>

#include "player/WinampMessages.h"

namespace sonvira {
namespace {

// Only file names are set, so positions 0 to 2 are valid and 2 is the last entry.
TSimScript ThreeSongs(std::int32_t position, std::int32_t playState) {
  TSimScript script;
  script.Playlist = {{.FileName = "a.mp3"}, {.FileName = "b.mp3"}, {.FileName = "c.mp3"}};
  script.Position = position;
  script.PlayState = playState;
  return script;
}

TEST(SimPlayer, CommandsAndEndOfFileChangeItsState) {
  struct Case {
    const char* name;
    std::int32_t position;
    std::int32_t playState;
    std::function<void(TSimPlayer&)> act;
    std::int32_t expectedPosition;
    std::int32_t expectedState;
  };
  // Turns a command number into an action, so a button press fits the same std::function slot as
  // endOfFile.
  const auto press = [](std::uint16_t command) { return [command](TSimPlayer& p) { p.PressButton(command); }; };
  const auto endOfFile = [](TSimPlayer& p) { p.NotifyEndOfFile(); };
  // Edge cases: Next at position 2 and Previous at 0 both stay put. End of the last file stops
  // instead of wrapping. Pause toggles between playing and paused, but leaves a stopped player
  // stopped.
  const Case cases[] = {
      {"play", 1, PLAY_STATE_STOPPED, press(WINAMP_PLAY), 1, PLAY_STATE_PLAYING},
      {"stop", 1, PLAY_STATE_PLAYING, press(WINAMP_STOP), 1, PLAY_STATE_STOPPED},
      {"next", 1, PLAY_STATE_PLAYING, press(WINAMP_NEXT), 2, PLAY_STATE_PLAYING},
      {"next at the end", 2, PLAY_STATE_PLAYING, press(WINAMP_NEXT), 2, PLAY_STATE_PLAYING},
      {"previous", 1, PLAY_STATE_PLAYING, press(WINAMP_PREVIOUS), 0, PLAY_STATE_PLAYING},
      {"previous at the start", 0, PLAY_STATE_PLAYING, press(WINAMP_PREVIOUS), 0, PLAY_STATE_PLAYING},
      {"end of file", 1, PLAY_STATE_PLAYING, endOfFile, 2, PLAY_STATE_PLAYING},
      {"end of the last file", 2, PLAY_STATE_PLAYING, endOfFile, 2, PLAY_STATE_STOPPED},
      {"pause", 1, PLAY_STATE_PLAYING, press(WINAMP_PAUSE), 1, PLAY_STATE_PAUSED},
      {"pause again", 1, PLAY_STATE_PAUSED, press(WINAMP_PAUSE), 1, PLAY_STATE_PLAYING},
      {"pause when stopped", 1, PLAY_STATE_STOPPED, press(WINAMP_PAUSE), 1, PLAY_STATE_STOPPED},
      {"play when paused", 1, PLAY_STATE_PAUSED, press(WINAMP_PLAY), 1, PLAY_STATE_PLAYING},
  };
  for (const Case& c : cases) {
    // Every case runs inside one test, so this names the failing case in gtest's output.
    SCOPED_TRACE(c.name);
    // A fresh player per case keeps one case's state from leaking into the next.
    TSimPlayer player(ThreeSongs(c.position, c.playState));
    c.act(player);
    EXPECT_EQ(SendIpc(player.MainWindow(), IPC_GETLISTPOS, 0), c.expectedPosition);
    EXPECT_EQ(SendIpc(player.MainWindow(), IPC_ISPLAYING, 0), c.expectedState);
  }
}

TEST(SimPlayer, ItsWindowsAreFoundByClassAndItsNotificationsReachThem) {
  TSimPlayer player(ThreeSongs(0, PLAY_STATE_STOPPED));
  EXPECT_EQ(FindWindowByClass("Winamp v1.x"), player.MainWindow());
  EXPECT_EQ(FindWindowByClass("Winamp PE"), player.PlaylistWindow());

  player.PressButton(WINAMP_PLAY);
  player.NotifyEndOfFile();
  player.NotifyPlaylistChange();
  // The message log holds other traffic too. Only the three kinds compared below are kept, in the
  // order they were sent.
  std::vector<TSimMessage> notifications;
  for (const TSimMessage& m : player.Messages())
    if (m.Message == WM_COMMAND_MESSAGE || m.Message == 1026 || m.Message == WM_USER_MESSAGE)
      notifications.push_back(m);
  // ASSERT rather than EXPECT, so the indexing below never reads past the three entries.
  ASSERT_EQ(notifications.size(), 3u);
  EXPECT_EQ(notifications[0].Window, player.MainWindow());
  EXPECT_EQ(notifications[0].WordParam, 40045u);
  EXPECT_EQ(notifications[1].Window, player.MainWindow());
  EXPECT_EQ(notifications[1].Message, 1026u);
  // The playlist-change notification reaches the playlist window, not the main one.
  EXPECT_EQ(notifications[2].Window, player.PlaylistWindow());
  EXPECT_EQ(notifications[2].WordParam, 666u);
}

}  // namespace
}  // namespace sonvira
