/*
 * Keeps the current shell and the message-box owner in atomics. Shell() falls back to the system's
 * shell while none is set.
 */
#include "platform/Shell.h"

#include <atomic>

namespace sonvira {

namespace {
std::atomic<TShell*> current{nullptr};
std::atomic<WindowHandle> owner{0};
}

TShell& Shell() {
  TShell* shell = current.load();
  return shell ? *shell : SystemShell();
}

void SetShell(TShell* shell) { current.store(shell); }

void SetMessageBoxOwner(WindowHandle window) { owner.store(window); }
WindowHandle MessageBoxOwner() { return owner.load(); }

}  // namespace sonvira
