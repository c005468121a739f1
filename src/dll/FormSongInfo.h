#pragma once
// The song window drawn with Win32: a tool window, always on top, that never takes the keyboard
// focus, with its labels, progress bar and cover; it also owns the tray icon and opens the popup
// menu. Every decision stays with the model (TSongWindow) that drives it. Lives on the player's
// user-interface thread.
#include <windows.h>

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "dll/CoverPicture.h"
#include "dll/NotifyIcon.h"
#include "ui/SongWindowView.h"

namespace sonvira {

class TFormSongInfo : public TSongWindowView {
 public:
  static constexpr const char* kClassName = "SonviraSongWindow";
  static constexpr const char* kCaption = "Sonvira plug-in";
  static constexpr COLORREF kSkyBlue = RGB(166, 202, 240);
  // The designed client area at 96 DPI.
  static constexpr int kClientWidth = 268;
  static constexpr int kClientHeight = 116;

  // Creates the hidden window with its controls, fonts and icons.
  TFormSongInfo();
  ~TFormSongInfo() override;
  TFormSongInfo(const TFormSongInfo&) = delete;
  TFormSongInfo& operator=(const TFormSongInfo&) = delete;

  // The tray icon's callback message goes here with its lParam.
  void SetTrayCallback(std::function<void(LPARAM)> callback) { trayCallback_ = std::move(callback); }

  HWND Handle() const { return window_; }
  HWND LabelControl(TLabel label) const { return labels_[static_cast<std::size_t>(label)]; }
  HWND ProgressBar() const { return progress_; }
  const TCoverPicture& Picture() const { return picture_; }
  const TNotifyIcon& Tray() const { return *tray_; }
  HICON IconHandle(TIcon icon) const { return smallIcons_[static_cast<std::size_t>(icon)]; }
  // The cover's place in the client area.
  RECT PictureArea() const;

  bool IsVisible() const override;
  void ShowWindow() override;
  void HideWindow() override;
  void PlaceWindow(int left, int top, int height) override;
  void MakeTopmost() override;
  TWorkArea WorkArea() const override;
  int WindowWidth() const override { return windowWidth_; }
  WindowHandle ForegroundWindow() const override;
  WindowHandle FocusWindow() const override;
  void SetForegroundWindow(WindowHandle window) override;
  void SetLabel(TLabel label, const std::string& text) override;
  void SetProgressMaximum(int maximum) override;
  void SetProgressPosition(int position) override;
  void ShowPicture(const std::string& jpegBytes) override;
  void ClearPicture() override;
  void TrayAdd(TIcon icon) override;
  void TrayModify(TIcon icon) override;
  void TrayDelete() override;
  std::string PopupMenu(const TTrayMenu& menu) override;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void CreateControls();
  // Every handle this window holds, freed.
  void Release();
  HWND CreateLabel(const char* text, int x, int y, int width, DWORD style, HFONT font);
  void Paint(HDC dc) const;
  int Scaled(int pixels) const;

  HWND window_ = nullptr;
  int dpi_ = 96;
  int windowWidth_ = 0;
  UINT taskbarCreated_ = 0;
  HFONT font_ = nullptr;
  HFONT boldFont_ = nullptr;
  HBRUSH background_ = nullptr;
  HICON bigIcon_ = nullptr;
  std::array<HICON, 4> smallIcons_{};  // by TIcon
  std::array<HWND, 6> labels_{};       // by TLabel
  HWND progress_ = nullptr;
  TCoverPicture picture_;
  std::optional<TNotifyIcon> tray_;  // made once the window exists
  std::function<void(LPARAM)> trayCallback_;
};

// What a label shows for a text the model gives it: "&&" is one "&"; a single "&" is shown
// as it is, since the labels mark no access keys.
std::string LabelText(const std::string& text);

}  // namespace sonvira
