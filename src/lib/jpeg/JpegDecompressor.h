#pragma once
// A libjpeg decompressor over bytes in memory. libjpeg reports errors by a jump out of the
// library; that jump ends inside this owner, which then throws TJpegError.
#include <stdexcept>
#include <string>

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

}  // namespace sonvira
