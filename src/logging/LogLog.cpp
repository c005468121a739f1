#include "logging/LogLog.h"

#include <cstdio>

namespace sonvira {

void TLogLog::InternalDebug(const std::string& message) {
  if (!debugEnabled_ || quiet_) return;
  const std::string line = "DEBUG: " + message + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace sonvira
