/*
 * Exercises TMemoryStream over ten bytes: reads stop at the end, impossible seeks answer -1, and
 * writes past the end pad the gap with zero bytes.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "io/MemoryStream.h"

namespace sonvira {
namespace {

TEST(MemoryStream, ReadsWritesAndRefusesImpossibleSeeks) {
  TMemoryStream stream(std::string("0123456789"));
  char buffer[4] = {};
  EXPECT_EQ(stream.Seek(8, SeekOrigin::Begin), 8);
  EXPECT_EQ(stream.Read(buffer, 4), 2u);
  EXPECT_EQ(stream.Read(buffer, 4), 0u);
  // From an end of 10, an offset of -11 would land at -1, before the start.
  EXPECT_EQ(stream.Seek(-11, SeekOrigin::End), -1);
  // After the two reads the position is 10, so adding INT64_MAX would overflow.
  EXPECT_EQ(stream.Seek(INT64_MAX, SeekOrigin::Current), -1);
  EXPECT_EQ(stream.Seek(2, SeekOrigin::End), 12);
  EXPECT_EQ(stream.Write("ab", 2), 2u);  // past the end: the gap is zero bytes
  EXPECT_EQ(stream.Bytes(), std::string("0123456789\0\0ab", 14));
  EXPECT_EQ(stream.Seek(1, SeekOrigin::Begin), 1);
  EXPECT_EQ(stream.Write("XY", 2), 2u);
  EXPECT_EQ(stream.Bytes().substr(0, 4), "0XY3");
  EXPECT_EQ(stream.Size(), 14);
}

}  // namespace
}  // namespace sonvira
