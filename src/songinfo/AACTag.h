#pragma once
#include "io/Stream.h"
#include "songinfo/TagCreator.h"

namespace sonvira {

// An AAC file and the tags it holds.
class TAACTag : public TTagCreator {
 public:
  explicit TAACTag(TStream& stream) : stream_(stream) {}
  bool Fill(TSongInfo& song) override;

 private:
  TStream& stream_;
};

}  // namespace sonvira
