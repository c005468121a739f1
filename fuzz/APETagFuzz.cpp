// libFuzzer target: TAPETag on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "io/MemoryStream.h"
#include "songinfo/readers/APETag.h"

// Puts the fuzz input into an in-memory stream and reads it as an APE tag, then looks up one key
// so that value lookup runs on whatever was parsed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sonvira::TMemoryStream stream(std::string(reinterpret_cast<const char*>(data), size));
  sonvira::TAPETag reader;
  reader.Read(stream);
  reader.ValueOf("TITLE");
  return 0;
}
