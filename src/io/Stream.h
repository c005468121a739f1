#pragma once
// A byte stream: what readers read from and writers write to.
#include <cstdint>
#include <string>

#include "platform/Files.h"

namespace sonvira {

class TStream {
 public:
  virtual ~TStream() = default;
  // The count actually read or written; fewer at the end or on failure.
  virtual std::size_t Read(void* buffer, std::size_t count) = 0;
  virtual std::size_t Write(const void* buffer, std::size_t count) = 0;
  // The new position, or -1 when the stream cannot seek there.
  virtual std::int64_t Seek(std::int64_t offset, SeekOrigin origin) = 0;
  // The size by seeking to the end and back.
  virtual std::int64_t Size();
  std::int64_t Position() { return Seek(0, SeekOrigin::Current); }

  // Reads exactly `count` bytes or fails (false) leaving the position unspecified.
  bool ReadExact(void* buffer, std::size_t count) { return Read(buffer, count) == count; }
  bool WriteText(const std::string& text) { return Write(text.data(), text.size()) == text.size(); }
};

}  // namespace sonvira
