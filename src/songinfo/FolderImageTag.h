#pragma once
#include "songinfo/TagCreator.h"

namespace sonvira {

// The folder.jpg beside the song as its cover. Never takes the song.
class TFolderImageTag : public TTagCreator {
 public:
  bool Fill(TSongInfo& song) override;
};

}  // namespace sonvira
