#pragma once
// A read-only stream over an open file, which it owns. It keeps the last two blocks it read,
// so that the tag readers, which each take a few small pieces from the start and the end of
// a file, cost a few reads of the file between them and not one or two per piece. Reads
// larger than a block go straight to the file. The file's size is taken once.
#include <array>
#include <cstdint>
#include <utility>

#include "io/Stream.h"

namespace sonvira {

class TBufferedFileStream : public TStream {
 public:
  static constexpr std::size_t kBlockSize = 4096;
  // The least a block that ends with the file holds. The tags at the end (ID3v1, an APE
  // footer, a Lyrics3 header) take its last few hundred bytes; what lies before them is read
  // when asked for. Every byte read costs: in a list of songs, the file's pages are rarely
  // in the processor's caches.
  static constexpr std::size_t kTailSize = 1024;

  explicit TBufferedFileStream(TFile file) : file_(std::move(file)) {}

  std::size_t Read(void* buffer, std::size_t count) override;
  // Nothing is written: the stream is for reading.
  std::size_t Write(const void*, std::size_t) override { return 0; }
  std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;
  std::int64_t Size() override;

 private:
  struct TBlock {
    std::int64_t start = 0;
    std::array<std::uint8_t, kBlockSize> bytes;
    std::size_t length = 0;  // of them read; 0 for an unused block
    bool toEnd = false;      // nothing lies behind these bytes: they end the file
    bool Covers(std::int64_t position, std::size_t count) const;
  };

  // A read larger than a block: the file gives what the blocks do not hold.
  std::size_t ReadLarge(std::uint8_t* buffer, std::size_t count);
  // Hands out what `block` holds from the position on, and moves the position past it.
  std::size_t CopyFrom(const TBlock& block, void* buffer, std::size_t count);

  TFile file_;
  std::int64_t size_ = -2;  // -2 until taken
  std::int64_t position_ = 0;
  TBlock blocks_[2];
  int lastUsed_ = 0;  // the block served last; the other one is refilled
};

}  // namespace sonvira
