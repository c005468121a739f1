// libFuzzer target: the whole file part of the refill chain on one buffer, as if it were a song
// file; the player's chain, which skips the MPEG audio search where only the creator's name
// depends on it, must write the same record as the chain that names the creator.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "io/MemoryStream.h"
#include "songinfo/SongInfo.h"
#include "songinfo/TagChain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sonvira::TMemoryStream stream(std::string(reinterpret_cast<const char*>(data), size));
  sonvira::TSongInfo song;
  song.SetFileName("C:\\Music\\song");
  sonvira::TSongInfo named = song;
  const bool taken = sonvira::FillFromFileTags(song, &stream);
  const std::string creator = sonvira::FillNamingCreator(named, &stream);
  if (taken == creator.empty() || !(song == named)) std::abort();
  return 0;
}
