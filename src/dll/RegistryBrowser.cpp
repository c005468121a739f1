/*
 * Reads the browser command registered for HTTP and pairs it with ShellExecuteA in a
 * TBrowserLauncher.
 */
#include "dll/RegistryBrowser.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>

namespace sonvira {

std::string RegisteredBrowserCommand() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, "HTTP\\shell\\open\\command", 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
  DWORD type = 0;
  DWORD size = 0;
  std::string value;
  // The first query asks only for type and byte size; another type or a zero size leaves the
  // result empty.
  if (RegQueryValueExA(key, nullptr, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
      (type == REG_SZ || type == REG_EXPAND_SZ) && size > 0) {
    value.resize(size);
    if (RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &size) != ERROR_SUCCESS)
      value.clear();
    // The stored text need not end with its zero, and may be followed by several.
    value.resize(std::min<std::size_t>(size, value.size()));
    // Cut at the first zero: stored bytes "a.exe\0\0" give "a.exe".
    value.resize(value.find('\0') == std::string::npos ? value.size() : value.find('\0'));
  }
  RegCloseKey(key);
  if (type == REG_EXPAND_SZ && !value.empty()) {
    // "%ProgramFiles%\..." names the folder it stands for.
    std::string expanded(ExpandEnvironmentStringsA(value.c_str(), nullptr, 0), '\0');
    if (!expanded.empty() && ExpandEnvironmentStringsA(value.c_str(), expanded.data(), static_cast<DWORD>(expanded.size())))
      value = expanded.c_str();
  }
  return value;
}

TBrowserLauncher RegistryBrowserLauncher() {
  TBrowserLauncher launcher;
  launcher.RegisteredCommand = &RegisteredBrowserCommand;
  launcher.Start = [](const std::string& program, const std::string& parameters) {
    // The shell's answer is not checked, so a failed start reaches no caller.
    ShellExecuteA(nullptr, "open", program.c_str(), parameters.c_str(), nullptr, SW_SHOWNORMAL);
  };
  return launcher;
}

}  // namespace sonvira
