#include "songinfo/MPEGPlusTag.h"

#include "songinfo/InnerTags.h"
#include "songinfo/readers/MPEGplus.h"

namespace sonvira {

// Taken whenever the file is of this format, also when it has no tag at all.
bool TMPEGPlusTag::Fill(TSongInfo& song) {
  TMPEGplus reader;
  if (!reader.Read(stream_) || !reader.IsValid()) return false;
  FillInnerTags(song, reader.ID3v1, reader.APETag, reader.ID3v2, stream_);
  return true;
}

}  // namespace sonvira
