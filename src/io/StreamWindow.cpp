/*
 * Serves byte ranges from one buffered window over the stream. Each Copy variant calls Fill, which
 * refuses ranges beyond streamSize_ and refills the window from the requested position only when
 * the bytes are not already held. CopyToZero walks on window by window until it meets a zero byte.
 */
#include "io/StreamWindow.h"

#include <algorithm>
#include <cstring>

namespace sonvira {

TStreamWindow::TStreamWindow(TStream& stream, std::int64_t streamSize, std::size_t chunk)
    : stream_(stream), streamSize_(std::max<std::int64_t>(streamSize, 0)), chunk_(chunk) {}

bool TStreamWindow::Copy(std::int64_t position, void* out, std::size_t count, std::size_t want) {
  if (!Fill(position, count, want)) return false;
  if (count > 0) std::memcpy(out, At(position), count);
  return true;
}

bool TStreamWindow::Copy(std::int64_t position, std::size_t count, std::string& out, std::size_t want) {
  if (!Fill(position, count, want)) return false;
  // With a count of 0 no pointer into the window is formed, as the buffer may not exist yet.
  out.assign(reinterpret_cast<const char*>(count > 0 ? At(position) : nullptr), count);
  return true;
}

bool TStreamWindow::CopyToZero(std::int64_t position, std::string& out, std::size_t want) {
  out.clear();
  for (;;) {
    if (!Fill(position, 1, want)) return false;
    const auto* bytes = reinterpret_cast<const char*>(At(position));
    const std::size_t available = Available(position);
    const auto* zero = static_cast<const char*>(std::memchr(bytes, 0, available));
    out.append(bytes, zero ? static_cast<std::size_t>(zero - bytes) : available);
    if (zero) return true;
    // The next Fill finds nothing held at this position and refills from it, so a long text costs
    // one read per window.
    position += static_cast<std::int64_t>(available);
  }
}

std::size_t TStreamWindow::Available(std::int64_t position) const {
  if (position < start_ || position - start_ >= static_cast<std::int64_t>(length_)) return 0;
  return length_ - static_cast<std::size_t>(position - start_);
}

bool TStreamWindow::Fill(std::int64_t position, std::size_t count, std::size_t want) {
  if (position < 0 || position > streamSize_) return false;
  // position lies within the stream here, so left cannot be negative; a count running past the end
  // fails before any read.
  const auto left = static_cast<std::uint64_t>(streamSize_ - position);
  if (count > left) return false;
  if (count == 0 || Available(position) >= count) return true;
  const std::size_t amount =
      static_cast<std::size_t>(std::min<std::uint64_t>(std::max({count, want, chunk_}), left));
  if (stream_.Seek(position, SeekOrigin::Begin) != position) return false;
  if (amount > capacity_) {
    buffer_ = std::make_unique_for_overwrite<std::uint8_t[]>(amount);
    capacity_ = amount;
  }
  start_ = position;
  length_ = stream_.Read(buffer_.get(), amount);
  // A short read still replaces the window; the call fails unless it yielded at least count bytes.
  return length_ >= count;
}

}  // namespace sonvira
