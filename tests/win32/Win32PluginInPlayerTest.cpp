// The real gen_Sonvira.dll loaded as the player loads it, on the simulated player's real windows:
// which of the player's messages start the plug-in's check, closing the main window, and the
// window procedures and windows the plug-in leaves behind at quit. A check shows itself by the
// play state question (WM_USER, 104) it asks the main window.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "host/win32/PluginLibrary.h"
#include "player/WinampMessages.h"
#include "simplayer/SimPlayer.h"
#include "support/TempFolder.h"

namespace sonvira {
namespace {

using namespace std::chrono_literals;

// The build puts the plug-in in src/ beside the tests/ folder of this program.
std::string PluginPath() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path);
  folder.erase(folder.find_last_of('\\'));
  folder.erase(folder.find_last_of('\\') + 1);
  return folder + "src\\gen_Sonvira.dll";
}

WNDPROC Procedure(WindowHandle window) {
  return reinterpret_cast<WNDPROC>(GetWindowLongPtrA(reinterpret_cast<HWND>(window), GWLP_WNDPROC));
}

// Dispatches this thread's messages for `time`, or until `done` says so.
template <typename Done>
bool PumpUntil(std::chrono::milliseconds time, Done done) {
  const auto end = std::chrono::steady_clock::now() + time;
  while (std::chrono::steady_clock::now() < end) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    if (done()) return true;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return done();
}

class Win32PluginInPlayer : public ::testing::Test {
 protected:
  // This program is not called winamp.exe: the plug-in reads its options from the current folder.
  void SetUp() override {
    GetCurrentDirectoryA(MAX_PATH, before_);
    std::ofstream(folder_.Path() / "sonvira.xml", std::ios::binary)
        << "<?xml version=\"1.0\"?>\n<!DOCTYPE Sonvira PUBLIC \"-//Sonvira//DTD Config 2.0//EN\" \"sonvira.dtd\">\n"
           "<Sonvira><Connections/><Options><errors>true</errors><icon>false</icon><dialog>false</dialog>"
           "<enabled>true</enabled><updatetime>1</updatetime><image>small</image><amazon_id/><proxy><address/>"
           "<username/><password/><port/></proxy></Options></Sonvira>\n";
    SetCurrentDirectoryA(folder_.Path().string().c_str());
    TSimScript script;
    script.Playlist = {{.FileName = "C:\\music\\a.mp3", .Title = "Alpha"}, {.FileName = "C:\\music\\b.mp3", .Title = "Bravo"}};
    script.PlayState = PLAY_STATE_PLAYING;
    player_ = std::make_unique<TSimPlayer>(script);
    mainProcedure_ = Procedure(player_->MainWindow());
    playlistProcedure_ = Procedure(player_->PlaylistWindow());
    plugin_ = std::make_unique<TPluginLibrary>(PluginPath());
  }
  void TearDown() override {
    if (!quit_) plugin_->Quit();
    plugin_.reset();
    player_.reset();
    SetCurrentDirectoryA(before_);
  }

  void Init() {
    ASSERT_EQ(plugin_->Init(reinterpret_cast<HWND>(player_->MainWindow())), 0);
    player_->ClearMessages();
  }
  void Quit() {
    plugin_->Quit();
    quit_ = true;
  }
  // Whether a check asked the player's state within `time`.
  bool Checked(std::chrono::milliseconds time) {
    return PumpUntil(time, [this] {
      for (const TSimMessage& m : player_->Messages())
        if (m.Window == player_->MainWindow() && m.Message == WM_USER_MESSAGE && m.LongParam == IPC_ISPLAYING)
          return true;
      return false;
    });
  }

  test::TTempFolder folder_;
  char before_[MAX_PATH] = {};
  std::unique_ptr<TSimPlayer> player_;
  std::unique_ptr<TPluginLibrary> plugin_;
  WNDPROC mainProcedure_ = nullptr;
  WNDPROC playlistProcedure_ = nullptr;
  bool quit_ = false;
};

TEST_F(Win32PluginInPlayer, HooksBothWindowsAndGivesThemBackAtQuit) {
  EXPECT_EQ(plugin_->AskExport(), plugin_->Record());
  Init();
  // The plug-in found the main window through the record and the playlist editor by its class.
  EXPECT_NE(Procedure(player_->MainWindow()), mainProcedure_);
  EXPECT_NE(Procedure(player_->PlaylistWindow()), playlistProcedure_);
  EXPECT_EQ(plugin_->AskExport(), plugin_->Record());

  Quit();
  EXPECT_EQ(Procedure(player_->MainWindow()), mainProcedure_);
  EXPECT_EQ(Procedure(player_->PlaylistWindow()), playlistProcedure_);
  EXPECT_TRUE(plugin_->Windows().empty()) << "windows of the plug-in left after quit";
  player_->PressButton(WINAMP_PLAY);
  EXPECT_FALSE(Checked(1500ms)) << "a check after quit";
}

TEST_F(Win32PluginInPlayer, OnlyThePlayersOwnEventsStartACheck) {
  struct Case {
    const char* name;
    bool onPlaylist;
    unsigned message;
    WParam wParam;
    bool checks;
  };
  const Case cases[] = {
      {"Play", false, WM_COMMAND_MESSAGE, WINAMP_PLAY, true},
      {"Play with a high word", false, WM_COMMAND_MESSAGE, 0x10000u | WINAMP_PLAY, false},
      {"Stop", false, WM_COMMAND_MESSAGE, WINAMP_STOP, true},
      {"Next", false, WM_COMMAND_MESSAGE, WINAMP_NEXT, false},
      {"end of file", false, WM_WINAMP_END_OF_FILE, 0, true},
      {"playlist changed", true, WM_USER_MESSAGE, PLAYLIST_CHANGED_WPARAM, true},
      {"another playlist message", true, WM_USER_MESSAGE, 667, false},
  };
  Init();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player_->Script().PlayState = PLAY_STATE_PLAYING;
    player_->ClearMessages();
    SendWindowMessage(c.onPlaylist ? player_->PlaylistWindow() : player_->MainWindow(), c.message, c.wParam, 0);
    // A check comes one second (the options' delay) after the event.
    EXPECT_EQ(Checked(c.checks ? 4000ms : 1600ms), c.checks);
  }
}

TEST_F(Win32PluginInPlayer, ClosingTheMainWindowStopsThePlayerFirst) {
  Init();
  player_->Close();
  std::size_t stop = 0, close = 0;
  const auto& messages = player_->Messages();
  for (std::size_t i = 0; i < messages.size(); ++i) {
    if (messages[i].Window != player_->MainWindow()) continue;
    if (messages[i].Message == WM_COMMAND_MESSAGE && messages[i].WordParam == WINAMP_STOP && stop == 0) stop = i + 1;
    if (messages[i].Message == WM_CLOSE_MESSAGE && close == 0) close = i + 1;
  }
  ASSERT_NE(stop, 0u) << "no Stop";
  ASSERT_NE(close, 0u);
  EXPECT_LT(stop, close) << "Stop reached the player after the close";
  EXPECT_EQ(player_->Script().PlayState, PLAY_STATE_STOPPED);
  // The Stop passed through the plug-in's hook and started its check.
  EXPECT_TRUE(Checked(4000ms));
}

}  // namespace
}  // namespace sonvira
