#include "platform/Shell.h"

#include <windows.h>
#include <shellapi.h>

// <windows.h> maps MessageBox to MessageBoxA; the method keeps its own name.
#undef MessageBox

namespace sonvira {

namespace {

class TSystemShell : public TShell {
 public:
  int MessageBox(const std::string& caption, const std::string& text, unsigned flags) override {
    return MessageBoxA(reinterpret_cast<HWND>(MessageBoxOwner()), text.c_str(), caption.c_str(), flags);
  }

  bool OpenAddress(const std::string& address) override {
    const HINSTANCE result = ShellExecuteA(nullptr, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    // Values above 32 mean success.
    return reinterpret_cast<INT_PTR>(result) > 32;
  }
};

}  // namespace

TShell& SystemShell() {
  static TSystemShell shell;
  return shell;
}

}  // namespace sonvira
