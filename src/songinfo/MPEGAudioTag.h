#pragma once
#include "io/Stream.h"
#include "songinfo/TagCreator.h"

namespace sonvira {

// An MPEG audio file and the tags it holds.
class TMPEGAudioTag : public TTagCreator {
 public:
  explicit TMPEGAudioTag(TStream& stream) : stream_(stream) {}
  // Reads the file the record names through `file`, a stream the caller holds open over it.
  // Where the platform can deny writers, the file is still opened by name while it is read,
  // so that, as ever, others may not write it meanwhile.
  static TMPEGAudioTag OverOpenFile(TStream& file) {
    TMPEGAudioTag tag(file);
    tag.denyWriters_ = true;
    return tag;
  }
  bool Fill(TSongInfo& song) override;

 private:
  TStream& stream_;
  bool denyWriters_ = false;
};

}  // namespace sonvira
