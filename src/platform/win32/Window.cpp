#include "platform/Window.h"

#include <windows.h>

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

}  // namespace sonvira
