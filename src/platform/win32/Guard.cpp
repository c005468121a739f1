#include "platform/win32/Guard.h"

#include <windows.h>

#include <atomic>

namespace sonvira {

namespace {
std::atomic<TGuardReporter> reporter{nullptr};
}

void SetGuardReporter(TGuardReporter newReporter) { reporter.store(newReporter); }

void ReportGuarded(const char* where, const char* what) noexcept {
  try {
    if (const TGuardReporter report = reporter.load()) {
      report(where, what);
      return;
    }
    OutputDebugStringA((std::string("Sonvira: ") + where + ": " + what + "\n").c_str());
  } catch (...) {
    // Out of memory while reporting: nothing more to be done that would not throw again.
  }
}

}  // namespace sonvira
