// The notification-area icon and its popup menu on the real shell: the record as the shell reads
// it, the icon back after Explorer restarts, the menu built from the model and chosen from.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "dll/FormSongInfo.h"
#include "dll/TrayPopupMenu.h"
#include "win32/Win32Screen.h"

namespace sonvira {
namespace {

using namespace std::chrono_literals;

TEST(Win32Tray, RecordAndShellAnswers) {
  TFormSongInfo form;
  const NOTIFYICONDATAA& record = form.Tray().Record();
  EXPECT_EQ(record.cbSize, 88u);
  EXPECT_EQ(record.hWnd, form.Handle());
  EXPECT_EQ(record.uID, 0u);
  EXPECT_EQ(record.uFlags, 7u);
  EXPECT_EQ(record.uCallbackMessage, 1025u);
  EXPECT_STREQ(record.szTip, "Winamp Sonvira");
  EXPECT_FALSE(form.Tray().Shown());

  TNotifyIcon icon(form.Handle());
  EXPECT_TRUE(icon.Add(form.IconHandle(TIcon::Window)));
  EXPECT_TRUE(icon.Shown());
  EXPECT_TRUE(icon.Modify(form.IconHandle(TIcon::Frame0)));
  EXPECT_EQ(icon.Record().hIcon, form.IconHandle(TIcon::Frame0));
  EXPECT_TRUE(icon.Delete());
  EXPECT_FALSE(icon.Shown());
  // Gone: nothing left to change.
  EXPECT_FALSE(icon.Modify(form.IconHandle(TIcon::Frame1)));
}

TEST(Win32Tray, IconComesBackWhenExplorerRestarts) {
  TFormSongInfo form;
  form.TrayAdd(TIcon::Disabled);
  // A restarted Explorer has an empty notification area...
  NOTIFYICONDATAA record = form.Tray().Record();
  ASSERT_TRUE(Shell_NotifyIconA(NIM_DELETE, &record));
  ASSERT_FALSE(Shell_NotifyIconA(NIM_MODIFY, &record));
  // ...and tells every top-level window.
  SendMessageA(form.Handle(), RegisterWindowMessageA("TaskbarCreated"), 0, 0);
  EXPECT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &record));
  EXPECT_EQ(form.Tray().Record().hIcon, form.IconHandle(TIcon::Disabled));

  // An icon the user hid stays hidden.
  form.TrayDelete();
  SendMessageA(form.Handle(), RegisterWindowMessageA("TaskbarCreated"), 0, 0);
  EXPECT_FALSE(Shell_NotifyIconA(NIM_MODIFY, &record));
}

std::string MenuText(HMENU menu, int position) {
  char text[128] = {};
  GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
  return text;
}

TEST(Win32Tray, MenuBuiltFromTheModel) {
  TTrayMenu model;
  model.AddConnectionEntry("Home page");
  model.AddConnectionEntry("R&&B");
  model.Entry(TTrayMenu::DisablePlugin).Checked = true;
  model.Entry(TTrayMenu::UpdateNow).Enabled = false;
  model.Entry(TTrayMenu::Configuration).Enabled = false;

  const TTrayPopupMenu popup(model);
  const HMENU menu = popup.Handle();
  ASSERT_EQ(GetMenuItemCount(menu), 5);
  struct TEntry {
    const char* caption;
    bool checked, grayed, submenu;
  };
  const TEntry entries[] = {
      {"&Configuration...", false, true, false}, {"Disable &plug-in", true, false, false},
      {"C&heck for updates", false, false, false}, {"&Update Now", false, true, true},
      {"Hide", false, false, false},
  };
  for (int i = 0; i < 5; ++i) {
    const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
    EXPECT_EQ(MenuText(menu, i), entries[i].caption);
    EXPECT_EQ((state & MF_CHECKED) != 0, entries[i].checked) << i;
    EXPECT_EQ((state & MF_GRAYED) != 0, entries[i].grayed) << i;
    EXPECT_EQ(GetSubMenu(menu, i) != nullptr, entries[i].submenu) << i;
  }
  const HMENU updates = GetSubMenu(menu, 3);
  ASSERT_EQ(GetMenuItemCount(updates), 3);
  EXPECT_EQ(MenuText(updates, 0), "Update All\tCtrl+Shift+A");
  EXPECT_EQ(MenuText(updates, 1), "Home page");
  EXPECT_EQ(MenuText(updates, 2), "R&&B");

  // Each command names its entry.
  EXPECT_EQ(popup.NameOf(GetMenuItemID(menu, 0)), "OpenConfiguration1");
  EXPECT_EQ(popup.NameOf(GetMenuItemID(menu, 4)), "Hide1");
  EXPECT_EQ(popup.NameOf(GetMenuItemID(updates, 0)), "UpdateAll1");
  EXPECT_EQ(popup.NameOf(GetMenuItemID(updates, 2)), "MenuItem2");
  EXPECT_EQ(popup.NameOf(0), "");
  EXPECT_EQ(popup.NameOf(99), "");
}

BOOL CALLBACK FindOpenMenu(HWND window, LPARAM found) {
  char name[16] = {};
  GetClassNameA(window, name, sizeof name);
  if (std::string(name) != "#32768" || !IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

// What the timer below does inside the menu's own loop.
std::vector<WPARAM> keysToPress;
void CALLBACK PressKeys(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  // The open menu's window belongs to this thread (other programs may have menus open too).
  HWND menuWindow = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindOpenMenu, reinterpret_cast<LPARAM>(&menuWindow));
  if (!menuWindow) return;
  if (keysToPress.empty()) {
    EndMenu();
    return;
  }
  for (const WPARAM key : keysToPress) PostMessageA(menuWindow, WM_KEYDOWN, key, 0);
}

TEST(Win32Tray, MenuOpensAtTheCursorAndAnswersTheChosenEntry) {
  TFormSongInfo form;
  TTrayMenu model;
  struct TCase {
    std::vector<WPARAM> keys;
    std::string chosen;
  };
  const TCase cases[] = {
      {{VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, "Checkforupdates1"},
      {{VK_UP, VK_RETURN}, "Hide1"},
      {{VK_UP, VK_UP, VK_RIGHT, VK_RETURN}, "UpdateAll1"},
      {{}, ""},  // closed without a choice
  };
  for (const TCase& c : cases) {
    keysToPress = c.keys;
    SetTimer(nullptr, 0, 200, PressKeys);
    EXPECT_EQ(form.PopupMenu(model), c.chosen);
    // The shell's advice: a message to the owner once the menu has closed.
    MSG message;
    EXPECT_TRUE(PeekMessageA(&message, form.Handle(), WM_NULL, WM_NULL, PM_REMOVE));
    test::PumpMessages(20ms);
  }
}

}  // namespace
}  // namespace sonvira
