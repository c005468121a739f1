#pragma once
// The notification-area ("tray") icon of one window: its record, set once, and the shell calls.
#include <windows.h>
#include <shellapi.h>

namespace sonvira {

class TNotifyIcon {
 public:
  // The first version of the record, which every shell reads.
  static constexpr DWORD kRecordSize = 88;
  static constexpr UINT kCallbackMessage = WM_USER + 1;
  static constexpr UINT kFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;

  explicit TNotifyIcon(HWND window);
  TNotifyIcon(const TNotifyIcon&) = delete;
  TNotifyIcon& operator=(const TNotifyIcon&) = delete;

  // Each returns what the shell answered.
  bool Add(HICON icon);
  bool Modify(HICON icon);
  bool Delete();
  // After Explorer restarted ("TaskbarCreated"): the icon is added again when it was shown.
  bool Restore();

  // Whether the icon is meant to be in the notification area (also while no shell runs).
  bool Shown() const { return shown_; }
  const NOTIFYICONDATAA& Record() const { return record_; }

 private:
  NOTIFYICONDATAA record_{};
  bool shown_ = false;
};

}  // namespace sonvira
