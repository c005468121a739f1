#pragma once
// A libjpeg decompressor over bytes in memory. libjpeg reports errors by a jump out of the
// library; that jump ends inside this owner, which then throws TJpegError.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace sonvira {

class TJpegError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TJpegHeader {
  int Width = 0;
  int Height = 0;
  int Components = 0;
};

// Reads the header of the JPEG picture in `bytes`; throws TJpegError when it cannot.
TJpegHeader ReadJpegHeader(const std::string& bytes);

// Decoded pixels, top row first, four bytes each in the order blue, green, red, unused: the
// layout of a 32-bit Windows bitmap.
struct TJpegPixels {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Bgrx;
};

// Decodes the picture in `bytes`, scaled down by libjpeg (1/2, 1/4 or 1/8) as far as both sides
// stay at least `minimumSide`; throws TJpegError when it cannot.
TJpegPixels DecodeJpeg(const std::string& bytes, int minimumSide);

}  // namespace sonvira
