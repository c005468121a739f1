#pragma once
// The tray icon's popup menu as a Win32 menu, built from the model each time it opens: captions
// (with the shortcut after a tab), check marks, enabling and the connections' submenu.
#include <windows.h>

#include <string>
#include <vector>

#include "ui/TrayMenu.h"

namespace sonvira {

class TTrayPopupMenu {
 public:
  explicit TTrayPopupMenu(const TTrayMenu& menu);
  // Destroys the menu with its submenus.
  ~TTrayPopupMenu();
  TTrayPopupMenu(const TTrayPopupMenu&) = delete;
  TTrayPopupMenu& operator=(const TTrayPopupMenu&) = delete;

  HMENU Handle() const { return menu_; }
  // The name of the entry with that command, "" for none.
  std::string NameOf(UINT command) const;
  // Opens the menu at `at` for `owner` and returns the name of the entry chosen ("" for none).
  // The owner comes to the foreground first, or the menu would not close when the user clicks
  // elsewhere; WM_NULL after it, or the next opening might close at once.
  std::string Track(HWND owner, POINT at) const;

 private:
  HMENU Build(const std::vector<TMenuItem>& items);

  HMENU menu_ = nullptr;
  std::vector<std::string> names_;  // by command - 1
};

}  // namespace sonvira
