/*
 * Carries out the script's dialog actions on the front dialog of this thread with the same window
 * messages that clicks and keys would cause. Act splits an action into a verb and an argument,
 * finds the enabled, visible dialog-class window of the thread and lists its shown child controls.
 * It then acts on the first control that fits. Most verbs finish inside the call and return true.
 * "popup" posts a context-menu request and polls the driver's event loop with a repeating timer
 * until the menu window shows; it then picks the entry by keyboard and calls resume. Anything not
 * found prints "dialog failed: ..." and the script goes on.
 */
#include "host/win32/DialogDriver.h"

#include <windows.h>
#include <commctrl.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "host/win32/PluginWindows.h"

namespace sonvira {

namespace {

// Asks a popup menu window for the menu handle it shows.
constexpr UINT MN_GETHMENU_MESSAGE = 0x01E1;

void Print(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

void Fail(const std::string& what) { Print("dialog failed: " + what); }

// The name is cut at 63 characters and is empty when the call fails.
std::string ClassOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

// As a person reads it: without the "&" that marks an access key, "&&" as one "&".
std::string Plain(const std::string& text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // "Save && &Close" becomes "Save & Close": each "&" skips to the character after it. A lone
    // "&" at the very end is kept.
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    plain += text[i];
  }
  return plain;
}

// At most 511 characters of the caption are read.
std::string TextOf(HWND window) {
  char text[512] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

BOOL CALLBACK FindFront(HWND window, LPARAM found) {
  // A dialog that is disabled while a modal dialog of its own is open is skipped, so the enabled
  // one on top is chosen.
  if (ClassOf(window) == "#32770" && IsWindowVisible(window) && IsWindowEnabled(window)) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

HWND FrontDialog() {
  // Stays null when the thread shows no such dialog.
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindFront, reinterpret_cast<LPARAM>(&found));
  return found;
}

// The dialog's own controls that show, in Tab order.
std::vector<HWND> Controls(HWND dialog) {
  std::vector<HWND> controls;
  // Only direct children are walked, so controls inside a child dialog are not listed.
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (IsWindowVisible(child)) controls.push_back(child);
  return controls;
}

// Posted rather than sent, so the keys are handled in the target's own message loop after this
// call returns.
void PressKey(HWND window, WPARAM key) {
  PostMessageA(window, WM_KEYDOWN, key, 1);
  PostMessageA(window, WM_KEYUP, key, 0xC0000001);
}

// Depth-first: each entry is compared before its children, then its later siblings. The first
// exact match of up to 255 characters is selected.
bool SelectTreeEntry(HWND tree, HTREEITEM item, const std::string& text) {
  for (; item; item = TreeView_GetNextSibling(tree, item)) {
    char buffer[256] = {};
    TVITEMA entry{};
    entry.mask = TVIF_TEXT;
    entry.hItem = item;
    entry.pszText = buffer;
    entry.cchTextMax = sizeof buffer;
    SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&entry));
    if (text == buffer) return TreeView_SelectItem(tree, item) != FALSE;
    if (SelectTreeEntry(tree, TreeView_GetChild(tree, item), text)) return true;
  }
  return false;
}

std::vector<std::string> ComboItems(HWND combo) {
  std::vector<std::string> items;
  // A ComboBoxEx keeps its texts in its own items, so it is read with CBEM_GETITEMA; a plain combo
  // box uses CB_GETLBTEXT.
  const bool extended = ClassOf(combo) == WC_COMBOBOXEXA;
  const int count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char text[256] = {};
    if (extended) {
      COMBOBOXEXITEMA item{};
      item.mask = CBEIF_TEXT;
      item.iItem = i;
      item.pszText = text;
      item.cchTextMax = sizeof text;
      SendMessageA(combo, CBEM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    } else {
      SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    }
    items.push_back(text);
  }
  return items;
}

}  // namespace

