/*
 * Tests the command script that drives a simulated player. TScriptRunner checks the whole
 * semicolon-separated script in its constructor, then runs it from TEventLoop once started. Player
 * commands go out as window messages, while menu, update, settle, window, configuration, dialog
 * and quit steps go to a THostSide. TRecordingSide logs those calls and, while a menu is open,
 * settles by posting the resume callback back to the loop. Each test then compares the logged
 * calls and the player's message list with the expected order.
 */
#include "host/HostScript.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "player/WinampMessages.h"

namespace sonvira {
namespace {

// Records what the script asked of the plug-in's side; the menu stays "open" until settled,
// which takes a turn of the event loop.
class TRecordingSide : public THostSide {
 public:
  explicit TRecordingSide(TEventLoop& loop) : loop_(loop) {}
  bool Menu(TResume) override {
    calls.push_back("menu");
    menuOpen = true;
    return true;
  }
  bool Update(const std::string& caption, TResume) override {
    calls.push_back("update " + caption);
    return true;
  }
  // Returns true when no menu is open. Otherwise it closes the menu, hands resume to the loop and
  // returns false, so continuing waits for that posted call.
  bool Settle(TResume resume) override {
    if (!menuOpen) return true;
    calls.push_back("settle");
    menuOpen = false;
    loop_.Post(std::move(resume));
    return false;
  }
  void ShowWindows() override { calls.push_back("windows"); }
  bool Config(TResume) override {
    calls.push_back("config");
    return true;
  }
  bool Dialog(const std::string& action, TResume) override {
    calls.push_back("dialog " + action);
    return true;
  }
  void Quit() override { calls.push_back("quit"); }

  std::vector<std::string> calls;
  bool menuOpen = false;

 private:
  TEventLoop& loop_;
};

TSimScript TwoSongs() {
  TSimScript script;
  script.Playlist = {{.FileName = "a.mp3"}, {.FileName = "b.mp3"}};
  return script;
}

// The player's events in the order they reached its windows: "main 273 40045", "playlist 1024 666".
std::vector<std::string> Events(const TSimPlayer& player) {
  std::vector<std::string> events;
  for (const TSimMessage& m : player.Messages()) {
    const bool main = m.Window == player.MainWindow();
    // Messages of this kind sent to the main window are skipped, so only commands are compared.
    if (m.Message == WM_USER_MESSAGE && main) continue;  // questions, not events
    events.push_back(std::string(main ? "main " : "playlist ") + std::to_string(m.Message) + " " +
                     std::to_string(m.WordParam));
  }
  return events;
}

TEST(HostScript, CommandsReachThePlayerAndThePluginInOrder) {
  TEventLoop loop;
  TSimPlayer player(TwoSongs());
  TRecordingSide side(loop);
  TScriptRunner runner(loop, player, side, " play; pause ;wait 0.01;next;playlist; menu; update All; update Local;"
                                           "windows;config;dialog click &New;stop;close; play");
  loop.Post([&] { runner.Next(); });
  loop.Run();

  // "update All" reaches the side as "Update All", while "Local" passes unchanged. "settle"
  // appears once, after the updates, because only "menu" left something open. The close ends in
  // quit, and the "play" after it sends no message.
  EXPECT_EQ(side.calls, (std::vector<std::string>{"menu", "update Update All", "update Local", "settle", "windows",
                                                  "config", "dialog click &New", "quit"}));
  EXPECT_EQ(Events(player), (std::vector<std::string>{"main 273 40045", "main 273 40046", "main 1026 0",
                                                      "playlist 1024 666", "main 273 40047", "main 16 0"}));
  // Paused, then on to the second song, then stopped; nothing after the close.
  EXPECT_EQ(player.Script().Position, 1);
  EXPECT_EQ(player.Script().PlayState, PLAY_STATE_STOPPED);
}

TEST(HostScript, AScriptWithoutQuitQuitsAtItsEnd) {
  TEventLoop loop;
  TSimPlayer player(TwoSongs());
  TRecordingSide side(loop);
  TScriptRunner runner(loop, player, side, "play");
  loop.Post([&] { runner.Next(); });
  loop.Run();
  EXPECT_EQ(side.calls, std::vector<std::string>{"quit"});
}

TEST(HostScript, UnknownCommandsAreRefusedBeforeAnythingRuns) {
  TEventLoop loop;
  TSimPlayer player(TwoSongs());
  TRecordingSide side(loop);
  // Each script has one bad command: an unknown name, wait without a number, with a non-number or
  // with a negative one, update or dialog without an argument, and "Play", since names are
  // case-sensitive. In "play;jump 3" the valid play comes first, yet no message reaches the
  // player, so the whole script is checked before anything runs.
  for (const char* script : {"play;jump 3", "wait", "wait soon", "wait -1", "update", "dialog", "play;Play"}) {
    SCOPED_TRACE(script);
    EXPECT_THROW(TScriptRunner(loop, player, side, script), std::invalid_argument);
  }
  EXPECT_TRUE(player.Messages().empty());
}

// MenuLine joins the path with " > " and keeps ampersands and tabs as written. It appends
// "(disabled)" when the first flag is false and "(checked)" when the second is true.
TEST(HostScript, MenuLinesShowPathAndState) {
  EXPECT_EQ(MenuLine({"&Update Now", "Update All\tCtrl+Shift+A"}, true, false),
            "menu: &Update Now > Update All\tCtrl+Shift+A");
  EXPECT_EQ(MenuLine({"Disable &plug-in"}, false, true), "menu: Disable &plug-in (disabled) (checked)");
}

}  // namespace
}  // namespace sonvira
