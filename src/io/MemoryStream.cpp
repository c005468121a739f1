/*
 * Implements the in-memory stream over a std::string. Reads copy from the current position, writes
 * overwrite and then extend the string, and a seek may move past the end, leaving a gap that the
 * next write fills with zero bytes.
 */
#include "io/MemoryStream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace sonvira {

std::size_t TMemoryStream::Read(void* buffer, std::size_t count) {
  if (position_ >= bytes_.size()) return 0;
  const std::size_t n = std::min(count, bytes_.size() - position_);
  std::memcpy(buffer, bytes_.data() + position_, n);
  position_ += n;
  return n;
}

std::size_t TMemoryStream::Write(const void* buffer, std::size_t count) {
  if (count == 0) return 0;
  // The gap left by a seek past the end is zero-filled so that the write lands exactly at
  // position_.
  if (position_ > bytes_.size()) bytes_.resize(position_, '\0');
  const std::size_t overlap = std::min(count, bytes_.size() - position_);
  // replace swaps the overlapping bytes and appends the rest: writing 4 bytes at position 2 of
  // "abcd" replaces "cd" and grows the string to 6 bytes.
  bytes_.replace(position_, overlap, static_cast<const char*>(buffer), count);
  position_ += count;
  return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, SeekOrigin origin) {
  std::int64_t base = 0;
  if (origin == SeekOrigin::Current) base = static_cast<std::int64_t>(position_);
  if (origin == SeekOrigin::End) base = static_cast<std::int64_t>(bytes_.size());
  // Overflow-safe: offsets come from untrusted lengths.
  if ((offset > 0 && base > INT64_MAX - offset) || base + offset < 0) return -1;
  // Keeps the cast to size_t below exact even where size_t has 32 bits.
  if (static_cast<std::uint64_t>(base + offset) > SIZE_MAX / 2) return -1;
  position_ = static_cast<std::size_t>(base + offset);
  return base + offset;
}

}  // namespace sonvira