bool TDialogDriver::Act(const std::string& action, TResume resume) {
  // "type Name=x" gives verb "type" and argument "Name=x"; an action with no space has an empty
  // argument.
  const std::size_t space = action.find(' ');
  const std::string verb = action.substr(0, space);
  const std::string argument = space == std::string::npos ? "" : action.substr(space + 1);
  const HWND dialog = FrontDialog();
  if (!dialog) {
    Fail("no dialog for " + action);
    return true;
  }
  const std::vector<HWND> controls = Controls(dialog);
  // Returns the first listed control whose class matches, ignoring case.
  const auto find = [&](const char* className) -> HWND {
    for (HWND control : controls)
      if (lstrcmpiA(ClassOf(control).c_str(), className) == 0) return control;
    return nullptr;
  };

  if (verb == "tree") {
    const HWND tree = find(WC_TREEVIEWA);
    if (!tree || !SelectTreeEntry(tree, TreeView_GetRoot(tree), argument)) Fail("no tree entry " + argument);
  } else if (verb == "type") {
    const std::size_t equals = argument.find('=');
    const std::string label = argument.substr(0, equals);
    const std::string text = equals == std::string::npos ? "" : argument.substr(equals + 1);
    // The label must be a Static directly followed by an Edit in the control order. If the
    // matching label is followed by something else, the search stops instead of trying later
    // labels.
    for (std::size_t i = 0; i + 1 < controls.size(); ++i) {
      if (ClassOf(controls[i]) != "Static" || Plain(TextOf(controls[i])) != Plain(label)) continue;
      if (ClassOf(controls[i + 1]) != "Edit") break;
      SendMessageA(controls[i + 1], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
      return true;
    }
    Fail("no field after the label " + label);
  } else if (verb == "click") {
    // Check boxes and radio buttons have the Button class too; disabled ones are skipped.
    for (HWND control : controls)
      if (ClassOf(control) == "Button" && IsWindowEnabled(control) && Plain(TextOf(control)) == Plain(argument)) {
        // Posted: the click may open a dialog of its own, whose loop must not run inside this call.
        PostMessageA(control, BM_CLICK, 0, 0);
        return true;
      }
    Fail("no button " + argument);
  } else if (verb == "pick") {
    // Items are compared exactly, without removing "&". CB_SETCURSEL does not notify the parent,
    // so CBN_SELCHANGE is sent to the dialog as a user's change would send it.
    for (HWND control : controls) {
      const std::string className = ClassOf(control);
      if (className != "ComboBox" && className != WC_COMBOBOXEXA) continue;
      const std::vector<std::string> items = ComboItems(control);
      for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == argument) {
          SendMessageA(control, CB_SETCURSEL, i, 0);
          SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(control));
          return true;
        }
    }
    Fail("no combo box item " + argument);
  } else if (verb == "row") {
    const HWND list = find(WC_LISTVIEWA);
    LVITEMA state{};
    state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
    // A non-numeric row becomes 0 through atoi; an index past the end makes LVM_SETITEMSTATE fail,
    // and the action reports it.
    if (!list || !SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(std::atoi(argument.c_str())),
                               reinterpret_cast<LPARAM>(&state)))
      Fail("no row " + argument);
  } else if (verb == "popup") {
    return Popup(argument, std::move(resume));
  } else if (verb == "key") {
    // Falls back to the dialog itself when no window of this thread has the focus.
    HWND focus = GetFocus();
    if (!focus) focus = dialog;
    if (argument.rfind("ALT+", 0) == 0 && argument.size() == 5) {
      // An access key: the character with Alt held, as the keyboard sends it.
      PostMessageA(focus, WM_SYSCHAR, static_cast<WPARAM>(std::tolower(static_cast<unsigned char>(argument[4]))),
                   0x20000001);
    } else {
      // Any name other than ESCAPE or RETURN presses Tab.
      PressKey(focus, argument == "ESCAPE" ? VK_ESCAPE : argument == "RETURN" ? VK_RETURN : VK_TAB);
    }
  } else if (verb == "show") {
    Print("dialog: " + argument);
    for (const std::string& line : WindowLines({dialog})) Print(line);
  } else {
    Fail("unknown action " + action);
  }
  return true;
}

// The context menu is requested at the centre of the list in screen coordinates. The timer then
// checks every 20 ms, up to 150 times, which is about three seconds. The poll count and the timer
// id live in shared pointers so that every copy of the callback shares them and the timer can stop
// itself.
bool TDialogDriver::Popup(const std::string& entry, TResume resume) {
  const HWND list = [] {
    const HWND dialog = FrontDialog();
    for (HWND control : Controls(dialog))
      if (ClassOf(control) == WC_LISTVIEWA) return control;
    return HWND{};
  }();
  if (!list) {
    Fail("no list for the popup menu");
    return true;
  }
  RECT rect{};
  GetWindowRect(list, &rect);
  PostMessageA(list, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list),
               MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
  auto polls = std::make_shared<int>(0);
  auto timer = std::make_shared<TimerId>();
  *timer = loop_.StartTimer(std::chrono::milliseconds(20), true, [this, entry, resume, polls, timer] {
    const HWND menuWindow = ShownMenuWindow();
    // Ticks 1 to 149 without a menu just return; the 150th stops the timer either way.
    if (!menuWindow && ++*polls < 150) return;
    loop_.StopTimer(*timer);
    if (!menuWindow) {
      Fail("the popup menu did not open");
      return resume();
    }
    const auto menu = reinterpret_cast<HMENU>(SendMessageA(menuWindow, MN_GETHMENU_MESSAGE, 0, 0));
    // The arrow keys stop at disabled entries too; Enter chooses only an enabled one.
    for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
      char caption[256] = {};
      GetMenuStringA(menu, static_cast<UINT>(i), caption, sizeof caption, MF_BYPOSITION);
      if (Plain(caption) != Plain(entry)) continue;
      if (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)) break;
      // i+1 presses: the first Down highlights position 0, so an entry at position 2 takes three
      // presses.
      for (int press = 0; press <= i; ++press) PressKey(menuWindow, VK_DOWN);
      PressKey(menuWindow, VK_RETURN);
      return resume();
    }
    Fail("no enabled popup menu entry " + entry);
    // Closes the open menu so the thread does not stay in the menu's modal loop.
    EndMenu();
    resume();
  });
  // False tells the caller that resume comes later, from the timer.
  return false;
}

}  // namespace sonvira
