// libFuzzer target: TMonkey on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "io/MemoryStream.h"
#include "songinfo/readers/Monkey.h"

// Wraps the fuzz input in an in-memory stream and runs the Monkey reader over it; libFuzzer
// expects 0 back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sonvira::TMemoryStream stream(std::string(reinterpret_cast<const char*>(data), size));
  sonvira::TMonkey reader;
  reader.Read(stream);
  return 0;
}
