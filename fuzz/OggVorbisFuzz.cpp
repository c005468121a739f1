// Any bytes through the Ogg Vorbis reader: it must neither crash, hang nor read out of bounds,
// and the values worked out from what it read must stay defined.
#include <cstddef>
#include <cstdint>
#include <string>

#include "io/MemoryStream.h"
#include "songinfo/readers/OggVorbis.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  sonvira::TMemoryStream stream(std::string(reinterpret_cast<const char*>(data), size));
  sonvira::TOggVorbis reader;
  reader.Read(stream);
  (void)reader.IsValid();
  (void)reader.Duration();
  (void)reader.BitRate();
  (void)reader.EncoderVersion();
  return 0;
}
