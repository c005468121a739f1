/*
 * Keeps one buffer of consecutive stream bytes and refills it only when a request is not wholly
 * inside it.
 */
#include "songinfo/readers/StreamWindow.h"

#include <algorithm>

namespace sonvira {

TStreamWindow::TStreamWindow(TStream& stream, std::int64_t streamSize, std::size_t chunk)
    : stream_(stream), streamSize_(std::max<std::int64_t>(streamSize, 0)), chunk_(chunk) {}

std::size_t TStreamWindow::Available(std::int64_t position) const {
  // Zero before the window or at or past its end; e.g. start 100 and length 50 give 20 at 130.
  if (position < start_ || position - start_ >= static_cast<std::int64_t>(length_)) return 0;
  return length_ - static_cast<std::size_t>(position - start_);
}

bool TStreamWindow::Fill(std::int64_t position, std::size_t count, std::size_t want) {
  if (position < 0 || position > streamSize_) return false;
  const auto left = static_cast<std::uint64_t>(streamSize_ - position);
  if (count > left) return false;
  if (count == 0 || Available(position) >= count) return true;
  // The largest of count, want and chunk, cut to what is left; e.g. count 4 and chunk 4096 with
  // 1000 left read 1000.
  const std::size_t amount =
      static_cast<std::size_t>(std::min<std::uint64_t>(std::max({count, want, chunk_}), left));
  if (stream_.Seek(position, SeekOrigin::Begin) != position) return false;
  if (amount > capacity_) {
    buffer_ = std::make_unique_for_overwrite<std::uint8_t[]>(amount);
    capacity_ = amount;
  }
  start_ = position;
  // A short read still replaces the window, so later calls see only the bytes actually read.
  length_ = stream_.Read(buffer_.get(), amount);
  return length_ >= count;
}

}  // namespace sonvira
