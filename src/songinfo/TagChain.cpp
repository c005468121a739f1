#include "songinfo/TagChain.h"

#include <functional>
#include <memory>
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

std::string FillFromFileTags(TSongInfo& song, TStream* stream) {
  // The readers share one open file: each of them reads little, and mostly the same bytes
  // at the start and the end. A file that cannot be opened is read by none of them.
  std::optional<TBufferedFileStream> file;
  TStream* source = stream;
  if (!source) {
    TFile opened = TFile::Open(song.FileName, FileMode::Read, FileShare::ReadWrite);
    if (!opened.IsOpen()) return {};
    source = &file.emplace(std::move(opened));
  }

  // TWmaTag runs before TMPEGPlusTag: every ASF file would otherwise pass for Musepack
  // stream version 4 and lose its texts.
  const struct {
    const char* name;
    std::function<std::unique_ptr<TTagCreator>()> make;
  } chain[] = {
      {"TId3v2Tag", [&] { return std::make_unique<TId3v2Tag>(*source); }},
      {"TId3v1Tag", [&] { return std::make_unique<TId3v1Tag>(*source); }},
      {"TMonkeyTag", [&] { return std::make_unique<TMonkeyTag>(*source); }},
      {"TVorbisTag", [&] { return std::make_unique<TVorbisTag>(*source); }},
      {"TAACTag", [&] { return std::make_unique<TAACTag>(*source); }},
      {"TMPEGAudioTag",
       [&] {
         return stream ? std::make_unique<TMPEGAudioTag>(*stream)
                       : std::make_unique<TMPEGAudioTag>(TMPEGAudioTag::OverOpenFile(*source));
       }},
      {"TWmaTag", [&] { return std::make_unique<TWmaTag>(*source); }},
      {"TMPEGPlusTag", [&] { return std::make_unique<TMPEGPlusTag>(*source); }},
  };
  for (const auto& creator : chain)
    if (creator.make()->Fill(song)) return creator.name;
  return {};
}

void FillFolderImage(TSongInfo& song) {
  if (song.ImageCount() == 0) TFolderImageTag().Fill(song);
}

void RefillSongInfo(TSongInfo& song, WindowHandle mainWindow, WindowHandle libraryWindow) {
  if (!TWinAmpTag(libraryWindow, mainWindow).Fill(song)) FillFromFileTags(song);
  FillFolderImage(song);
}

}  // namespace sonvira
