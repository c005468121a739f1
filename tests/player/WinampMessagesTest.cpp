/*
 * Tests the player-message helpers against TSimPlayer. SendIpc sends WM_USER_MESSAGE with the
 * question in lParam, GetIpcString copies the text the player answers with, and SendCommand sends
 * WM_COMMAND_MESSAGE. The extended-info helpers first find the current entry's file and then ask
 * for a named field. The script makes entry 1 current and playing at 61000 ms with version 0x5035;
 * entry 2 is a stream with no length.
 */
#include "player/WinampMessages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "simplayer/SimPlayer.h"

namespace sonvira {
namespace {

TSimScript Script() {
  TSimScript script;
  // Entry 1's 300-character comment is longer than the 255 characters the helpers return.
  script.Playlist = {
      {.FileName = "C:\\Music\\first.mp3", .Title = "First - One", .Metadata = {{"artist", "First"}}},
      {.FileName = "C:\\Music\\second.mp3",
       .Title = "Second - Two",
       .Metadata = {{"Artist", "Second Artist"}, {"title", "Two"}, {"comment", std::string(300, 'c')}},
       .Length = 215,
       .Bitrate = 192},
      {.FileName = "http://radio.example/live", .Title = "Radio Live"},
  };
  script.Position = 1;
  script.PlayPosition = 61000;
  script.PlayState = PLAY_STATE_PLAYING;
  script.Version = 0x5035;
  return script;
}

class WinampMessages : public ::testing::Test {
 protected:
  // The messages of one kind the main window received, in order.
  std::vector<TSimMessage> MainMessages(unsigned message) const {
    std::vector<TSimMessage> found;
    for (const TSimMessage& m : player.Messages())
      if (m.Window == player.MainWindow() && m.Message == message) found.push_back(m);
    return found;
  }

  TSimPlayer player{Script()};
  WindowHandle main = player.MainWindow();
};

TEST_F(WinampMessages, IntegerQuestionsAreAnsweredAndSentAsWmUser) {
  struct Case {
    const char* name;
    LParam ipc;
    WParam wParam;
    LResult expected;
  };
  const Case cases[] = {
      {"version", IPC_GETVERSION, 0, 0x5035},
      {"play state", IPC_ISPLAYING, 0, PLAY_STATE_PLAYING},
      {"play position", IPC_GETOUTPUTTIME, OUTPUT_TIME_POSITION_MS, 61000},
      {"song length", IPC_GETOUTPUTTIME, OUTPUT_TIME_LENGTH_S, 215},
      {"playlist position", IPC_GETLISTPOS, 0, 1},
      {"bit rate", IPC_GETINFO, INFO_BITRATE_KBPS, 192},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player.ClearMessages();
    // The answer comes back as the message result, and the log must hold exactly one send carrying
    // the given wParam and lParam.
    EXPECT_EQ(SendIpc(main, c.ipc, c.wParam), c.expected);
    const auto sent = MainMessages(WM_USER_MESSAGE);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].WordParam, c.wParam);
    EXPECT_EQ(sent[0].LongParam, c.ipc);
  }
}

TEST_F(WinampMessages, UnknownValuesAreMinusOneAndPausedIsThree) {
  // Position 2 is the stream, so both length and position come back as -1, and the paused state is
  // returned as it stands.
  player.Script().Position = 2;  // a stream: no length known
  player.Script().PlayPosition = -1;
  player.Script().PlayState = PLAY_STATE_PAUSED;
  EXPECT_EQ(SendIpc(main, IPC_GETOUTPUTTIME, OUTPUT_TIME_LENGTH_S), -1);
  EXPECT_EQ(SendIpc(main, IPC_GETOUTPUTTIME, OUTPUT_TIME_POSITION_MS), -1);
  EXPECT_EQ(SendIpc(main, IPC_ISPLAYING, 0), PLAY_STATE_PAUSED);
}

TEST_F(WinampMessages, PlaylistTextsAreCopiedAndAZeroAddressIsEmpty) {
  struct Case {
    LParam ipc;
    WParam position;
    std::string expected;
  };
  // Position 3 is past the last entry and -1 is before the first; for both the player answers a
  // zero address, which the helper turns into an empty string.
  const Case cases[] = {
      {IPC_GETPLAYLISTFILE, 0, "C:\\Music\\first.mp3"},
      {IPC_GETPLAYLISTTITLE, 1, "Second - Two"},
      {IPC_GETPLAYLISTFILE, 2, "http://radio.example/live"},
      {IPC_GETPLAYLISTFILE, 3, ""},  // outside the playlist: the player answers 0
      {IPC_GETPLAYLISTTITLE, static_cast<WParam>(-1), ""},
  };
  // The player answers every text from one buffer; each must be a copy of its own.
  std::vector<std::string> texts;
  // Every text is collected before any is compared, so a helper that kept a pointer into the
  // player's buffer would show the last text everywhere.
  for (const Case& c : cases) texts.push_back(GetIpcString(main, c.ipc, c.position));
  for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(texts[i], cases[i].expected) << i;
}

