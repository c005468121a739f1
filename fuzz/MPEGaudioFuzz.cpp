// Any bytes through the MPEGaudio reader: it must neither crash, hang nor read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "io/MemoryStream.h"
#include "songinfo/readers/MPEGaudio.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  sonvira::TMemoryStream stream(std::string(reinterpret_cast<const char*>(data), size));
  sonvira::TMPEGaudio reader;
  reader.Read(stream);
  // The derived values do arithmetic on header fields.
  (void)reader.IsValid();
  (void)reader.BitRate();
  (void)reader.Duration();
  return 0;
}
