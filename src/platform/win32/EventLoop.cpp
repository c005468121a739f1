#include "platform/EventLoop.h"

#include <windows.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "platform/win32/CodeModule.h"
#include "platform/win32/Guard.h"

namespace sonvira {

namespace {

constexpr const char* kClassName = "SonviraEventLoop";
constexpr UINT kPostedMessage = WM_APP + 1;  // wakes the window for posted callbacks
constexpr UINT kWakeMessage = WM_APP + 2;    // wakes Run() to see Quit()

std::mutex classLock;

}  // namespace

struct TEventLoop::TImpl {
  HWND window = nullptr;
  // Timers live only on the owning thread; the posted queue is shared with other threads.
  std::map<TimerId, std::shared_ptr<TScheduler::Callback>> oneShots;
  std::map<TimerId, std::shared_ptr<TScheduler::Callback>> repeating;
  TimerId next = 1;
  std::mutex postedLock;
  std::vector<TScheduler::Callback> posted;
  std::atomic<bool> quit{false};

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void FireTimer(TimerId id);
  void RunPosted();
};

LRESULT CALLBACK TEventLoop::TImpl::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* impl = reinterpret_cast<TImpl*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (impl) {
    switch (message) {
      case WM_TIMER:
        impl->FireTimer(static_cast<TimerId>(wParam));
        return 0;
      case kPostedMessage:
        impl->RunPosted();
        return 0;
      case kWakeMessage:
        return 0;
      default:
        break;
    }
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void TEventLoop::TImpl::FireTimer(TimerId id) {
  std::shared_ptr<TScheduler::Callback> callback;
  if (auto found = oneShots.find(id); found != oneShots.end()) {
    callback = std::move(found->second);
    oneShots.erase(found);
    KillTimer(window, id);
  } else if (auto again = repeating.find(id); again != repeating.end()) {
    // Shared, so that the callback may stop its own timer while it runs.
    callback = again->second;
  } else {
    return;  // a WM_TIMER already queued when the timer was stopped
  }
  Guarded("timer", *callback);
}

void TEventLoop::TImpl::RunPosted() {
  std::vector<TScheduler::Callback> batch;
  {
    std::lock_guard lock(postedLock);
    batch.swap(posted);
  }
  // One failing callback must not drop the others of its batch.
  for (auto& callback : batch) Guarded("posted call", callback);
}

TEventLoop::TEventLoop() : impl_(std::make_unique<TImpl>()) {
  const HINSTANCE module = CodeModule();
  std::lock_guard lock(classLock);
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = TImpl::WindowProc;
  windowClass.hInstance = module;
  windowClass.lpszClassName = kClassName;
  RegisterClassExA(&windowClass);  // fails harmlessly when another loop registered it
  // A message-only window: never shown, never enumerated, no broadcasts.
  impl_->window =
      CreateWindowExA(0, kClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, module, impl_.get());
  // Without its window the loop could neither time nor post anything.
  if (!impl_->window) throw std::runtime_error("cannot create the event loop's window");
}

TEventLoop::~TEventLoop() {
  if (!impl_->window) return;
  for (const auto& timer : impl_->oneShots) KillTimer(impl_->window, timer.first);
  for (const auto& timer : impl_->repeating) KillTimer(impl_->window, timer.first);
  DestroyWindow(impl_->window);
  // The class must not outlive the plug-in's code; fails while another loop exists.
  std::lock_guard lock(classLock);
  UnregisterClassA(kClassName, CodeModule());
}

TimerId TEventLoop::StartTimer(std::chrono::milliseconds interval, bool repeat, Callback callback) {
  TimerId id = impl_->next++;
  if (id == 0) id = impl_->next++;
  const auto count = interval.count();
  const UINT elapse = count < USER_TIMER_MINIMUM   ? USER_TIMER_MINIMUM
                      : count > USER_TIMER_MAXIMUM ? USER_TIMER_MAXIMUM
                                                   : static_cast<UINT>(count);
  if (!SetTimer(impl_->window, id, elapse, nullptr)) return 0;
  auto shared = std::make_shared<Callback>(std::move(callback));
  (repeat ? impl_->repeating : impl_->oneShots)[id] = std::move(shared);
  return id;
}

void TEventLoop::StopTimer(TimerId id) {
  if (impl_->oneShots.erase(id) + impl_->repeating.erase(id) > 0) KillTimer(impl_->window, id);
}

void TEventLoop::Post(Callback callback) {
  bool wake;
  {
    std::lock_guard lock(impl_->postedLock);
    // One message per batch keeps the thread's message queue from filling up.
    wake = impl_->posted.empty();
    impl_->posted.push_back(std::move(callback));
  }
  if (wake) PostMessageA(impl_->window, kPostedMessage, 0, 0);
}

void TEventLoop::Run() {
  MSG message;
  while (!impl_->quit.load()) {
    const BOOL got = GetMessageA(&message, nullptr, 0, 0);
    if (got == 0) {
      // WM_QUIT belongs to an outer loop of this thread: hand it back.
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (got == -1) break;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  impl_->quit.store(false);
}

void TEventLoop::Quit() {
  impl_->quit.store(true);
  PostMessageA(impl_->window, kWakeMessage, 0, 0);
}

}  // namespace sonvira
