#include "songinfo/MonkeyTag.h"

#include "songinfo/ApeFileTag.h"
#include "songinfo/ReaderSource.h"
#include "songinfo/readers/Monkey.h"

namespace sonvira {

bool TMonkeyTag::Fill(TSongInfo& song) {
  TMonkey reader;
  if (!ReadSong(reader, song, stream_) || !reader.IsValid() || !reader.APETag.Found) return false;
  CopyApeItems(reader.APETag, song);
  return true;
}

}  // namespace sonvira
