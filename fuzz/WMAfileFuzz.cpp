// Any bytes through the WMA reader: it must neither crash, hang nor read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "io/MemoryStream.h"
#include "songinfo/readers/WMAfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  sonvira::TMemoryStream stream(std::string(reinterpret_cast<const char*>(data), size));
  sonvira::TWMAfile reader;
  reader.Read(stream);
  (void)reader.IsValid();
  return 0;
}
