#pragma once
// Helpers for tests of real windows: messages pumped for a while, and a window's client area
// printed into memory to read its pixels.
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <vector>

namespace sonvira::test {

// Dispatches this thread's messages for `duration`.
inline void PumpMessages(std::chrono::milliseconds duration) {
  const auto end = std::chrono::steady_clock::now() + duration;
  do {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    Sleep(1);
  } while (std::chrono::steady_clock::now() < end);
}

// The client area as the window and its children draw it (WM_PRINT), pixel by pixel.
class TPrintedClient {
 public:
  explicit TPrintedClient(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    width_ = client.right;
    height_ = client.bottom;
    const HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    bitmap_ = CreateCompatibleBitmap(screen, width_, height_);
    ReleaseDC(nullptr, screen);
    old_ = SelectObject(dc_, bitmap_);
    SendMessageA(window, WM_PRINT, reinterpret_cast<WPARAM>(dc_), PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
  }
  ~TPrintedClient() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  TPrintedClient(const TPrintedClient&) = delete;
  TPrintedClient& operator=(const TPrintedClient&) = delete;

  COLORREF Pixel(int x, int y) const { return GetPixel(dc_, x, y); }

 private:
  int width_ = 0, height_ = 0;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

// Colours equal within `tolerance` per channel (JPEG and halftone stretching blur a little).
inline bool Near(COLORREF a, COLORREF b, int tolerance = 6) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

}  // namespace sonvira::test
