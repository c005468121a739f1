#pragma once
// Musepack files, recognised by the stream version in the 32 bytes after the ID3v2 tag. The
// tag creator uses the verdict and the three tag readers.
#include <cstdint>
#include <string>

#include "io/Stream.h"
#include "songinfo/readers/APETag.h"
#include "songinfo/readers/ID3v1.h"
#include "songinfo/readers/ID3v2.h"

namespace sonvira {

class TMPEGplus {
 public:
  // False when the 32 header bytes cannot be read; the ID3v1 and APE readers are filled
  // only for a recognised file.
  bool Read(TStream& stream);
  // A stream version was recognised.
  bool IsValid() const { return valid_; }

  std::int64_t FileSize = 0;
  std::uint8_t StreamVersion = 0;  // 4, 5, 6, 7 or 71 (for 7.1); 0 when not recognised

  TID3v1 ID3v1;
  TID3v2 ID3v2;
  TAPETag APETag;

  static constexpr std::size_t kHeaderSize = 32;
  static std::uint8_t StreamVersionOf(const std::uint8_t (&header)[kHeaderSize]);

 private:
  bool valid_ = false;
};

}  // namespace sonvira
