#pragma once
// Where a reader-based creator reads the song: the file named by the record, or a stream
// standing in for it (the fuzzer and tools read one buffer through the whole chain).
#include <string>

#include "io/Stream.h"
#include "platform/CodePage.h"
#include "songinfo/SongInfo.h"

namespace sonvira {

template <class TReader>
bool ReadSong(TReader& reader, const TSongInfo& song, TStream* stream) {
  return stream ? reader.Read(*stream) : reader.Read(song.FileName);
}

// The MPEG audio reader takes its file name as UTF-16.
template <class TReader>
bool ReadSongWide(TReader& reader, const TSongInfo& song, TStream* stream) {
  return stream ? reader.Read(*stream) : reader.Read(AnsiToUtf16(song.FileName));
}

}  // namespace sonvira
