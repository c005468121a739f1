#include "dll/CoverPicture.h"

namespace sonvira {

void TCoverPicture::Set(const std::string& jpegBytes, int side) {
  // Twice the shown size at least, so that halftone stretching has detail to average.
  pixels_ = DecodeJpeg(jpegBytes, side * 2);
}

void TCoverPicture::Draw(HDC dc, const RECT& area) const {
  if (Empty()) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = pixels_.Width;
  info.bmiHeader.biHeight = -pixels_.Height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  const int oldMode = SetStretchBltMode(dc, HALFTONE);
  POINT oldOrigin;
  // HALFTONE needs the brush origin set again after the mode.
  SetBrushOrgEx(dc, 0, 0, &oldOrigin);
  StretchDIBits(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, 0, 0, pixels_.Width,
                pixels_.Height, pixels_.Bgrx.data(), &info, DIB_RGB_COLORS, SRCCOPY);
  SetBrushOrgEx(dc, oldOrigin.x, oldOrigin.y, nullptr);
  SetStretchBltMode(dc, oldMode);
}

}  // namespace sonvira
