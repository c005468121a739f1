#pragma once
// A window of bytes over a stream, refilled by large reads, so that parsers of small
// records (frames, items, fields) cost one read per window and not per record. Positions
// are absolute; nothing past the end of the stream is ever handed out.
#include <cstdint>
#include <memory>

#include "io/Stream.h"

namespace sonvira {

class TStreamWindow {
 public:
  // `streamSize` bounds every read; `chunk` is the least amount read when refilling.
  TStreamWindow(TStream& stream, std::int64_t streamSize, std::size_t chunk);

  // Makes the `count` bytes at `position` available, reading at least `want` bytes from
  // there (within the stream) when they are not in the window yet. False when the stream
  // ends before them or cannot be read.
  bool Fill(std::int64_t position, std::size_t count, std::size_t want = 0);
  // The window's bytes from `position` on (valid after a successful Fill covering it).
  const std::uint8_t* At(std::int64_t position) const { return buffer_.get() + (position - start_); }
  // How many bytes the window holds from `position` on; 0 when it is outside.
  std::size_t Available(std::int64_t position) const;
  std::int64_t StreamSize() const { return streamSize_; }

 private:
  TStream& stream_;
  std::int64_t streamSize_;
  std::size_t chunk_;
  std::int64_t start_ = 0;
  // Grown as needed and never cleared: only the `length_` bytes read are handed out.
  std::unique_ptr<std::uint8_t[]> buffer_;
  std::size_t capacity_ = 0;
  std::size_t length_ = 0;
};

}  // namespace sonvira
