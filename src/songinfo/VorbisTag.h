#pragma once
#include "io/Stream.h"
#include "songinfo/TagCreator.h"

namespace sonvira {

// An Ogg Vorbis file with its comments.
class TVorbisTag : public TTagCreator {
 public:
  explicit TVorbisTag(TStream& stream) : stream_(stream) {}
  bool Fill(TSongInfo& song) override;

 private:
  TStream& stream_;
};

}  // namespace sonvira
