#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "io/MemoryStream.h"
#include "songinfo/readers/MPEGplus.h"
#include "support/SongFile.h"
#include "support/TagBytes.h"
#include "support/TempFolder.h"

namespace sonvira {
namespace {

using test::TTempFolder;
using namespace std::string_literals;

std::string Id3v2Tag(std::size_t size) { return test::EmptyId3v2Tag(size, 4); }
std::string Id3v1Tag(const std::string& title) { return test::Id3v1Tag({.Title = title, .Genre = 0}); }

// A stream header of 32 bytes beginning with `start`, followed by some audio bytes.
std::string Musepack(const std::string& start, std::size_t audio = 300) {
  std::string file = start;
  file.resize(32 + audio, '\x55');
  return file;
}

TEST(MPEGplus, StreamVersionFromTheHeader) {
  struct TCase {
    std::string start;
    std::uint8_t version;
  } cases[] = {
      {"MP+\x07", 7},
      {"MP+\x17", 71},
      {"MP+\x27", 0},  // neither 7 nor 7.1, and 'P' does not hold an older version
      {"MPCK", 0},     // later stream versions
      {"\x00\x06"s, 4},  // (byte 1 AND 0x1F) >> 1 = 3
      {"\x00\x0E"s, 5},  // 7
      {"\x00\x16"s, 6},  // 11
      {"\xFF\xE6"s, 4},  // the bits above 0x1F do not count
      {"\x00\x07"s, 4},  // nor the lowest one
      {"\x00\x08"s, 0},
      {"RIFF", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.start));
    TMemoryStream stream(Musepack(c.start) + Id3v1Tag("Title"));
    TMPEGplus mpc;
    ASSERT_TRUE(mpc.Read(stream));
    EXPECT_EQ(mpc.StreamVersion, c.version);
    EXPECT_EQ(mpc.IsValid(), c.version != 0);
    // The end tags are read only for a recognised file.
    EXPECT_EQ(mpc.ID3v1.IsValid(), c.version != 0);
    if (c.version != 0) {
      EXPECT_EQ(mpc.ID3v1.Title, "Title");
    }
  }
}

TEST(MPEGplus, HeaderFollowsTheId3v2Tag) {
  const std::string file = Id3v2Tag(2048) + Musepack("MP+\x07");
  TMemoryStream stream(file);
  TMPEGplus mpc;
  ASSERT_TRUE(mpc.Read(stream));
  EXPECT_TRUE(mpc.ID3v2.IsValid());
  EXPECT_EQ(mpc.StreamVersion, 7);
  EXPECT_TRUE(mpc.IsValid());
  EXPECT_EQ(mpc.FileSize, static_cast<std::int64_t>(file.size()));

  // A tag whose size exceeds the file is not skipped: the header is read at offset 0.
  TMemoryStream brokenStream(Id3v2Tag(2048).substr(0, 100));
  ASSERT_TRUE(mpc.Read(brokenStream));
  EXPECT_EQ(mpc.ID3v2.TagSize, 0);
  EXPECT_FALSE(mpc.IsValid());
}

TEST(MPEGplus, FewerThan32HeaderBytesFail) {
  TMPEGplus mpc;
  TMemoryStream twenty(std::string("MP+\x17") + std::string(16, '\0'));
  EXPECT_FALSE(mpc.Read(twenty));
  EXPECT_FALSE(mpc.IsValid());

  // A tag that leaves fewer than 32 bytes behind it.
  TMemoryStream afterTag(Id3v2Tag(512) + "MP+\x07" + std::string(20, '\0'));
  EXPECT_FALSE(mpc.Read(afterTag));

  // Exactly 32 bytes are enough; the failing end tag reads do not count.
  TMemoryStream exact(Musepack("MP+\x17", 0));
  EXPECT_TRUE(mpc.Read(exact));
  EXPECT_TRUE(mpc.IsValid());
  EXPECT_EQ(mpc.StreamVersion, 71);
}

TEST(MPEGplus, ResetsBetweenReadsAndFailsWhereNoFileOpened) {
  TTempFolder folder;
  folder.Write("song.mpc", Musepack("MP+\x17") + Id3v1Tag("Title"));
  folder.Write("other.bin", Musepack("RIFF"));
  TMPEGplus mpc;
  auto song = test::SongFile(folder.File("song.mpc"));
  ASSERT_TRUE(mpc.Read(song));
  EXPECT_TRUE(mpc.IsValid());
  EXPECT_TRUE(mpc.ID3v1.IsValid());
  auto other = test::SongFile(folder.File("other.bin"));
  ASSERT_TRUE(mpc.Read(other));
  EXPECT_FALSE(mpc.IsValid());
  EXPECT_EQ(mpc.StreamVersion, 0);
  EXPECT_FALSE(mpc.ID3v1.IsValid());
  auto missing = test::SongFile(folder.File("missing.mpc"));
  EXPECT_FALSE(mpc.Read(missing));
  EXPECT_FALSE(mpc.IsValid());
}

}  // namespace
}  // namespace sonvira
