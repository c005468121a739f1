/*
 * Measures the size by seeking to the end and back to the saved position.
 */
#include "io/Stream.h"

namespace sonvira {

std::int64_t TStream::Size() {
  const std::int64_t position = Seek(0, SeekOrigin::Current);
  const std::int64_t end = Seek(0, SeekOrigin::End);
  Seek(position, SeekOrigin::Begin);
  return end;
}

}  // namespace sonvira
