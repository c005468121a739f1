#include "songinfo/TagChain.h"

#include <optional>

#include "io/BufferedFileStream.h"

#include "songinfo/AACTag.h"
#include "songinfo/FolderImageTag.h"
#include "songinfo/Id3v1Tag.h"
#include "songinfo/Id3v2Tag.h"
#include "songinfo/MPEGAudioTag.h"
#include "songinfo/MPEGPlusTag.h"
#include "songinfo/MonkeyTag.h"
#include "songinfo/VorbisTag.h"
#include "songinfo/WinAmpTag.h"
#include "songinfo/WmaTag.h"

namespace sonvira {

namespace {

// One creator of the chain, made afresh for the song. `stream` is the caller's own stream, if
// any, which `source` then is.
struct TStep {
  const char* name;
  bool (*fill)(TSongInfo& song, TStream& source, TStream* stream);
  bool unnamedOnly = false;  // a step of the chain whose creator's name is not wanted
};

template <class TCreator>
bool FillBy(TSongInfo& song, TStream& source, TStream*) {
  return TCreator(source).Fill(song);
}

bool FillByMPEGAudio(TSongInfo& song, TStream& source, TStream* stream) {
  return (stream ? TMPEGAudioTag(*stream) : TMPEGAudioTag::OverOpenFile(source)).Fill(song);
}

// TWmaTag runs before TMPEGAudioTag and TMPEGPlusTag: an ASF file would otherwise lose its
// texts to a chance pair of MPEG frame headers anywhere in its data, and every ASF file
// passes for Musepack stream version 4.
// The MPEG audio and the Musepack creators write the same fields the same way (the file's
// three inner tags), so in a Musepack file the MPEG audio search, which reads the whole
// file, can only change which creator is named: it is skipped where the name is not wanted.
constexpr TStep kChain[] = {
    {"TId3v2Tag", FillBy<TId3v2Tag>},
    {"TId3v1Tag", FillBy<TId3v1Tag>},
    {"TMonkeyTag", FillBy<TMonkeyTag>},
    {"TVorbisTag", FillBy<TVorbisTag>},
    {"TAACTag", FillBy<TAACTag>},
    {"TWmaTag", FillBy<TWmaTag>},
    {"TMPEGPlusTag", FillBy<TMPEGPlusTag>, true},
    {"TMPEGAudioTag", FillByMPEGAudio},
    {"TMPEGPlusTag", FillBy<TMPEGPlusTag>},
};

std::string Fill(TSongInfo& song, TStream* stream, bool nameWanted) {
  // The readers share one open file: each of them reads little, and mostly the same bytes
  // at the start and the end. A file that cannot be opened is read by none of them.
  std::optional<TBufferedFileStream> file;
  TStream* source = stream;
  if (!source) {
    TFile opened = TFile::Open(song.FileName, FileMode::Read, FileShare::ReadWrite);
    if (!opened.IsOpen()) return {};
    source = &file.emplace(std::move(opened));
  }
  for (const TStep& step : kChain)
    if (!(step.unnamedOnly && nameWanted) && step.fill(song, *source, stream)) return step.name;
  return {};
}

}  // namespace

bool FillFromFileTags(TSongInfo& song, TStream* stream) { return !Fill(song, stream, false).empty(); }

std::string FillNamingCreator(TSongInfo& song, TStream* stream) { return Fill(song, stream, true); }

void FillFolderImage(TSongInfo& song) {
  if (song.ImageCount() == 0) TFolderImageTag().Fill(song);
}

void RefillSongInfo(TSongInfo& song, WindowHandle mainWindow, WindowHandle libraryWindow) {
  if (!TWinAmpTag(libraryWindow, mainWindow).Fill(song)) FillFromFileTags(song);
  FillFolderImage(song);
}

}  // namespace sonvira
