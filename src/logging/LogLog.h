#pragma once
// The logging library's own diagnostics, silent unless switched on.
#include <atomic>
#include <string>

namespace sonvira {

class TLogLog {
 public:
  // Writes "DEBUG: " + message to the standard error stream, only with debug on and quiet off.
  static void InternalDebug(const std::string& message);

  static bool DebugEnabled() { return debugEnabled_; }
  static void SetDebugEnabled(bool enabled) { debugEnabled_ = enabled; }
  static bool Quiet() { return quiet_; }
  static void SetQuiet(bool quiet) { quiet_ = quiet; }

 private:
  static inline std::atomic<bool> debugEnabled_ = false;
  static inline std::atomic<bool> quiet_ = false;
};

}  // namespace sonvira
