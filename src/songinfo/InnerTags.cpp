/*
 * Runs the three tag creators over one stream; their results are ignored, so a missing tag is just
 * skipped.
 */
#include "songinfo/InnerTags.h"

#include "songinfo/ApeFileTag.h"
#include "songinfo/Id3v1Tag.h"
#include "songinfo/Id3v2Tag.h"

namespace sonvira {

void FillInnerTags(TSongInfo& song, TID3v1& id3v1, TAPETag& ape, TID3v2& id3v2, TStream& stream) {
  TId3v1Tag(id3v1, stream).Fill(song);
  TApeFileTag(ape, stream).Fill(song);
  TId3v2Tag(id3v2, stream).Fill(song);
}

}  // namespace sonvira
