#include "platform/HostPaths.h"

#include <windows.h>

#include <string>

namespace sonvira {

std::string SystemExecutablePath() {
  // The buffer grows until the path fits: a filled buffer may hold a cut-off path.
  std::string path(MAX_PATH, '\0');
  for (;;) {
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace sonvira
