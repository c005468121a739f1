#pragma once
// Message boxes and opening web addresses. The flags and answers are the Windows ones.
#include <string>

#include "platform/Window.h"

namespace sonvira {

namespace mb {
constexpr unsigned Ok = 0x0, OkCancel = 0x1, YesNo = 0x4;
constexpr unsigned IconError = 0x10, IconQuestion = 0x20, IconWarning = 0x30, IconInformation = 0x40;
}  // namespace mb
namespace id {
constexpr int Ok = 1, Cancel = 2, Yes = 6, No = 7;
}  // namespace id

class TShell {
 public:
  virtual ~TShell() = default;
  // Shows a modal message box owned by the player's window; returns the button chosen.
  virtual int MessageBox(const std::string& caption, const std::string& text, unsigned flags) = 0;
  // Opens a web address (or mailto:) with the user's program for it; false when that fails.
  virtual bool OpenAddress(const std::string& address) = 0;
};

// The shell every part uses: the system's, unless a test has set another.
TShell& Shell();
// Sets the shell (nullptr: the system's). The caller keeps ownership.
void SetShell(TShell* shell);
TShell& SystemShell();

// The window that owns the system shell's message boxes: the player's main window while the
// plug-in runs (0: none).
void SetMessageBoxOwner(WindowHandle owner);
WindowHandle MessageBoxOwner();

}  // namespace sonvira
