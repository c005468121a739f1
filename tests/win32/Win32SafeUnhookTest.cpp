// Giving the player's windows their procedures back when another plug-in subclassed them after
// us: its subclass is never torn out, ours passes messages on until it can leave.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/Window.h"

namespace sonvira {
namespace {

constexpr UINT kProbe = WM_USER + 5;

// Another plug-in's subclass, done the usual way: its procedure on top, the old one called after.
class TOtherPlugin {
 public:
  void Install(HWND window) {
    before_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
  }
  // Puts back the procedure it found.
  void Remove(HWND window) { SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(before_)); }
  static int calls;

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kProbe) ++calls;
    return CallWindowProcA(before_, window, message, wParam, lParam);
  }
  static WNDPROC before_;
};
int TOtherPlugin::calls = 0;
WNDPROC TOtherPlugin::before_ = nullptr;

WNDPROC ProcedureOf(HWND window) { return reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC)); }

class Win32SafeUnhook : public ::testing::Test {
 protected:
  void SetUp() override {
    TOtherPlugin::calls = 0;
    player_ = CreateHandlerWindow("SonviraUnhookPlayer", [this](WindowHandle, unsigned message, WParam, LParam) {
      if (message == kProbe) ++playerCalls_;
      return LResult{42};
    });
    window_ = reinterpret_cast<HWND>(player_);
    own_ = ProcedureOf(window_);
  }
  void TearDown() override { DestroyHandlerWindow(player_); }

  // Our hook: counts and passes on, as the plug-in's hooks do.
  void Hook() {
    passOn_ = SubclassWindow(player_, [this](WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
      if (message == kProbe) ++hookCalls_;
      return passOn_(window, message, wParam, lParam);
    });
  }
  LRESULT Probe() { return SendMessageA(window_, kProbe, 0, 0); }

  WindowHandle player_ = 0;
  HWND window_ = nullptr;
  WNDPROC own_ = nullptr;
  int playerCalls_ = 0, hookCalls_ = 0;
  WindowHandler passOn_;
  TOtherPlugin other_;
};

TEST_F(Win32SafeUnhook, AloneOnTheWindowItsProcedureComesBack) {
  Hook();
  EXPECT_NE(ProcedureOf(window_), own_);
  EXPECT_EQ(Probe(), 42);
  EXPECT_EQ(hookCalls_, 1);
  EXPECT_TRUE(RestoreWindowProcedure(player_));
  EXPECT_EQ(ProcedureOf(window_), own_);
  EXPECT_EQ(Probe(), 42);
  EXPECT_EQ(hookCalls_, 1);
  EXPECT_EQ(playerCalls_, 2);
}

TEST_F(Win32SafeUnhook, AnotherSubclassThatCameAndWentMeanwhileChangesNothing) {
  Hook();
  other_.Install(window_);
  other_.Remove(window_);
  EXPECT_TRUE(RestoreWindowProcedure(player_));
  EXPECT_EQ(ProcedureOf(window_), own_);
}

TEST_F(Win32SafeUnhook, AnotherSubclassOnTopKeepsWorkingAndOursOnlyPassesOn) {
  Hook();
  other_.Install(window_);
  const WNDPROC others = ProcedureOf(window_);
  EXPECT_FALSE(RestoreWindowProcedure(player_));
  EXPECT_EQ(ProcedureOf(window_), others);
  EXPECT_EQ(Probe(), 42);
  EXPECT_EQ(TOtherPlugin::calls, 1);
  EXPECT_EQ(playerCalls_, 1);
  EXPECT_EQ(hookCalls_, 0);

  // The other plug-in leaves first: our pass-through is on top and still passes on.
  other_.Remove(window_);
  EXPECT_EQ(Probe(), 42);
  EXPECT_EQ(playerCalls_, 2);

  // A later start of ours takes the pass-through back instead of adding itself again (which
  // would make the chain call itself); now alone on top, it leaves for good.
  Hook();
  EXPECT_EQ(Probe(), 42);
  EXPECT_EQ(hookCalls_, 1);
  EXPECT_EQ(playerCalls_, 3);
  EXPECT_TRUE(RestoreWindowProcedure(player_));
  EXPECT_EQ(ProcedureOf(window_), own_);
}

TEST_F(Win32SafeUnhook, HookedAgainBelowAnotherSubclassEachMessageReachesUsOnce) {
  Hook();
  other_.Install(window_);
  EXPECT_FALSE(RestoreWindowProcedure(player_));
  Hook();
  EXPECT_EQ(Probe(), 42);
  EXPECT_EQ(TOtherPlugin::calls, 1);
  EXPECT_EQ(hookCalls_, 1);
  EXPECT_EQ(playerCalls_, 1);
  EXPECT_FALSE(RestoreWindowProcedure(player_));
  other_.Remove(window_);
  EXPECT_TRUE(RestoreWindowProcedure(player_));
  EXPECT_EQ(ProcedureOf(window_), own_);
}

}  // namespace
}  // namespace sonvira
