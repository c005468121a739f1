#pragma once
#include "songinfo/SongInfo.h"

namespace sonvira {

// One source of song information. A creator lives for one Fill.
class TTagCreator {
 public:
  virtual ~TTagCreator() = default;
  // Writes what the source knows into the record; true when this creator has taken the
  // song, which ends its step of the refill.
  virtual bool Fill(TSongInfo& song) {
    (void)song;
    return false;
  }
};

}  // namespace sonvira
