#include "songinfo/MPEGAudioTag.h"

#include "platform/CodePage.h"
#include "platform/Files.h"
#include "songinfo/InnerTags.h"
#include "songinfo/readers/MPEGaudio.h"

namespace sonvira {

// Taken whenever the file is of this format, also when it has no tag at all.
bool TMPEGAudioTag::Fill(TSongInfo& song) {
  TMPEGaudio reader;
  TFile writersKeptOut;
  // Where sharing cannot be denied, opening the file once more would only cost time.
  if (denyWriters_ && FileSharingEnforced()) {
    writersKeptOut = TFile::OpenWide(AnsiToUtf16(song.FileName), FileMode::Read, FileShare::Read);
    if (!writersKeptOut.IsOpen()) return false;
  }
  if (!reader.Read(stream_) || !reader.IsValid()) return false;
  FillInnerTags(song, reader.ID3v1, reader.APETag, reader.ID3v2, stream_);
  return true;
}

}  // namespace sonvira
