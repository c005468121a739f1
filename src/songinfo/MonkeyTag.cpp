/*
 * Takes a Monkey's Audio file only when its APE tag is valid too, copying that tag's items.
 */
#include "songinfo/MonkeyTag.h"

#include "songinfo/ApeFileTag.h"
#include "songinfo/readers/Monkey.h"

namespace sonvira {

bool TMonkeyTag::Fill(TSongInfo& song) {
  TMonkey reader;
  if (!reader.Read(stream_) || !reader.IsValid() || !reader.APETag.IsValid()) return false;
  CopyApeItems(reader.APETag, song);
  return true;
}

}  // namespace sonvira
