#pragma once
// The cover as the song window shows it: the JPEG decoded once into a device-independent bitmap
// in memory, drawn stretched with halftone (good-quality) stretching. It holds no GDI object, so
// showing a thousand covers leaves nothing behind.
#include <windows.h>

#include <string>

#include "lib/jpeg/JpegDecompressor.h"

namespace sonvira {

class TCoverPicture {
 public:
  // Decodes `jpegBytes` for a picture of `side` pixels; throws TJpegError and then keeps the
  // picture it had.
  void Set(const std::string& jpegBytes, int side);
  void Clear() { pixels_ = {}; }
  bool Empty() const { return pixels_.Bgrx.empty(); }
  int Width() const { return pixels_.Width; }
  int Height() const { return pixels_.Height; }

  // Stretched into `area`; nothing when empty.
  void Draw(HDC dc, const RECT& area) const;

 private:
  TJpegPixels pixels_;
};

}  // namespace sonvira
