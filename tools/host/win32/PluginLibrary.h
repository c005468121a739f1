#pragma once
// A general-purpose plug-in as the player loads it: the library, its one export and the
// record the export returns, into which the player writes its main window and the library's
// instance before init.
#include <windows.h>

#include <string>
#include <vector>

namespace sonvira {

// The player's view of the record: seven 32-bit fields.
struct TGeneralPurposePlugin {
  int version;
  const char* description;
  int (*init)();
  void (*config)();
  void (*quit)();
  HWND hwndParent;
  HINSTANCE hDllInstance;
};

class TPluginLibrary {
 public:
  // Loads the library and asks the export for the record; throws std::runtime_error when
  // either fails.
  explicit TPluginLibrary(const std::string& path);
  // Unloads the library.
  ~TPluginLibrary();
  TPluginLibrary(const TPluginLibrary&) = delete;
  TPluginLibrary& operator=(const TPluginLibrary&) = delete;

  HMODULE Module() const { return module_; }
  TGeneralPurposePlugin* Record() const { return record_; }
  // The record the export returns when asked again.
  TGeneralPurposePlugin* AskExport() const;

  // Writes the handles into the record, then calls init; its answer.
  int Init(HWND mainWindow);
  void Config() { record_->config(); }
  void Quit() { record_->quit(); }

  // The windows of this thread that the library made and that still exist, message-only
  // windows included.
  std::vector<HWND> Windows() const;
  // The first of them with this caption; null when there is none.
  HWND WindowCalled(const std::string& caption) const;

 private:
  HMODULE module_ = nullptr;
  TGeneralPurposePlugin* (*export_)() = nullptr;
  TGeneralPurposePlugin* record_ = nullptr;
};

}  // namespace sonvira
