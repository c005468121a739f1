// libFuzzer target: the whole file part of the refill chain on one buffer, as if it were a song file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "io/MemoryStream.h"
#include "songinfo/SongInfo.h"
#include "songinfo/TagChain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sonvira::TMemoryStream stream(std::string(reinterpret_cast<const char*>(data), size));
  sonvira::TSongInfo song;
  song.SetFileName("C:\\Music\\song");
  sonvira::FillFromFileTags(song, &stream);
  return 0;
}
