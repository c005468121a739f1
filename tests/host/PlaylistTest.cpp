/*
 * Tests ReadPlaylist, which turns a "key: value" text file into a TSimScript, and the simulated
 * player built from that script. The player is queried through the same IPC and media-library
 * helpers the plug-in uses. The first test traces one file's values through to the player's
 * answers, the second covers the keys that set up the player itself, and the third checks the
 * message for each line that cannot be read.
 */
#include "host/Playlist.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "player/MediaLibrary.h"
#include "player/WinampMessages.h"
#include "simplayer/SimPlayer.h"
#include "support/TempFolder.h"

namespace sonvira {
namespace {

// What the player answers for a playlist file, asked as the plug-in asks.
TEST(Playlist, EveryEntryAnswersWhatItsLinesSay) {
  test::TTempFolder folder;
  // "#" lines and the blank line are skipped. Lines before the first "file:" set up the player,
  // and each later line belongs to the entry opened by the nearest "file:" above it.
  folder.Write("list.txt",
               "# the player\n"
               "version: 2095\n"
               "\n"
               "file: music/a.mp3\n"
               "title: Alpha  \n"
               "info artist: The Testers\n"
               "info Year: 1999\n"
               "length: 215\n"
               "bitrate: 192\n"
               "position: 61000\n"
               "rating: 4\n"
               "playcount: 12\n"
               "file: http://127.0.0.1:8000/radio\n"
               "file: C:\\music\\b.mp3\n"
               "inlibrary: no\n");
  const TSimScript script = ReadPlaylist(folder.File("list.txt"));
  ASSERT_EQ(script.Playlist.size(), 3u);
  // A relative path is resolved against the playlist's folder, not the working directory.
  EXPECT_EQ(script.Playlist[0].FileName, PlayerFileName((folder.Path() / "music" / "a.mp3").string()));
  EXPECT_EQ(script.Playlist[1].FileName, "http://127.0.0.1:8000/radio");
  // Without a title line an address is its own title, while a local path gives its file name
  // without folder or extension.
  EXPECT_EQ(script.Playlist[1].Title, "http://127.0.0.1:8000/radio");
  EXPECT_EQ(script.Playlist[2].Title, "b");

  TSimPlayer player(script);
  const WindowHandle main = player.MainWindow();
  EXPECT_FALSE(UsesHookableExtendedInfo(SendIpc(main, IPC_GETVERSION, 0)));
  // The blanks after "Alpha" are trimmed, and the field written as "info Year" is found when asked
  // for as "year".
  EXPECT_EQ(GetIpcString(main, IPC_GETPLAYLISTTITLE, 0), "Alpha");
  EXPECT_EQ(GetExtendedFileInfo(main, "artist"), "The Testers");
  EXPECT_EQ(GetExtendedFileInfo(main, "year"), "1999");
  // An info field the file never sets answers as empty text, not as an error.
  EXPECT_EQ(GetExtendedFileInfo(main, "album"), "");
  EXPECT_EQ(SendIpc(main, IPC_GETOUTPUTTIME, OUTPUT_TIME_LENGTH_S), 215);
  EXPECT_EQ(SendIpc(main, IPC_GETOUTPUTTIME, OUTPUT_TIME_POSITION_MS), 61000);
  EXPECT_EQ(SendIpc(main, IPC_GETINFO, INFO_BITRATE_KBPS), 192);
  const WindowHandle library = GetLibraryWindow(main);
  ASSERT_NE(library, 0u);
  EXPECT_EQ(GetLibraryRating(library), 4);
  EXPECT_EQ(GetLibraryPlayCount(main, library), "12");

  // Each entry brings its own position; one the library does not know has no play count.
  player.NotifyEndOfFile();
  player.NotifyEndOfFile();
  // After two ends of file the third entry is current. With no position or length lines of its own
  // it answers 0 and -1.
  EXPECT_EQ(SendIpc(main, IPC_GETOUTPUTTIME, OUTPUT_TIME_POSITION_MS), 0);
  EXPECT_EQ(SendIpc(main, IPC_GETOUTPUTTIME, OUTPUT_TIME_LENGTH_S), -1);
  EXPECT_EQ(GetLibraryPlayCount(main, library), "");
}

TEST(Playlist, APlayerWithoutLibrary) {
  test::TTempFolder folder;
  // version is read as hexadecimal, so 5012 and the 2095 above fall on different sides of the
  // hookable-info check.
  folder.Write("list.txt", "library: no\nversion: 5012\nfile: a.mp3\n");
  TSimPlayer player(ReadPlaylist(folder.File("list.txt")));
  EXPECT_EQ(GetLibraryWindow(player.MainWindow()), 0u);
  EXPECT_TRUE(UsesHookableExtendedInfo(SendIpc(player.MainWindow(), IPC_GETVERSION, 0)));
}

TEST(Playlist, ALineItCannotReadIsNamed) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"file: a.mp3\nlength: long\n", "list.txt line 2: \"long\" is not a number"},
      {"file: a.mp3\ncolour: red\n", "list.txt line 2: unknown key \"colour\""},
      {"title: Alpha\n", "list.txt line 1: \"title\" before the first \"file:\""},
      {"# player\nlibrary: maybe\n", "list.txt line 2: expected yes or no, not \"maybe\""},
      {"file a.mp3\n", "list.txt line 1: expected \"key: value\""},
      {"version: 5x\n", "list.txt line 1: \"5x\" is not a hexadecimal number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    test::TTempFolder folder;
    folder.Write("list.txt", c.text);
    // Each error ends with the file name, the line number counted from 1 and the reason. ends_with
    // allows the folder path in front of "list.txt".
    try {
      ReadPlaylist(folder.File("list.txt"));
      ADD_FAILURE() << "read";
    } catch (const std::runtime_error& error) {
      EXPECT_TRUE(std::string(error.what()).ends_with(c.error)) << error.what();
    }
  }
}

}  // namespace
}  // namespace sonvira
