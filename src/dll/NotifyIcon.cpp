/*
 * Keeps one NOTIFYICONDATAA record with the window, identifier 0, callback message and tip, and
 * passes it to Shell_NotifyIconA; Add and Delete record whether the icon should show, for Restore.
 */
#include "dll/NotifyIcon.h"

#include <cstring>

namespace sonvira {

TNotifyIcon::TNotifyIcon(HWND window) {
  record_.cbSize = kRecordSize;
  record_.hWnd = window;
  record_.uID = 0;
  record_.uFlags = kFlags;
  record_.uCallbackMessage = kCallbackMessage;
  std::strcpy(record_.szTip, "Winamp Sonvira");
}

bool TNotifyIcon::Add(HICON icon) {
  record_.hIcon = icon;
  // Set before the call, so Restore re-adds the icon even if this add failed.
  shown_ = true;
  return Shell_NotifyIconA(NIM_ADD, &record_) != FALSE;
}

bool TNotifyIcon::Modify(HICON icon) {
  record_.hIcon = icon;
  return Shell_NotifyIconA(NIM_MODIFY, &record_) != FALSE;
}

bool TNotifyIcon::Delete() {
  shown_ = false;
  return Shell_NotifyIconA(NIM_DELETE, &record_) != FALSE;
}

bool TNotifyIcon::Restore() { return shown_ && Shell_NotifyIconA(NIM_ADD, &record_) != FALSE; }

}  // namespace sonvira
