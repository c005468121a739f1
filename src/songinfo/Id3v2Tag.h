#pragma once
#include <memory>

#include "io/Stream.h"
#include "songinfo/TagCreator.h"
#include "songinfo/readers/ID3v2.h"

namespace sonvira {

class TId3v2Tag : public TTagCreator {
 public:
  explicit TId3v2Tag(TStream& stream) : owned_(std::make_unique<TID3v2>()), reader_(*owned_), stream_(stream) {}
  // Wraps a container reader's tag reader, which it does not own.
  TId3v2Tag(TID3v2& reader, TStream& stream) : reader_(reader), stream_(stream) {}
  bool Fill(TSongInfo& song) override;

 private:
  std::unique_ptr<TID3v2> owned_;
  TID3v2& reader_;
  TStream& stream_;
};

}  // namespace sonvira
