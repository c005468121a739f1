#include <unistd.h>

#include <climits>

#include "platform/CodePage.h"
#include "platform/HostPaths.h"

namespace sonvira {

// Answered as Wine would: "Z:" and backslashes, in the 8-bit code page.
std::string SystemExecutablePath() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  std::string windows = "Z:" + std::string(path, static_cast<std::size_t>(n));
  for (char& c : windows)
    if (c == '/') c = '\\';
  return Utf8ToAnsi(windows);
}

}  // namespace sonvira
