#pragma once
// A modal dialog of the plug-in built in code: an empty dialog template run by the system's dialog
// manager (which gives Tab order, Enter for the default button, Esc for Cancel and the "&" access
// keys), with controls made when it starts. Also draws what both dialogs share: the header band
// and the light background of their group boxes, whose captions show in blue.
#include <windows.h>

#include <string>

namespace sonvira {

class TModalDialog {
 public:
  virtual ~TModalDialog() = default;

  // Shows the dialog over `owner` (disabled meanwhile) with the client area given at 96 DPI,
  // until it ends; IDOK or IDCANCEL.
  INT_PTR Run(HWND owner, const std::string& caption, int clientWidth, int clientHeight);
  HWND Handle() const { return window_; }

 protected:
  static constexpr int kHeaderHeight = 48;

  // Makes the controls (WM_INITDIALOG).
  virtual void Create() = 0;
  // WM_COMMAND; true when handled. IDOK and IDCANCEL end the dialog unless handled.
  virtual bool Command(int id, int code, HWND control) = 0;
  // WM_NOTIFY; its result.
  virtual LRESULT Notify(const NMHDR& header) = 0;
  // Other messages: true, with the result, when handled.
  virtual bool Message(UINT, WPARAM, LPARAM, LRESULT&) { return false; }
  // The dialog's window is about to go: the controls hand back their state.
  virtual void Closing() = 0;
  // The title drawn into the header band and its right edge (0: it starts at the left).
  virtual std::string HeaderTitle() const = 0;
  virtual int HeaderTitleRight() const { return 0; }

  // A child control at a place given at 96 DPI, in the dialog's font.
  HWND Child(const char* className, const std::string& text, DWORD style, int x, int y, int width, int height,
             int id = 0, DWORD exStyle = 0) const;
  void Place(HWND control, int x, int y, int width, int height) const;
  // The outer window's height, at 96 DPI.
  void SetWindowHeight(int height) const;
  int Scaled(int pixels) const { return MulDiv(pixels, dpi_, 96); }
  void End(INT_PTR result);

 private:
  static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void Paint();
  HBRUSH ControlColour(HDC dc, HWND control) const;

  HWND window_ = nullptr;
  int clientWidth_ = 0, clientHeight_ = 0;
  int dpi_ = 96;
  HBRUSH light_ = nullptr;
  HBITMAP header_ = nullptr;
  HFONT titleFont_ = nullptr;
};

}  // namespace sonvira
