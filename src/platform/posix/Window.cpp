// Windows as an in-process table: a message is a direct call of the window's handler on the
// sending thread, as SendMessage is within one thread on Windows.
#include "platform/Window.h"

#include <map>
#include <mutex>

namespace sonvira {

namespace {

struct TWindow {
  std::string className;
  WindowHandler handler;
  WindowHandler before;  // the handler a subclass replaced
};

std::mutex tableLock;
std::map<WindowHandle, TWindow>& Table() {
  static std::map<WindowHandle, TWindow> table;
  return table;
}
WindowHandle nextHandle = 0x10010;

}  // namespace

LResult SendWindowMessage(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
  WindowHandler handler;
  {
    std::lock_guard lock(tableLock);
    const auto it = Table().find(window);
    if (it == Table().end()) return 0;
    handler = it->second.handler;
  }
  // Called outside the lock: handlers send messages of their own.
  return handler ? handler(window, message, wParam, lParam) : 0;
}

WindowHandle CreateHandlerWindow(const std::string& className, WindowHandler handler) {
  std::lock_guard lock(tableLock);
  const WindowHandle window = nextHandle;
  nextHandle += 0x10;
  Table()[window] = TWindow{className, std::move(handler), nullptr};
  return window;
}

void DestroyHandlerWindow(WindowHandle window) {
  std::lock_guard lock(tableLock);
  Table().erase(window);
}

WindowHandle FindWindowByClass(const std::string& className) {
  std::lock_guard lock(tableLock);
  for (const auto& [window, entry] : Table())
    if (entry.className == className) return window;
  return 0;
}

WindowHandler SubclassWindow(WindowHandle window, WindowHandler hook) {
  std::lock_guard lock(tableLock);
  const auto it = Table().find(window);
  if (it == Table().end()) return [](WindowHandle, unsigned, WParam, LParam) -> LResult { return 0; };
  it->second.before = it->second.handler;
  it->second.handler = std::move(hook);
  return it->second.before;
}

bool RestoreWindowProcedure(WindowHandle window) {
  std::lock_guard lock(tableLock);
  const auto it = Table().find(window);
  if (it == Table().end() || !it->second.before) return true;
  it->second.handler = std::move(it->second.before);
  it->second.before = nullptr;
  return true;
}

}  // namespace sonvira