TEST_F(WinampMessages, StopCommandIsWmCommandWithTheIdAlone) {
  SendCommand(main, WINAMP_STOP);
  const auto sent = MainMessages(WM_COMMAND_MESSAGE);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].WordParam, 40047u);
  // The command id goes in wParam as it stands, with lParam 0, and the script's state becomes
  // stopped.
  EXPECT_EQ(sent[0].LongParam, 0);
  EXPECT_EQ(player.Script().PlayState, PLAY_STATE_STOPPED);
}

TEST_F(WinampMessages, ExtendedInfoAsksForTheCurrentEntrysFileThenTheValue) {
  struct Case {
    const char* name;
    std::string (*helper)(WindowHandle, const std::string&);
    LParam ipc;
  };
  const Case cases[] = {
      {"290", &GetExtendedFileInfo, IPC_GET_EXTENDED_FILE_INFO},
      {"296", &GetExtendedFileInfoHookable, IPC_GET_EXTENDED_FILE_INFO_HOOKABLE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player.ClearMessages();
    EXPECT_EQ(c.helper(main, "artist"), "Second Artist");
    const auto sent = MainMessages(WM_USER_MESSAGE);
    // Three sends: the list position (1), the file of entry 1, then the field question with a
    // pointer to the request in wParam.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].LongParam, IPC_GETLISTPOS);
    EXPECT_EQ(sent[1].LongParam, IPC_GETPLAYLISTFILE);
    EXPECT_EQ(sent[1].WordParam, 1u);
    EXPECT_EQ(sent[2].LongParam, c.ipc);
    EXPECT_NE(sent[2].WordParam, 0u);

    EXPECT_EQ(c.helper(main, "genre"), "");  // the player does not know it and answers 0
  }
}

TEST_F(WinampMessages, LongValuesComeBackCutToTheDeclaredLength) {
  const std::size_t lengths[] = {254, 255, 256, 300};
  for (const std::size_t length : lengths) {
    player.Script().Playlist[1].Metadata = {{"comment", std::string(length, 'c')}};
    // Values come back cut to their first 255 characters: 254 and 255 pass whole, while 256 and
    // 300 become 255.
    EXPECT_EQ(GetExtendedFileInfo(main, "comment"), std::string(std::min<std::size_t>(length, 255), 'c'))
        << length;
  }
}

TEST(WinampMessagesAnswer, OnlyAnAnswerOfOneMakesTheBufferTheValue) {
  // A player that fills the buffer but answers something else than 1.
  for (const LResult answer : {LResult{0}, LResult{2}, LResult{-1}, LResult{1}}) {
    const WindowHandle window =
        CreateHandlerWindow("Sonvira test player", [answer](WindowHandle, unsigned message, WParam wParam,
                                                          LParam lParam) -> LResult {
          if (message != WM_USER_MESSAGE || lParam != IPC_GET_EXTENDED_FILE_INFO) return 0;
          auto* info = reinterpret_cast<extendedFileInfoStruct*>(wParam);
          std::strcpy(info->result, "filled");
          return answer;
        });
    EXPECT_EQ(GetExtendedFileInfo(window, "artist"), answer == 1 ? "filled" : "") << answer;
    DestroyHandlerWindow(window);
  }
}

TEST_F(WinampMessages, VersionIsAskedEachTimeAndItsHexFormChoosesTheQuestion) {
  struct Case {
    std::uint32_t version;
    const char* hex;
    LParam ipc;
  };
  const Case cases[] = {
      {0x5035, "5035", IPC_GET_EXTENDED_FILE_INFO_HOOKABLE},
      {0x2095, "2095", IPC_GET_EXTENDED_FILE_INFO},
      {0x5012, "5012", IPC_GET_EXTENDED_FILE_INFO_HOOKABLE},
      {0x2091, "2091", IPC_GET_EXTENDED_FILE_INFO},
      {0x0500, "0500", IPC_GET_EXTENDED_FILE_INFO},  // four digits at least: no leading "5"
      {0x0000, "0000", IPC_GET_EXTENDED_FILE_INFO},
      {0x50000, "50000", IPC_GET_EXTENDED_FILE_INFO_HOOKABLE},
      {0xFFFFFFFF, "FFFFFFFF", IPC_GET_EXTENDED_FILE_INFO},
      {0x5ABC, "5ABC", IPC_GET_EXTENDED_FILE_INFO_HOOKABLE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hex);
    // The hex text is upper-case with at least four digits; the cast through int32 turns
    // 0xFFFFFFFF into -1, which must still print as "FFFFFFFF".
    EXPECT_EQ(VersionHexText(static_cast<LResult>(static_cast<std::int32_t>(c.version))), c.hex);
    player.Script().Version = c.version;
    player.ClearMessages();
    // The hookable question is chosen when the hex text starts with '5': 5035, 5012, 50000 and
    // 5ABC qualify, while 0500 does not. The log holds the version question first, then the three
    // extended-info sends.
    EXPECT_EQ(GetExtendedFileInfoByVersion(main, "ARTIST"), "Second Artist");
    const auto sent = MainMessages(WM_USER_MESSAGE);
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent.front().LongParam, IPC_GETVERSION);
    EXPECT_EQ(sent.back().LongParam, c.ipc);
  }
}

}  // namespace
}  // namespace sonvira
