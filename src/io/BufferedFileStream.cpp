#include "io/BufferedFileStream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace sonvira {

bool TBufferedFileStream::TBlock::Covers(std::int64_t position, std::size_t count) const {
  if (length == 0 || position < start || position - start > static_cast<std::int64_t>(length)) return false;
  return toEnd || static_cast<std::uint64_t>(position - start) + count <= length;
}

std::int64_t TBufferedFileStream::Size() {
  if (size_ == -2) size_ = file_.Size();
  return size_;
}

std::int64_t TBufferedFileStream::Seek(std::int64_t offset, SeekOrigin origin) {
  if (!file_.IsOpen()) return -1;
  std::int64_t base = 0;
  if (origin == SeekOrigin::Current) base = position_;
  if (origin == SeekOrigin::End) base = Size();
  if (base < 0 || (offset > 0 && base > INT64_MAX - offset) || base + offset < 0) return -1;
  position_ = base + offset;
  return position_;
}

std::size_t TBufferedFileStream::Read(void* buffer, std::size_t count) {
  if (count == 0 || !file_.IsOpen()) return 0;
  for (const int i : {lastUsed_, 1 - lastUsed_}) {
    if (blocks_[i].Covers(position_, count)) {
      lastUsed_ = i;
      return CopyFrom(blocks_[i], buffer, count);
    }
  }
  if (count > kBlockSize) return ReadLarge(static_cast<std::uint8_t*>(buffer), count);

  // Near the end of the file the block ends with the file, so that it also holds the
  // tags that lie before the last bytes.
  const std::int64_t size = Size();
  if (size >= 0 && position_ >= size) return 0;
  lastUsed_ = 1 - lastUsed_;
  TBlock& block = blocks_[lastUsed_];
  block.start = position_;
  std::size_t want = kBlockSize;
  if (size >= 0 && size - position_ < static_cast<std::int64_t>(kBlockSize)) {
    want = std::max(kTailSize, static_cast<std::size_t>(size - position_));
    block.start = std::max<std::int64_t>(0, size - static_cast<std::int64_t>(want));
  }
  block.length = file_.ReadAt(block.start, block.bytes.data(), want);
  block.toEnd = block.length < want || block.start + static_cast<std::int64_t>(block.length) == size;
  return CopyFrom(block, buffer, count);
}

std::size_t TBufferedFileStream::ReadLarge(std::uint8_t* buffer, std::size_t count) {
  // What the blocks hold at the start and at the end of the range is not read again: a
  // search through the whole file would otherwise read the first and the last block twice.
  std::size_t done = 0;
  for (const TBlock& block : blocks_) {
    if (block.length == 0 || position_ < block.start || position_ >= block.start + static_cast<std::int64_t>(block.length))
      continue;
    done = CopyFrom(block, buffer, count);
    if (block.toEnd) return done;
    break;
  }
  // The block that holds the rest of the range from the nearest start on, if any.
  const std::size_t rest = count - done;
  std::size_t fromFile = rest;
  const TBlock* tail = nullptr;
  for (const TBlock& block : blocks_) {
    const std::int64_t offset = block.start - position_;
    if (offset > 0 && static_cast<std::uint64_t>(offset) < fromFile &&
        block.Covers(block.start, rest - static_cast<std::size_t>(offset))) {
      tail = &block;
      fromFile = static_cast<std::size_t>(offset);
    }
  }
  const std::size_t got = file_.ReadAt(position_, buffer + done, fromFile);
  position_ += static_cast<std::int64_t>(got);
  done += got;
  if (tail && got == fromFile) done += CopyFrom(*tail, buffer + done, count - done);
  return done;
}

std::size_t TBufferedFileStream::CopyFrom(const TBlock& block, void* buffer, std::size_t count) {
  const auto offset = static_cast<std::size_t>(position_ - block.start);
  if (offset >= block.length) return 0;
  const std::size_t n = std::min(count, block.length - offset);
  std::memcpy(buffer, block.bytes.data() + offset, n);
  position_ += static_cast<std::int64_t>(n);
  return n;
}

}  // namespace sonvira
