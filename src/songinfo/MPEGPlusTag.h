#pragma once
#include "io/Stream.h"
#include "songinfo/TagCreator.h"

namespace sonvira {

// A Musepack file and the tags it holds.
class TMPEGPlusTag : public TTagCreator {
 public:
  explicit TMPEGPlusTag(TStream& stream) : stream_(stream) {}
  bool Fill(TSongInfo& song) override;

 private:
  TStream& stream_;
};

}  // namespace sonvira
