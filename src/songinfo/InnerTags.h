#pragma once
#include "io/Stream.h"
#include "songinfo/SongInfo.h"
#include "songinfo/readers/APETag.h"
#include "songinfo/readers/ID3v1.h"
#include "songinfo/readers/ID3v2.h"

namespace sonvira {

// The tags inside a container file, ID3v1 first, then APE, then ID3v2, so that with several
// tags present ID3v2 wins over APE, which wins over ID3v1.
void FillInnerTags(TSongInfo& song, TID3v1& id3v1, TAPETag& ape, TID3v2& id3v2, TStream& stream);

}  // namespace sonvira
