/*
 * Turns the shown windows and menus of this thread into text lines that a script can print and
 * compare. Each visible window gets its screen place and client area, then one line per visible
 * descendant control in coordinates relative to that control's parent. Menus are found by their
 * popup-menu window, asked for their menu handle and walked recursively through MenuLine, like the
 * other menu listings.
 */
#include "host/win32/PluginWindows.h"

#include "host/HostScript.h"

namespace sonvira {

namespace {

// Asks a popup menu window for the menu it shows.
constexpr UINT MN_GETHMENU_MESSAGE = 0x01E1;

std::string Text(HWND window) {
  char text[512] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

std::string Place(int x, int y, int width, int height) {
  // Place(10, 20, 300, 200) gives "10,20 size 300 x 200".
  return std::to_string(x) + "," + std::to_string(y) + " size " + std::to_string(width) + " x " +
         std::to_string(height);
}

// A static control's text as it shows: unless told otherwise, "&&" shows one "&" and a single
// "&" underlines the next letter instead of showing.
std::string ShownText(HWND control, const std::string& className) {
  const std::string text = Text(control);
  if (className != "Static" || (GetWindowLongA(control, GWL_STYLE) & SS_NOPREFIX)) return text;
  std::string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // "Save && &Close" shows as "Save & Close"; a lone "&" at the very end is dropped. Other
    // classes and SS_NOPREFIX statics return the raw text.
    if (text[i] == '&' && ++i == text.size()) break;
    shown += text[i];
  }
  return shown;
}

BOOL CALLBACK AddControl(HWND control, LPARAM lines) {
  // EnumChildWindows also reaches nested controls; hidden ones are skipped, but their visible
  // children still get lines.
  if (!IsWindowVisible(control)) return TRUE;
  char className[128] = {};
  GetClassNameA(control, className, sizeof className);
  RECT rect{};
  GetWindowRect(control, &rect);
  // The screen rectangle is mapped into the client coordinates of the control's own parent.
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
  reinterpret_cast<std::vector<std::string>*>(lines)->push_back(
      std::string("control: ") + className + " \"" + ShownText(control, className) + "\" at " +
      Place(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top));
  return TRUE;
}

struct TMenuSearch {
  DWORD thread;
  HWND found;
};

BOOL CALLBACK FindMenuWindow(HWND window, LPARAM search) {
  auto& [thread, found] = *reinterpret_cast<TMenuSearch*>(search);
  char className[16] = {};
  GetClassNameA(window, className, sizeof className);
  // The first visible popup-menu-class window owned by this thread ends the search.
  if (std::string(className) == "#32768" && IsWindowVisible(window) &&
      GetWindowThreadProcessId(window, nullptr) == thread) {
    found = window;
    return FALSE;
  }
  return TRUE;
}

void AddEntries(HMENU menu, std::vector<std::string> path, bool enabled, std::vector<std::string>& lines) {
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    char caption[256] = {};
    GetMenuStringA(menu, static_cast<UINT>(i), caption, sizeof caption, MF_BYPOSITION);
    const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
    // Separators get no line.
    if (state & MF_SEPARATOR) continue;
    std::vector<std::string> here = path;
    here.push_back(caption);
    // Enabled is ANDed down, so entries under a grayed submenu print as disabled; each entry gets
    // its own copy of the path for its submenu.
    const bool itemEnabled = enabled && !(state & (MF_GRAYED | MF_DISABLED));
    lines.push_back(MenuLine(here, itemEnabled, (state & MF_CHECKED) != 0));
    if (HMENU below = GetSubMenu(menu, i)) AddEntries(below, here, itemEnabled, lines);
  }
}

}  // namespace

std::string WorkAreaLine() {
  RECT area{};
  // The work area of the primary display, which leaves out the taskbar.
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  return "work area: " + std::to_string(area.left) + " " + std::to_string(area.top) + " " +
         std::to_string(area.right) + " " + std::to_string(area.bottom);
}

std::vector<std::string> WindowLines(const std::vector<HWND>& windows) {
  std::vector<std::string> lines;
  for (HWND window : windows) {
    if (!IsWindowVisible(window)) continue;
    RECT rect{}, client{};
    GetWindowRect(window, &rect);
    GetClientRect(window, &client);
    POINT origin{0, 0};
    // The client rectangle always starts at 0,0, so its screen origin comes from ClientToScreen
    // and its size from the right and bottom.
    ClientToScreen(window, &origin);
    lines.push_back("window: " + Text(window) + " at " +
                    Place(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top) + " client " +
                    Place(origin.x, origin.y, client.right, client.bottom));
    EnumChildWindows(window, AddControl, reinterpret_cast<LPARAM>(&lines));
  }
  return lines;
}

HWND ShownMenuWindow() {
  TMenuSearch search{GetCurrentThreadId(), nullptr};
  // Walks every top-level window, keeping only those of this thread.
  EnumWindows(FindMenuWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::vector<std::string> MenuLines(HWND menuWindow) {
  RECT rect{};
  GetWindowRect(menuWindow, &rect);
  std::vector<std::string> lines = {"menu window at " +
                                    Place(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top)};
  const auto menu = reinterpret_cast<HMENU>(SendMessageA(menuWindow, MN_GETHMENU_MESSAGE, 0, 0));
  // When the window gives no menu handle, only the placement line is returned.
  if (menu) AddEntries(menu, {}, true, lines);
  return lines;
}

}  // namespace sonvira
