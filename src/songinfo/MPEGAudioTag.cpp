#include "songinfo/MPEGAudioTag.h"

#include "songinfo/InnerTags.h"
#include "songinfo/ReaderSource.h"
#include "songinfo/readers/MPEGaudio.h"

namespace sonvira {

// Taken whenever the file is of this format, also when it has no tag at all.
bool TMPEGAudioTag::Fill(TSongInfo& song) {
  TMPEGaudio reader;
  bool read = false;
  // Where sharing cannot be denied, opening the file once more would only cost time.
  if (denyWriters_ && FileSharingEnforced()) {
    const TFile writersKeptOut = TFile::OpenWide(AnsiToUtf16(song.FileName), FileMode::Read, FileShare::Read);
    read = writersKeptOut.IsOpen() && reader.Read(*stream_);
  } else {
    read = ReadSongWide(reader, song, stream_);
  }
  if (!read || !reader.IsValid()) return false;
  FillInnerTags(song, reader.ID3v1, reader.APETag, reader.ID3v2, stream_);
  return true;
}

}  // namespace sonvira
