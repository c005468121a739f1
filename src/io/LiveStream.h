#pragma once
// A stream whose reads and writes go to callbacks: downloads write into it and the
// callback collects the bytes. It has no size and no position of its own.
#include <cstddef>

#include "io/Stream.h"

namespace sonvira {

class TLiveStream : public TStream {
 public:
  // Each callback takes (context, buffer, count) and returns the count it handled.
  using WriteCallback = std::size_t (*)(void* context, const void* buffer, std::size_t count);
  using ReadCallback = std::size_t (*)(void* context, void* buffer, std::size_t count);

  TLiveStream(WriteCallback write, void* writeContext, ReadCallback read, void* readContext)
      : read_(read), readContext_(readContext), write_(write), writeContext_(writeContext) {}

  // Without a callback, everything counts as read or written.
  std::size_t Read(void* buffer, std::size_t count) override {
    return read_ ? read_(readContext_, buffer, count) : count;
  }
  std::size_t Write(const void* buffer, std::size_t count) override {
    return write_ ? write_(writeContext_, buffer, count) : count;
  }
  std::int64_t Seek(std::int64_t, SeekOrigin) override { return 0; }

 private:
  ReadCallback read_;
  void* readContext_;
  WriteCallback write_;
  void* writeContext_;
};

}  // namespace sonvira
