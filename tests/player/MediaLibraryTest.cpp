/*
 * Tests the media-library helpers against TSimPlayer, which records the messages its windows
 * receive. GetRecordExtendedItem searches an itemRecord's null-terminated list of "NAME\0value"
 * strings. GetLibraryWindow asks the main window for the library window, and GetLibraryRating and
 * GetLibraryPlayCount query that window about the current playlist entry. The script makes entry 1
 * current and playing, with a library present unless hasLibrary is false.
 */
#include "player/MediaLibrary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "player/WinampMessages.h"
#include "simplayer/SimPlayer.h"

namespace sonvira {
namespace {

// A record whose extended list holds the given "NAME\0value\0" entries.
class TTestRecord {
 public:
  // texts_ is filled completely before any pointer is taken, because a later push_back could move
  // the strings and leave list_ pointing at freed memory; each string's own terminator ends the
  // value.
  explicit TTestRecord(const TSimFields& fields) {
    for (const auto& [name, value] : fields) texts_.push_back(name + '\0' + value);
    for (std::string& text : texts_) list_.push_back(text.data());
    // The null pointer ends the list.
    list_.push_back(nullptr);
    record_.extendedInfo = list_.data();
  }
  const itemRecord& Record() const { return record_; }

 private:
  std::vector<std::string> texts_;
  std::vector<char*> list_;
  // Value-initialized, so every field except extendedInfo is zero.
  itemRecord record_{};
};

TEST(MediaLibraryRecord, ExtendedItemIsFoundByWholeNameIgnoringCase) {
  const TTestRecord record({{"ARTIST", "Someone"}, {"PLAYCOUNT", "12"}, {"Rating", "1"}, {"RATING", "2"},
                            {"LASTPLAY", ""}});
  struct Case {
    const char* name;
    std::optional<std::string> expected;
  };
  // Names must match whole and ignoring case, so "PLAY" and "PLAYCOUNTS" miss. With both "Rating"
  // and "RATING" present, the earlier "1" wins. An empty value counts as found, unlike nullopt.
  const Case cases[] = {
      {"playcount", "12"},  {"PLAYCOUNT", "12"},     {"PlayCount", "12"}, {"artist", "Someone"},
      {"rating", "1"},  // the first match wins
      {"lastplay", ""},     {"PLAY", std::nullopt},  {"PLAYCOUNTS", std::nullopt},
      {"", std::nullopt},   {"album", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(GetRecordExtendedItem(record.Record(), c.name), c.expected) << c.name;
}

TEST(MediaLibraryRecord, NoListOrAnEmptyListFindsNothing) {
  // A zero-initialized record has a null extendedInfo, which is the case of having no list at all.
  const itemRecord withoutList{};
  EXPECT_EQ(GetRecordExtendedItem(withoutList, "PLAYCOUNT"), std::nullopt);
  const TTestRecord empty({});
  EXPECT_EQ(GetRecordExtendedItem(empty.Record(), "PLAYCOUNT"), std::nullopt);
}

// Entry 1 is current, with rating 4 and play count 12; entry 0's different count of 99 would
// expose a lookup of the wrong entry.
TSimScript Script(bool hasLibrary) {
  TSimScript script;
  script.Playlist = {
      {.FileName = "C:\\Music\\first.mp3", .Rating = 1, .LibraryInfo = {{"PLAYCOUNT", "99"}}},
      {.FileName = "C:\\Music\\second.mp3", .Rating = 4, .LibraryInfo = {{"ARTIST", "A"}, {"PLAYCOUNT", "12"}}},
  };
  script.Position = 1;
  script.PlayState = PLAY_STATE_PLAYING;
  script.HasLibrary = hasLibrary;
  return script;
}

class MediaLibrary : public ::testing::Test {
 protected:
  // Keeps the WM_ML_IPC messages from the player's log, in the order received.
  std::vector<TSimMessage> LibraryMessages() const {
    std::vector<TSimMessage> found;
    for (const TSimMessage& m : player.Messages())
      if (m.Message == WM_ML_IPC) found.push_back(m);
    return found;
  }

  // Members initialize in declaration order, so the player exists before main and library read its
  // windows.
  TSimPlayer player{Script(true)};
  WindowHandle main = player.MainWindow();
  WindowHandle library = player.LibraryWindow();
};

TEST_F(MediaLibrary, WindowIsFoundInTwoSteps) {
  ASSERT_NE(library, 0u);
  EXPECT_EQ(GetLibraryWindow(main), library);

  std::vector<TSimMessage> sent;
  for (const TSimMessage& m : player.Messages())
    if (m.Window == main && m.Message == WM_USER_MESSAGE) sent.push_back(m);
  // Finding the window takes two sends: the first registers the name "LibraryGetWnd" and gets back
  // a message number, and the second sends that nonzero number with wParam -1.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].LongParam, IPC_REGISTER_WINAMP_IPCMESSAGE);
  EXPECT_STREQ(reinterpret_cast<const char*>(sent[0].WordParam), "LibraryGetWnd");
  EXPECT_NE(sent[1].LongParam, 0);
  EXPECT_EQ(sent[1].WordParam, static_cast<WParam>(-1));
}

TEST_F(MediaLibrary, RatingOfTheCurrentSong) {
  // A single WM_ML_IPC to the library window with wParam -1 returns entry 1's rating of 4.
  EXPECT_EQ(GetLibraryRating(library), 4);
  const auto sent = LibraryMessages();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].Window, library);
  EXPECT_EQ(sent[0].WordParam, static_cast<WParam>(-1));
  EXPECT_EQ(sent[0].LongParam, 0x901);
}

TEST_F(MediaLibrary, PlayCountIsLookedUpByTheCurrentFileAndTheResultsAlwaysReleased) {
  struct Case {
    const char* name;
    bool inLibrary;
    TSimFields info;
    std::string expected;
  };
  const Case cases[] = {
      {"second entry", true, {{"ARTIST", "A"}, {"PLAYCOUNT", "12"}}, "12"},
      {"lower-case name", true, {{"playcount", "3"}}, "3"},
      {"no play count", true, {{"ARTIST", "A"}}, ""},
      {"longer name", true, {{"PLAYCOUNTS", "7"}}, ""},
      {"empty list", true, {}, ""},
      {"file not in the library", false, {{"PLAYCOUNT", "5"}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case rewrites entry 1 and clears the log, so only this lookup's messages are counted.
    player.Script().Playlist[1].InLibrary = c.inLibrary;
    player.Script().Playlist[1].LibraryInfo = c.info;
    player.ClearMessages();

    // A name differing only in case is found; a missing or longer name, an empty list, or a file
    // the library lacks all give an empty string.
    EXPECT_EQ(GetLibraryPlayCount(main, library), c.expected);

    const auto sent = LibraryMessages();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].Window, library);
    EXPECT_EQ(sent[0].LongParam, 0x702);
    EXPECT_EQ(sent[1].Window, library);
    EXPECT_EQ(sent[1].LongParam, 0x705);
    // Both sends carry the same wParam, and no query result stays outstanding afterwards, whether
    // or not the file was found.
    EXPECT_EQ(sent[1].WordParam, sent[0].WordParam);  // the same query record
    EXPECT_EQ(player.OutstandingQueryResults(), 0u);
  }
}

TEST(MediaLibraryAbsent, NoLibraryMeansRatingZeroNoPlayCountAndNothingAsked) {
  TSimPlayer player(Script(false));
  EXPECT_EQ(player.LibraryWindow(), 0u);
  const WindowHandle library = GetLibraryWindow(player.MainWindow());
  // With no library window both helpers return 0 or an empty string without sending any WM_ML_IPC.
  EXPECT_EQ(library, 0u);
  EXPECT_EQ(GetLibraryRating(library), 0);
  EXPECT_EQ(GetLibraryPlayCount(player.MainWindow(), library), "");
  for (const TSimMessage& m : player.Messages()) EXPECT_NE(m.Message, WM_ML_IPC);
}

TEST(MediaLibraryAbsent, APlayerThatRegistersNothingHasNoLibrary) {
  // Answers 0 to the registration; asking "number 0" next would be the version question.
  const WindowHandle player = CreateHandlerWindow(
      "Sonvira test player", [](WindowHandle, unsigned message, WParam, LParam lParam) -> LResult {
        // Because IPC_GETVERSION is the question numbered 0, continuing after the zero
        // registration answer would return 0x2095 as if it were a window.
        return message == WM_USER_MESSAGE && lParam == IPC_GETVERSION ? 0x2095 : 0;
      });
  EXPECT_EQ(GetLibraryWindow(player), 0u);
  DestroyHandlerWindow(player);
}

}  // namespace
}  // namespace sonvira
