// Handler windows as real windows: found by class, reached by SendMessage from any thread.
#include <gtest/gtest.h>
#include <windows.h>

#include <thread>
#include <vector>

#include "platform/EventLoop.h"
#include "platform/Window.h"

namespace sonvira {
namespace {

// Every test here registers its windows under this class and checks at its end that none is left,
// so each test must destroy all windows it creates.
constexpr char kClass[] = "SonviraTestWindow";

// One message as the handler received it, together with the thread it ran on, so a test can check
// both the arguments and which thread answered.
struct TCall {
  WindowHandle window;
  unsigned message;
  WParam wParam;
  LParam lParam;
  DWORD thread;
};

TEST(Win32Window, FoundByClassAndAnsweringSentMessages) {
  std::vector<TCall> calls;
  const WindowHandle window = CreateHandlerWindow(kClass, [&](WindowHandle w, unsigned m, WParam wp, LParam lp) {
    // Messages below WM_USER, such as those Windows sends while it creates the window, are
    // answered 0 and not recorded, so calls holds only the test's own messages.
    if (m < WM_USER) return LResult{0};
    calls.push_back({w, m, wp, lp, GetCurrentThreadId()});
    // The answer is wParam plus lParam, which shows that both arguments arrived: 40045 + (-5)
    // gives 40040.
    return static_cast<LResult>(wp + lp);
  });
  ASSERT_NE(window, 0u);
  EXPECT_EQ(FindWindowByClass(kClass), window);
  EXPECT_FALSE(IsWindowVisible(reinterpret_cast<HWND>(window)));
  EXPECT_EQ(GetParent(reinterpret_cast<HWND>(window)), nullptr);

  EXPECT_EQ(SendWindowMessage(window, WM_USER + 2, 40045, -5), 40040);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].window, window);
  EXPECT_EQ(calls[0].message, WM_USER + 2u);
  EXPECT_EQ(calls[0].wParam, 40045u);
  EXPECT_EQ(calls[0].lParam, -5);

  // From another thread the handler still runs on the window's own thread, while it waits
  // for messages.
  TEventLoop loop;
  LResult answer = 0;
  // The send blocks the sender until this thread, waiting inside loop.Run, takes the message; the
  // handler runs there, and only then does the sender quit the loop.
  std::thread sender([&] {
    answer = SendWindowMessage(FindWindowByClass(kClass), WM_USER + 3, 1, 2);
    loop.Quit();
  });
  loop.Run();
  sender.join();
  EXPECT_EQ(answer, 3);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].thread, GetCurrentThreadId());

  DestroyHandlerWindow(window);
  EXPECT_EQ(FindWindowByClass(kClass), 0u);
  // A destroyed window no longer answers: sending to it returns 0, and the unchanged count shows
  // the handler was not called.
  EXPECT_EQ(SendWindowMessage(window, WM_USER + 2, 1, 1), 0);
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(SendWindowMessage(0, WM_USER + 2, 1, 1), 0);
  EXPECT_EQ(FindWindowByClass("SonviraNoSuchClass"), 0u);
}

TEST(Win32Window, ClassOutlivesAWindowWhileOthersUseIt) {
  int firstCalls = 0, secondCalls = 0;
  const WindowHandle first = CreateHandlerWindow(kClass, [&](WindowHandle, unsigned m, WParam, LParam) {
    firstCalls += m == WM_USER;
    return LResult{1};
  });
  const WindowHandle second = CreateHandlerWindow(kClass, [&](WindowHandle, unsigned m, WParam, LParam) {
    secondCalls += m == WM_USER;
    return LResult{2};
  });
  ASSERT_NE(first, 0u);
  ASSERT_NE(second, 0u);
  // Destroying one window must leave the class registered while another window still uses it.
  DestroyHandlerWindow(first);
  EXPECT_EQ(FindWindowByClass(kClass), second);
  EXPECT_EQ(SendWindowMessage(second, WM_USER, 0, 0), 2);
  // The class is still there for a new window after the first one went.
  const WindowHandle third = CreateHandlerWindow(kClass, [](WindowHandle, unsigned, WParam, LParam) {
    return LResult{3};
  });
  ASSERT_NE(third, 0u);
  EXPECT_EQ(SendWindowMessage(third, WM_USER, 0, 0), 3);
  DestroyHandlerWindow(second);
  DestroyHandlerWindow(third);
  // firstCalls counts only WM_USER, so 0 shows that the message sent to second never reached
  // first's handler.
  EXPECT_EQ(firstCalls, 0);
  EXPECT_EQ(secondCalls, 1);
  EXPECT_EQ(FindWindowByClass(kClass), 0u);
}

TEST(Win32Window, HandlerMayDestroyItsOwnWindow) {
  int calls = 0;
  WindowHandle window = 0;
  window = CreateHandlerWindow(kClass, [&](WindowHandle self, unsigned m, WParam, LParam) {
    if (m != WM_CLOSE_MESSAGE) return LResult{0};
    ++calls;
    // The handler destroys its own window in the middle of the send, and its answer of 7 still
    // reaches the caller.
    DestroyHandlerWindow(self);
    return LResult{7};
  });
  ASSERT_NE(window, 0u);
  EXPECT_EQ(SendWindowMessage(window, WM_CLOSE_MESSAGE, 0, 0), 7);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(window)));
}

}  // namespace
}  // namespace sonvira
