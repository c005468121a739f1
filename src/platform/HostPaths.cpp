/*
 * Answers the host executable's path, letting a path set by OverrideHostExecutablePath take
 * precedence over the platform's own answer. A mutex guards the override, so any thread may read
 * or set it.
 */
#include "platform/HostPaths.h"

#include <mutex>

namespace sonvira {

namespace {
std::mutex overrideLock;
std::string overridePath;
}  // namespace

std::string HostExecutablePath() {
  {
    std::lock_guard lock(overrideLock);
    if (!overridePath.empty()) return overridePath;
  }
  return SystemExecutablePath();
}

std::string HostFolder() {
  const std::string path = HostExecutablePath();
  const auto slash = path.find_last_of('\\');
  // Keeps the trailing backslash, so "Z:\a\b.exe" gives "Z:\a\". A path without any backslash
  // gives an empty folder.
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void OverrideHostExecutablePath(const std::string& path) {
  std::lock_guard lock(overrideLock);
  overridePath = path;
}

}  // namespace sonvira
