#include "platform/Window.h"

#include <windows.h>

#include <map>
#include <mutex>

#include "platform/win32/CodeModule.h"
#include "platform/win32/Guard.h"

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
  const LResult result = Guarded("window procedure", LResult{0}, [&] {
    return data->handler(reinterpret_cast<WindowHandle>(window), message, wParam, lParam);
  });
  if (--data->depth == 0 && data->destroyed) delete data;
  return result;
}

// Subclassed windows: the hook and the window procedure it replaced. An entry whose hook is
// empty passes every message on unchanged: it stays when another subclass sits on top of ours.
struct TSubclass {
  WindowHandler hook;
  WNDPROC before;
};
std::mutex subclassLock;
// Never destroyed: a pass-through may still be called while the process ends.
std::map<HWND, TSubclass>& Subclasses() {
  static auto* subclasses = new std::map<HWND, TSubclass>;
  return *subclasses;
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
  const LRESULT result =
      hook ? Guarded("window hook", LResult{0},
                     [&] { return hook(reinterpret_cast<WindowHandle>(window), message, wParam, lParam); })
      : before ? CallWindowProcA(before, window, message, wParam, lParam)
               : DefWindowProcA(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    // The window's last message: its handle may soon name another window.
    std::lock_guard lock(subclassLock);
    Subclasses().erase(window);
  }
  return result;
}

// The pass-through left in another subclass's chain is called for as long as the window lives:
// our code must stay loaded even when the player frees the library.
void KeepCodeLoaded() {
  HMODULE module = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                     reinterpret_cast<LPCSTR>(&SubclassWindowProc), &module);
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
  // Another player running beside ours has windows of the same classes: ours, in this process,
  // come first.
  const HWND first = FindWindowExA(nullptr, nullptr, className.c_str(), nullptr);
  for (HWND window = first; window; window = FindWindowExA(nullptr, window, className.c_str(), nullptr)) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId()) return reinterpret_cast<WindowHandle>(window);
  }
  return reinterpret_cast<WindowHandle>(first);
}

WindowHandler SubclassWindow(WindowHandle window, WindowHandler hook) {
  const HWND handle = reinterpret_cast<HWND>(window);
  if (window == 0 || !IsWindow(handle)) return [](WindowHandle, unsigned, WParam, LParam) -> LResult { return 0; };
  std::lock_guard lock(subclassLock);
  // The hook is in the table before the window's messages can reach it.
  const auto [it, isNew] = Subclasses().try_emplace(handle);
  TSubclass& subclass = it->second;
  subclass.hook = std::move(hook);
  // Our pass-through is still in the window's chain: it takes the hook again. Putting our
  // procedure in a second time would make the chain call itself.
  if (isNew)
    subclass.before = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassWindowProc)));
  const WNDPROC before = subclass.before;
  return [before](WindowHandle target, unsigned message, WParam wParam, LParam lParam) -> LResult {
    return CallWindowProcA(before, reinterpret_cast<HWND>(target), message, wParam, lParam);
  };
}

bool RestoreWindowProcedure(WindowHandle window) {
  const HWND handle = reinterpret_cast<HWND>(window);
  std::lock_guard lock(subclassLock);
  const auto it = Subclasses().find(handle);
  if (it == Subclasses().end()) return true;
  if (!IsWindow(handle)) {
    Subclasses().erase(it);
    return true;
  }
  const auto current = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(handle, GWLP_WNDPROC));
  if (current != SubclassWindowProc) {
    // Another subclass came after ours and calls ours as its "before": putting the old
    // procedure back would tear that subclass out of the chain.
    it->second.hook = nullptr;
    KeepCodeLoaded();
    return false;
  }
  SetWindowLongPtrA(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.before));
  Subclasses().erase(it);
  return true;
}

}  // namespace sonvira
