// Exceptions thrown in code the player's thread calls for us end at that border: reported, and
// everything else goes on.
#include <gtest/gtest.h>
#include <windows.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/EventLoop.h"
#include "platform/Window.h"
#include "platform/win32/Guard.h"

namespace sonvira {
namespace {

using namespace std::chrono_literals;

// Each guard report lands here as "where: what", in arrival order, so a test can compare the whole
// sequence at once.
std::vector<std::string> reports;
void Record(const std::string& where, const std::string& what) { reports.push_back(where + ": " + what); }

// SetUp empties the list and installs Record before every test; TearDown sets the reporter back to
// null, so a guard firing outside these tests writes nothing into reports.
class Win32Guard : public ::testing::Test {
 protected:
  void SetUp() override {
    reports.clear();
    SetGuardReporter(&Record);
  }
  void TearDown() override { SetGuardReporter(nullptr); }
};

TEST_F(Win32Guard, TimersAndPostedCallsGoOnAfterOneThrows) {
  TEventLoop loop;
  int ticks = 0, after = 0;
  // The repeating timer throws on its first two ticks and quits the loop on the third, so ticks
  // reaches 3 only if the loop keeps the timer after each throw.
  const TimerId timer = loop.StartTimer(10ms, true, [&] {
    if (++ticks < 3) throw std::runtime_error("tick");
    loop.Quit();
  });
  // One batch: the second call still runs.
  loop.Post([] { throw 7; });
  // The expected list puts the posted call's report ahead of both timer reports.
  loop.Post([&] { ++after; });
  loop.Run();
  loop.StopTimer(timer);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(after, 1);
  // The thrown int is no std::exception and is reported as "unknown exception"; a
  // std::runtime_error is reported by its message.
  EXPECT_EQ(reports, (std::vector<std::string>{"posted call: unknown exception", "timer: tick", "timer: tick"}));
}

TEST_F(Win32Guard, WindowProceduresAnswerZeroWhenTheirHandlerThrows) {
  const WindowHandle window = CreateHandlerWindow("SonviraGuardTest", [](WindowHandle, unsigned message, WParam,
                                                                         LParam) -> LResult {
    if (message == WM_USER) throw std::runtime_error("handler");
    return 5;
  });
  // The handler throws only on WM_USER, which the guard answers with 0; WM_USER + 1 still gets 5,
  // so the window stays usable after the throw.
  EXPECT_EQ(SendWindowMessage(window, WM_USER, 0, 0), 0);
  EXPECT_EQ(SendWindowMessage(window, WM_USER + 1, 0, 0), 5);
  // This hook throws on every message, so each one is answered with 0 until the original procedure
  // is restored and 5 comes back.
  SubclassWindow(window, [](WindowHandle, unsigned, WParam, LParam) -> LResult { throw std::runtime_error("hook"); });
  EXPECT_EQ(SendWindowMessage(window, WM_USER + 1, 0, 0), 0);
  EXPECT_TRUE(RestoreWindowProcedure(window));
  EXPECT_EQ(SendWindowMessage(window, WM_USER + 1, 0, 0), 5);
  DestroyHandlerWindow(window);
  EXPECT_EQ(reports, (std::vector<std::string>{"window procedure: handler", "window hook: hook"}));
}

}  // namespace
}  // namespace sonvira
