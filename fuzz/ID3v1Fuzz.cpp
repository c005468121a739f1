// libFuzzer target: TID3v1 on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "io/MemoryStream.h"
#include "songinfo/readers/ID3v1.h"

// Reads the input as an ID3v1 tag from an in-memory stream, then calls the genre name and end-tag
// size on whatever was read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sonvira::TMemoryStream stream(std::string(reinterpret_cast<const char*>(data), size));
  sonvira::TID3v1 reader;
  reader.Read(stream);
  reader.GenreName();
  reader.EndTagsSize();
  return 0;
}
