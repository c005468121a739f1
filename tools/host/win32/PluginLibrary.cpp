/*
 * Loads the plug-in library, gets its record from the exported function and writes the main window
 * and instance into it before calling init. It also finds the windows on this thread whose
 * instance handle is the library's, looking both at ordinary top-level windows and at message-only
 * windows. The constructor frees the library again when no record comes back, so a live object
 * always holds a loaded module and a non-null record.
 */
#include "host/win32/PluginLibrary.h"

#include <stdexcept>

namespace sonvira {

namespace {

// Both the creating thread and the instance stored with the window must match.
bool MadeBy(HWND window, HMODULE module) {
  return GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId() &&
         reinterpret_cast<HMODULE>(GetWindowLongPtrA(window, GWLP_HINSTANCE)) == module;
}

struct TSearch {
  HMODULE module;
  std::vector<HWND>* found;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM search) {
  const auto& [module, found] = *reinterpret_cast<TSearch*>(search);
  if (MadeBy(window, module)) found->push_back(window);
  return TRUE;
}

}  // namespace

TPluginLibrary::TPluginLibrary(const std::string& path) {
  module_ = LoadLibraryA(path.c_str());
  if (!module_) throw std::runtime_error("cannot load " + path + ": error " + std::to_string(GetLastError()));
  // With no such export, record_ stays null and the library is freed before the throw below.
  export_ = reinterpret_cast<TGeneralPurposePlugin* (*)()>(
      reinterpret_cast<void*>(GetProcAddress(module_, "winampGetGeneralPurposePlugin")));
  if (export_) record_ = export_();
  if (!record_) {
    FreeLibrary(module_);
    throw std::runtime_error(path + " has no winampGetGeneralPurposePlugin record");
  }
}

TPluginLibrary::~TPluginLibrary() { FreeLibrary(module_); }

TGeneralPurposePlugin* TPluginLibrary::AskExport() const { return export_(); }

int TPluginLibrary::Init(HWND mainWindow) {
  // Written before init so the plug-in can use them during init.
  record_->hwndParent = mainWindow;
  record_->hDllInstance = module_;
  return record_->init();
}

std::vector<HWND> TPluginLibrary::Windows() const {
  std::vector<HWND> found;
  TSearch search{module_, &found};
  EnumThreadWindows(GetCurrentThreadId(), CollectWindow, reinterpret_cast<LPARAM>(&search));
  // Message-only windows have the HWND_MESSAGE parent and are walked separately with
  // FindWindowExA.
  for (HWND window = FindWindowExA(HWND_MESSAGE, nullptr, nullptr, nullptr); window;
       window = FindWindowExA(HWND_MESSAGE, window, nullptr, nullptr))
    if (MadeBy(window, module_)) found.push_back(window);
  return found;
}

HWND TPluginLibrary::WindowCalled(const std::string& caption) const {
  for (HWND window : Windows()) {
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    // Exact, case-sensitive match; the first in the order Windows() returns.
    if (caption == text) return window;
  }
  return nullptr;
}

}  // namespace sonvira
