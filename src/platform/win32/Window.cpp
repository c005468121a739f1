#include "platform/Window.h"

#include <windows.h>

#include <map>
#include <mutex>

#include "platform/win32/CodeModule.h"

namespace sonvira {

namespace {

// What a handler window keeps in its window data. A handler may destroy its own window;
// the data then lives until the outermost call into the handler returns.
struct THandlerData {
  WindowHandler handler;
  int depth = 0;
  bool destroyed = false;
};

// Registering a class and creating a window of it must not interleave with unregistering
// the class when another thread destroys its last window.
std::mutex classLock;

LRESULT CALLBACK HandlerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* data = reinterpret_cast<THandlerData*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  // Messages of the creation, before the handler is attached, and of the final teardown.
  if (!data) return DefWindowProcA(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    if (data->depth == 0) {
      delete data;
    } else {
      data->destroyed = true;
    }
    return DefWindowProcA(window, message, wParam, lParam);
  }
  ++data->depth;
  const LResult result = data->handler(reinterpret_cast<WindowHandle>(window), message, wParam, lParam);
  if (--data->depth == 0 && data->destroyed) delete data;
  return result;
}

// Subclassed windows: the hook and the window procedure it replaced.
struct TSubclass {
  WindowHandler hook;
  WNDPROC before;
};
std::mutex subclassLock;
std::map<HWND, TSubclass>& Subclasses() {
  static std::map<HWND, TSubclass> subclasses;
  return subclasses;
}

LRESULT CALLBACK SubclassWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowHandler hook;
  WNDPROC before = nullptr;
  {
    std::lock_guard lock(subclassLock);
    const auto it = Subclasses().find(window);
    if (it != Subclasses().end()) {
      hook = it->second.hook;
      before = it->second.before;
    }
  }
  // Called outside the lock: the hook sends messages of its own.
  if (hook) return hook(reinterpret_cast<WindowHandle>(window), message, wParam, lParam);
  return before ? CallWindowProcA(before, window, message, wParam, lParam)
                : DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

LResult SendWindowMessage(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
  if (window == 0) return 0;
  return SendMessageA(reinterpret_cast<HWND>(window), message, wParam, lParam);
}

WindowHandle CreateHandlerWindow(const std::string& className, WindowHandler handler) {
  const HINSTANCE module = CodeModule();
  std::lock_guard lock(classLock);
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = HandlerWindowProc;
  windowClass.hInstance = module;
  windowClass.lpszClassName = className.c_str();
  // Fails harmlessly when another handler window registered the class already.
  RegisterClassExA(&windowClass);
  const HWND window = CreateWindowExA(0, className.c_str(), className.c_str(), WS_OVERLAPPED, 0, 0, 0, 0,
                                      nullptr, nullptr, module, nullptr);
  if (!window) return 0;
  SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new THandlerData{std::move(handler)}));
  return reinterpret_cast<WindowHandle>(window);
}

void DestroyHandlerWindow(WindowHandle window) {
  if (window == 0) return;
  const HWND handle = reinterpret_cast<HWND>(window);
  char className[256] = {};
  const bool named = GetClassNameA(handle, className, sizeof className) > 0;
  // Outside the lock: the handler sees the teardown and may create or destroy windows itself.
  DestroyWindow(handle);
  if (!named) return;
  // A class outliving its last window would point into an unloaded plug-in; while other
  // windows of the class exist this fails and the class stays.
  std::lock_guard lock(classLock);
  UnregisterClassA(className, CodeModule());
}

WindowHandle FindWindowByClass(const std::string& className) {
  return reinterpret_cast<WindowHandle>(FindWindowA(className.c_str(), nullptr));
}

WindowHandler SubclassWindow(WindowHandle window, WindowHandler hook) {
  const HWND handle = reinterpret_cast<HWND>(window);
  if (window == 0 || !IsWindow(handle)) return [](WindowHandle, unsigned, WParam, LParam) -> LResult { return 0; };
  std::lock_guard lock(subclassLock);
  // The hook is in the table before the window's messages can reach it.
  TSubclass& subclass = Subclasses()[handle];
  subclass.hook = std::move(hook);
  subclass.before = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassWindowProc)));
  const WNDPROC before = subclass.before;
  return [before](WindowHandle target, unsigned message, WParam wParam, LParam lParam) -> LResult {
    return CallWindowProcA(before, reinterpret_cast<HWND>(target), message, wParam, lParam);
  };
}

void RestoreWindowProcedure(WindowHandle window) {
  const HWND handle = reinterpret_cast<HWND>(window);
  std::lock_guard lock(subclassLock);
  const auto it = Subclasses().find(handle);
  if (it == Subclasses().end()) return;
  if (IsWindow(handle)) SetWindowLongPtrA(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.before));
  Subclasses().erase(it);
}

}  // namespace sonvira
