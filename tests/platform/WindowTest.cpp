/*
 * Tests handler windows. A window created with a callback answers messages sent to it
 * synchronously and can be found by its class name. Once destroyed it is no longer found, and
 * sends to it or to handle 0 return 0.
 */
#include <gtest/gtest.h>

#include "platform/Window.h"

namespace sonvira {
namespace {

TEST(Window, HandlerWindowsAnswerMessagesAndCanBeFound) {
  std::vector<unsigned> seen;
  const WindowHandle window = CreateHandlerWindow("Sonvira Test Window", [&](WindowHandle self, unsigned message,
                                                                             WParam wParam, LParam lParam) {
    seen.push_back(message);
    // A handler may send to its own window, as the player does.
    if (message == WM_USER_MESSAGE + 1) return SendWindowMessage(self, WM_USER_MESSAGE, wParam * 2, lParam);
    return static_cast<LResult>(wParam) + lParam;
  });
  ASSERT_NE(window, 0u);
  EXPECT_EQ(FindWindowByClass("Sonvira Test Window"), window);
  EXPECT_EQ(SendWindowMessage(window, WM_USER_MESSAGE, 40, 2), 42);
  // WM_USER_MESSAGE + 1 doubles 20 to 40 and re-sends to the same window, which answers 40 + 2;
  // the nested call is why at least three messages are seen.
  EXPECT_EQ(SendWindowMessage(window, WM_USER_MESSAGE + 1, 20, 2), 42);
  EXPECT_GE(seen.size(), 3u);

  DestroyHandlerWindow(window);
  EXPECT_EQ(FindWindowByClass("Sonvira Test Window"), 0u);
  EXPECT_EQ(SendWindowMessage(window, WM_USER_MESSAGE, 1, 1), 0);
  EXPECT_EQ(SendWindowMessage(0, WM_USER_MESSAGE, 1, 1), 0);
}

}  // namespace
}  // namespace sonvira
