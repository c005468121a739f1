#include "platform/Shell.h"

#include <atomic>

namespace sonvira {

namespace {
std::atomic<TShell*> current{nullptr};
}

TShell& Shell() {
  TShell* shell = current.load();
  return shell ? *shell : SystemShell();
}

void SetShell(TShell* shell) { current.store(shell); }

}  // namespace sonvira
