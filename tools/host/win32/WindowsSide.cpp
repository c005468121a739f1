/*
 * Drives the plug-in's tray menu the way a person would. Open posts a callback that finds the song
 * window, starts a 20 ms polling timer and sends the tray callback as a right-button press. That
 * send returns only when the menu has closed, and while it blocks, open_ is true and the timer
 * hands the menu window to `shown` once. Choose reads the menu's entries and posts arrow keys and
 * Enter to pick one. Menu, Update and Settle return false and leave their continuation to `resume`
 * or to pending_, which RunPending runs once the menu has closed.
 */
#include "host/win32/WindowsSide.h"

#include <chrono>
#include <cstdio>
#include <utility>

#include "host/win32/PluginWindows.h"
#include "ui/TrayMenu.h"

namespace sonvira {

namespace {

constexpr char kSongWindowCaption[] = "Sonvira plug-in";
constexpr UINT kTrayCallback = WM_USER + 1;
// The value of the Windows message MN_GETHMENU, which answers the HMENU a menu window shows.
constexpr UINT MN_GETHMENU_MESSAGE = 0x01E1;

void Print(const std::string& line) {
  std::printf("%s\n", line.c_str());
  // Flushed at once, so that each line reaches a pipe before the next step that may block, such as
  // the menu's modal loop.
  std::fflush(stdout);
}

void PressKey(HWND window, WPARAM key, int times = 1) {
  for (int i = 0; i < times; ++i) {
    PostMessageA(window, WM_KEYDOWN, key, 1);
    // The messages are posted, so they queue until the menu's loop reads them. The key-up lParam
    // sets the previous-state and transition bits, as a real release does.
    PostMessageA(window, WM_KEYUP, key, 0xC0000001);
  }
}

// The caption as the "update" command names it: without access keys and shortcut.
std::string PlainCaption(HMENU menu, int position) {
  char caption[256] = {};
  GetMenuStringA(menu, static_cast<UINT>(position), caption, sizeof caption, MF_BYPOSITION);
  std::string text = caption;
  // When there is no tab, find gives npos and the whole caption is kept.
  text = text.substr(0, text.find('\t'));
  // "&&" shows one "&"; a single "&" marks the access key.
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // For example, "Save && &Quit\tCtrl+Q" becomes "Save && &Quit" and then "Save & Quit". A lone
    // "&" at the very end is kept.
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    plain += text[i];
  }
  return plain;
}

}  // namespace

void TWindowsSide::Open(std::function<void(HWND)> shown, std::function<void(bool)> closed) {
  loop_.Post([this, shown = std::move(shown), closed = std::move(closed)] {
    const HWND songWindow = plugin_.WindowCalled(kSongWindowCaption);
    if (!songWindow) {
      std::fprintf(stderr, "the plug-in has no window \"%s\"\n", kSongWindowCaption);
      // Without the window no menu opens, so `shown` never runs and `closed` learns false at once.
      return closed(false);
    }
    bool seen = false;
    // The timer fires from inside the menu's loop while SendMessageA below still blocks. `seen`
    // limits `shown` to one call. Capturing by reference holds only because the timer is stopped
    // before this callback returns.
    const TimerId poll = loop_.StartTimer(std::chrono::milliseconds(20), true, [&] {
      if (seen) return;
      if (const HWND menuWindow = ShownMenuWindow()) {
        seen = true;
        shown(menuWindow);
      }
    });
    // Update and Settle read open_ to act on the menu that is already open instead of opening
    // another.
    open_ = true;
    // Returns only once the menu has closed.
    SendMessageA(songWindow, kTrayCallback, 0, WM_RBUTTONDOWN);
    open_ = false;
    loop_.StopTimer(poll);
    if (!seen) std::fprintf(stderr, "the tray menu did not open\n");
    closed(seen);
  });
}

bool TWindowsSide::Choose(HWND menuWindow, const std::string& caption) {
  const auto menu = reinterpret_cast<HMENU>(SendMessageA(menuWindow, MN_GETHMENU_MESSAGE, 0, 0));
  // A window that gives no menu yields a count of 0, and Choose returns false.
  const int count = menu ? GetMenuItemCount(menu) : 0;
  for (int top = 0; top < count; ++top) {
    const HMENU below = GetSubMenu(menu, top);
    // Only a top-level entry that has a submenu and shows the "update now" caption is searched.
    if (!below || PlainCaption(menu, top) != WithoutAccessKeys(TTrayMenu().Entry(TTrayMenu::UpdateNow).Caption))
      continue;
    for (int entry = 0; entry < GetMenuItemCount(below); ++entry) {
      if (PlainCaption(below, entry) != caption) continue;
      // Down to the entry, right into its submenu (which selects the first), down, Enter.
      PressKey(menuWindow, VK_DOWN, top + 1);
      PressKey(menuWindow, VK_RIGHT);
      PressKey(menuWindow, VK_DOWN, entry);
      PressKey(menuWindow, VK_RETURN);
      return true;
    }
  }
  return false;
}

bool TWindowsSide::Menu(TResume resume) {
  Open(
      [resume](HWND menuWindow) {
        for (const std::string& line : MenuLines(menuWindow)) Print(line);
        // The script goes on while the menu is still open. Whatever it leaves in pending_ runs
        // after the menu closes.
        resume();
      },
      [this, resume](bool wasShown) {
        if (wasShown) {
          RunPending();
        } else {
          // The menu never showed, so resume has not run yet and must run here.
          resume();
        }
      });
  return false;
}

bool TWindowsSide::Update(const std::string& caption, TResume resume) {
  const auto choose = [this, caption](HWND menuWindow) {
    if (Choose(menuWindow, caption)) return;
    std::fprintf(stderr, "no menu entry \"%s\"\n", caption.c_str());
    EndMenu();
  };
  if (open_) {
    // The script is already running inside the open menu's loop. It resumes only when that menu
    // closes, whether through Enter or through EndMenu.
    pending_ = std::move(resume);
    choose(ShownMenuWindow());
    return false;
  }
  // The script resumes after the menu closes, whether or not it showed.
  Open(choose, [resume](bool) { resume(); });
  return false;
}

bool TWindowsSide::Settle(TResume resume) {
  // True means there is nothing to wait for. No menu is open, so the script goes on now.
  if (!open_) return true;
  pending_ = std::move(resume);
  EndMenu();
  return false;
}

void TWindowsSide::ShowWindows() {
  Print(WorkAreaLine());
  for (const std::string& line : WindowLines(plugin_.Windows())) Print(line);
}

bool TWindowsSide::Config(TResume resume) {
  // From a posted callback, as the player calls it: the script goes on inside the dialog's loop.
  loop_.Post([this, resume = std::move(resume)] {
    // The one-shot timer is started before Config, so that it fires from the loop that runs while
    // the dialog is up.
    loop_.StartTimer(std::chrono::milliseconds(0), false, resume);
    plugin_.Config();
  });
  return false;
}

void TWindowsSide::RunPending() {
  // pending_ is cleared before the call, so a continuation that stores a new pending_ is not wiped
  // out afterwards.
  if (TResume pending = std::exchange(pending_, nullptr)) pending();
}

}  // namespace sonvira
