#include "songinfo/TagChain.h"

#include <functional>
#include <memory>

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
  // TWmaTag runs before TMPEGPlusTag: every ASF file would otherwise pass for Musepack
  // stream version 4 and lose its texts.
  const struct {
    const char* name;
    std::function<std::unique_ptr<TTagCreator>()> make;
  } chain[] = {
      {"TId3v2Tag", [&] { return std::make_unique<TId3v2Tag>(stream); }},
      {"TId3v1Tag", [&] { return std::make_unique<TId3v1Tag>(stream); }},
      {"TMonkeyTag", [&] { return std::make_unique<TMonkeyTag>(stream); }},
      {"TVorbisTag", [&] { return std::make_unique<TVorbisTag>(stream); }},
      {"TAACTag", [&] { return std::make_unique<TAACTag>(stream); }},
      {"TMPEGAudioTag", [&] { return std::make_unique<TMPEGAudioTag>(stream); }},
      {"TWmaTag", [&] { return std::make_unique<TWmaTag>(stream); }},
      {"TMPEGPlusTag", [&] { return std::make_unique<TMPEGPlusTag>(stream); }},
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
