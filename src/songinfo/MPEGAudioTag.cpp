#include "songinfo/MPEGAudioTag.h"

#include "songinfo/InnerTags.h"
#include "songinfo/ReaderSource.h"
#include "songinfo/readers/MPEGaudio.h"

namespace sonvira {

// Taken whenever the file is of this format, also when it has no tag at all.
bool TMPEGAudioTag::Fill(TSongInfo& song) {
  TMPEGaudio reader;
  if (!ReadSongWide(reader, song, stream_) || !reader.IsValid()) return false;
  FillInnerTags(song, reader.ID3v1, reader.APETag, reader.ID3v2, stream_);
  return true;
}

}  // namespace sonvira
