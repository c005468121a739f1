#pragma once
#include "io/Stream.h"
#include "songinfo/TagCreator.h"

namespace sonvira {

// A Monkey's Audio file with its APE tag.
class TMonkeyTag : public TTagCreator {
 public:
  explicit TMonkeyTag(TStream& stream) : stream_(stream) {}
  bool Fill(TSongInfo& song) override;

 private:
  TStream& stream_;
};

}  // namespace sonvira
