#pragma once
#include "io/Stream.h"
#include "songinfo/TagCreator.h"

namespace sonvira {

// A WMA file with its texts, size and bit rate.
class TWmaTag : public TTagCreator {
 public:
  explicit TWmaTag(TStream& stream) : stream_(stream) {}
  bool Fill(TSongInfo& song) override;

 private:
  TStream& stream_;
};

}  // namespace sonvira
