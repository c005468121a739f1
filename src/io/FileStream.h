/*
 * Passes every read, write, seek and size call straight to the owned TFile, with no buffering of
 * its own; File() hands callers the file itself for what the stream interface lacks.
 */
#pragma once
// A stream over an open file, which it owns.
#include "io/Stream.h"

namespace sonvira {

class TFileStream : public TStream {
 public:
  explicit TFileStream(TFile file) : file_(std::move(file)) {}
  std::size_t Read(void* buffer, std::size_t count) override { return file_.Read(buffer, count); }
  std::size_t Write(const void* buffer, std::size_t count) override { return file_.Write(buffer, count); }
  std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override { return file_.Seek(offset, origin); }
  std::int64_t Size() override { return file_.Size(); }
  TFile& File() { return file_; }

 private:
  TFile file_;
};

}  // namespace sonvira
