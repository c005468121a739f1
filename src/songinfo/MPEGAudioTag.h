#pragma once
#include "io/Stream.h"
#include "songinfo/TagCreator.h"

namespace sonvira {

// An MPEG audio file and the tags it holds.
class TMPEGAudioTag : public TTagCreator {
 public:
  explicit TMPEGAudioTag(TStream* stream = nullptr) : stream_(stream) {}
  bool Fill(TSongInfo& song) override;

 private:
  TStream* stream_;
};

}  // namespace sonvira
