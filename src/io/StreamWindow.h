#pragma once
// A window of bytes over a stream, refilled by large reads, so that parsers of small
// records (frames, items, fields) cost one read per window and not per record. Positions
// are absolute; nothing past the end of the stream is ever handed out.
//
// Everything it hands out is a copy in the caller's storage: a refill replaces the window's
// bytes (and may move them), so no pointer into the window could stay valid across reads.
#include <cstdint>
#include <memory>
#include <string>

#include "io/Stream.h"

namespace sonvira {

class TStreamWindow {
 public:
  // `streamSize` bounds every read; `chunk` is the least amount read when refilling.
  TStreamWindow(TStream& stream, std::int64_t streamSize, std::size_t chunk);

  // Copies the `count` bytes at `position` to `out`. When they are not in the window, it is
  // refilled from `position` with at least `want` bytes (within the stream). False when the
  // stream ends before them or cannot be read.
  bool Copy(std::int64_t position, void* out, std::size_t count, std::size_t want = 0);
  // The same into `out`, which ends up `count` bytes long.
  bool Copy(std::int64_t position, std::size_t count, std::string& out, std::size_t want = 0);
  // The bytes from `position` up to the next zero byte, without it. False when the stream
  // ends before a zero byte or cannot be read.
  bool CopyToZero(std::int64_t position, std::string& out, std::size_t want = 0);

  std::int64_t StreamSize() const { return streamSize_; }

 private:
  bool Fill(std::int64_t position, std::size_t count, std::size_t want);
  std::size_t Available(std::int64_t position) const;
  const std::uint8_t* At(std::int64_t position) const { return buffer_.get() + (position - start_); }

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
