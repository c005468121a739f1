/*
 * Turns a TTrayMenu's items into a Win32 popup menu, shows it and maps the chosen command back to
 * its item's name. Leaf items get commands 1, 2, 3 in depth-first build order, so names_[command -
 * 1] holds each name; submenus take no command.
 */
#include "dll/TrayPopupMenu.h"

namespace sonvira {

TTrayPopupMenu::TTrayPopupMenu(const TTrayMenu& menu) { menu_ = Build(menu.Items()); }

TTrayPopupMenu::~TTrayPopupMenu() {
  if (menu_) DestroyMenu(menu_);
}

HMENU TTrayPopupMenu::Build(const std::vector<TMenuItem>& items) {
  const HMENU menu = CreatePopupMenu();
  if (!menu) return nullptr;
  for (const TMenuItem& item : items) {
    UINT flags = MF_STRING | (item.Enabled ? MF_ENABLED : MF_GRAYED) | (item.Checked ? MF_CHECKED : MF_UNCHECKED);
    const std::string caption = item.ShortCut.empty() ? item.Caption : item.Caption + "\t" + item.ShortCut;
    UINT_PTR command;
    if (!item.Items.empty()) {
      // Owned by its parent from here on: destroyed with it.
      const HMENU submenu = Build(item.Items);
      flags |= MF_POPUP;
      command = reinterpret_cast<UINT_PTR>(submenu);
    } else {
      names_.push_back(item.Name);
      // The count after the push is the command, so the first leaf gets 1 and 0 stays free for no
      // choice.
      command = names_.size();
    }
    AppendMenuA(menu, flags, command, caption.c_str());
  }
  return menu;
}

std::string TTrayPopupMenu::NameOf(UINT command) const {
  // A dismissed menu returns 0, which gives "".
  return command >= 1 && command <= names_.size() ? names_[command - 1] : std::string();
}

std::string TTrayPopupMenu::Track(HWND owner, POINT at) const {
  if (!menu_) return {};
  // With the owner in front and the WM_NULL posted after, the menu closes when the user clicks
  // elsewhere.
  SetForegroundWindow(owner);
  const UINT command = static_cast<UINT>(
      TrackPopupMenu(menu_, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, owner, nullptr));
  PostMessageA(owner, WM_NULL, 0, 0);
  return NameOf(command);
}

}  // namespace sonvira
