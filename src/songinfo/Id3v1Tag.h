/*
 * Wraps an ID3v1 reader, owned or borrowed from a container reader, with its stream.
 */
#pragma once
#include <memory>

#include "io/Stream.h"
#include "songinfo/TagCreator.h"
#include "songinfo/readers/ID3v1.h"

namespace sonvira {

class TId3v1Tag : public TTagCreator {
 public:
  explicit TId3v1Tag(TStream& stream) : owned_(std::make_unique<TID3v1>()), reader_(*owned_), stream_(stream) {}
  TId3v1Tag(TID3v1& reader, TStream& stream) : reader_(reader), stream_(stream) {}
  bool Fill(TSongInfo& song) override;

 private:
  // Must stay above reader_, which the stream-only constructor binds to it; null when borrowed.
  std::unique_ptr<TID3v1> owned_;
  TID3v1& reader_;
  TStream& stream_;
};

}  // namespace sonvira
