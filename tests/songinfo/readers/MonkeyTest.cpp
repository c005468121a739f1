/*
 * Checks the Monkey's Audio reader on headers built byte by byte. OldHeader and NewHeader write
 * the two header forms, Audio appends filler, and ReadBytes reads the result through a memory
 * stream into a TMonkey that the caller keeps. Several tests reuse one reader, which shows that
 * each Read replaces what the previous one left. The case tables change one header field at a time
 * and check Read's result and IsValid separately, because a header can be read in full and still
 * be invalid.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "io/MemoryStream.h"
#include "songinfo/readers/Monkey.h"
#include "support/SongFile.h"
#include "support/TagBytes.h"
#include "support/TempFolder.h"

namespace sonvira {
namespace {

using namespace std::string_literals;

// Little-endian bytes: Le16 keeps the low 16 bits and Le32 joins the two halves, so Le32(44100)
// gives 0x44, 0xAC, 0x00, 0x00.
std::string Le16(std::uint32_t value) { return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF)}; }
std::string Le32(std::uint32_t value) { return Le16(value & 0xFFFF) + Le16(value >> 16); }

struct TOldHeader {
  std::uint16_t version = 3970;
  std::uint16_t compression = 2000;
  std::uint16_t flags = 0;
  std::uint16_t channels = 2;
  std::uint32_t sampleRate = 44100;
  std::uint32_t totalFrames = 3;
  std::uint32_t finalBlocks = 100;
};

// The older header is 36 bytes: the magic, four 16-bit fields, the sample rate, two 32-bit values
// written as 44 and 0, the frame count, the final frame's blocks and a closing zero.
std::string OldHeader(const TOldHeader& h) {
  return "MAC " + Le16(h.version) + Le16(h.compression) + Le16(h.flags) + Le16(h.channels) + Le32(h.sampleRate) +
         Le32(44) + Le32(0) + Le32(h.totalFrames) + Le32(h.finalBlocks) + Le32(0);
}

struct TNewHeader {
  std::uint16_t version = 3990;
  std::uint32_t descriptorSize = 52;
  std::uint32_t headerSize = 24;
  std::uint32_t blocksPerFrame = 73728;
  std::uint32_t finalBlocks = 5000;
  std::uint32_t totalFrames = 10;
  std::uint16_t bits = 16;
  std::uint16_t channels = 2;
  std::uint32_t sampleRate = 44100;
};

// Writes a 52-byte descriptor (magic, version, zero pad, descriptor and header sizes, then 36
// bytes of 0x01), pads it when descriptorSize exceeds 52, then appends a 24-byte header with
// compression level 4000, so the default is 76 bytes. headerSize is only declared and never
// changes the bytes written, which lets a case claim less than is present.
std::string NewHeader(const TNewHeader& h) {
  const std::string descriptor = "MAC " + Le16(h.version) + Le16(0) + Le32(h.descriptorSize) + Le32(h.headerSize) +
                                 std::string(36, '\x01');
  const std::string extra(h.descriptorSize > 52 ? h.descriptorSize - 52 : 0, '\x02');
  return descriptor + extra + Le16(4000) + Le16(0) + Le32(h.blocksPerFrame) + Le32(h.finalBlocks) +
         Le32(h.totalFrames) + Le16(h.bits) + Le16(h.channels) + Le32(h.sampleRate);
}

std::string Audio() { return std::string(400, '\x33'); }

bool ReadBytes(const std::string& bytes, TMonkey& monkey) {
  TMemoryStream stream(bytes);
  return monkey.Read(stream);
}

TEST(Monkey, ReadsTheHeaderOfVersion3980AndLater) {
  TMonkey monkey;
  ASSERT_TRUE(ReadBytes(NewHeader({}) + Audio(), monkey));
  EXPECT_TRUE(monkey.IsValid());
  EXPECT_EQ(monkey.Version, 3990);
  EXPECT_EQ(monkey.CompressionLevel, 4000);
  EXPECT_EQ(monkey.BlocksPerFrame, 73728u);
  EXPECT_EQ(monkey.FinalFrameBlocks, 5000u);
  EXPECT_EQ(monkey.TotalFrames, 10u);
  // (10 - 1) * 73728 + 5000 = 668552: every frame but the last counts in full.
  EXPECT_EQ(monkey.TotalSamples, 668552u);
  EXPECT_EQ(monkey.BitsPerSample, 16);
  EXPECT_EQ(monkey.Channels, 2);
  EXPECT_EQ(monkey.SampleRate, 44100u);
  EXPECT_EQ(monkey.FileSize, static_cast<std::int64_t>(NewHeader({}).size() + 400));

  // A 70-byte cut ends inside the 24-byte header that follows the 52-byte descriptor, and a
  // 50-byte cut ends inside the descriptor itself, so both reads fail. Writing 0xFFFFFFF0 into
  // bytes 8 to 11 declares a descriptor far longer than the data.
  struct Case {
    const char* name;
    std::string bytes;
    bool read, valid;
  } cases[] = {
      {"longer descriptor is skipped", NewHeader({.descriptorSize = 60}) + Audio(), true, true},
      {"header cut at its declared size", NewHeader({.headerSize = 20}) + Audio(), true, false},  // no sample rate
      {"no frames", NewHeader({.totalFrames = 0}) + Audio(), true, false},
      {"no channels", NewHeader({.channels = 0}) + Audio(), true, false},
      {"no bits", NewHeader({.bits = 0}) + Audio(), true, false},
      {"header past the end", NewHeader({}).substr(0, 70), false, false},
      {"descriptor past the end", NewHeader({}).substr(0, 50), false, false},
      {"descriptor pointing far behind the end", NewHeader({}).replace(8, 4, Le32(0xFFFFFFF0)), false, false},
  };
  // One reader serves every case, so each invalid case also shows that the valid result before it
  // was dropped.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadBytes(c.bytes, monkey), c.read);
    EXPECT_EQ(monkey.IsValid(), c.valid);
  }
}

// The table expects 294912 blocks per frame from version 3950 on, 73728 at 3900 and at 3810 with
// compression 4000, and 9216 at 3810 with 3000 and at 3700 with 4000. Flag 0x01 gives 8 bits, and
// 0x08 gives 24 even when 0x01 is also set.
TEST(Monkey, DerivesSampleSizeAndFrameSizeOfOlderVersions) {
  struct Case {
    TOldHeader header;
    int bits;
    std::uint32_t blocksPerFrame;
  } cases[] = {
      {{}, 16, 294912},
      {{.flags = 0x01}, 8, 294912},
      {{.flags = 0x08}, 24, 294912},
      {{.flags = 0x09}, 24, 294912},
      {{.version = 3950}, 16, 294912},
      {{.version = 3900}, 16, 73728},
      {{.version = 3810, .compression = 4000}, 16, 73728},
      {{.version = 3810, .compression = 3000}, 16, 9216},
      {{.version = 3700, .compression = 4000}, 16, 9216},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.header.version << " " << c.header.compression << " " << c.header.flags);
    TMonkey monkey;
    EXPECT_TRUE(ReadBytes(OldHeader(c.header) + Audio(), monkey));
    EXPECT_EQ(monkey.BitsPerSample, c.bits);
    EXPECT_EQ(monkey.BlocksPerFrame, c.blocksPerFrame);
    // Each header has 3 frames with 100 blocks in the last, so the total is two full frames plus
    // 100.
    EXPECT_EQ(monkey.TotalSamples, 2u * c.blocksPerFrame + 100u);
    EXPECT_EQ(monkey.SampleRate, 44100u);
    EXPECT_EQ(monkey.Channels, 2);
  }
  TMonkey monkey;
  EXPECT_TRUE(ReadBytes(OldHeader({.totalFrames = 0}) + Audio(), monkey));
  EXPECT_FALSE(monkey.IsValid());
  // 35 bytes stop one short of the 36-byte header, so Read fails; the whole header with no audio
  // after it still reads as valid.
  EXPECT_FALSE(ReadBytes(OldHeader({}).substr(0, 35), monkey));
  EXPECT_FALSE(monkey.IsValid());
  EXPECT_TRUE(ReadBytes(OldHeader({}), monkey));  // exactly the header
  EXPECT_TRUE(monkey.IsValid());
}

TEST(Monkey, FindsTheHeaderBehindAnId3v2TagAndReadsTheOtherTags) {
  const std::string id3v2 = test::Id3v2Tag(3, test::Id3v2Frame(3, "TIT2", test::Latin("Title")), 20);
  const std::string ape = test::ApeTag({{"Album", "Disco"}}, false);
  const std::string id3v1 = test::Id3v1Tag({.Genre = 0x11});
  TMonkey monkey;
  ASSERT_TRUE(ReadBytes(id3v2 + NewHeader({}) + Audio() + ape + id3v1, monkey));
  EXPECT_TRUE(monkey.ID3v2.IsValid());
  EXPECT_EQ(monkey.ID3v2.Title, "Title");
  EXPECT_TRUE(monkey.APETag.IsValid());
  EXPECT_EQ(monkey.APETag.ValueOf("ALBUM"), "Disco");
  EXPECT_TRUE(monkey.ID3v1.IsValid());
  EXPECT_EQ(monkey.ID3v1.GenreName(), "Rock");

  // Without the tag the header is looked for at the start, and a file that is no
  // Monkey's Audio forgets the tags of the previous one.
  EXPECT_TRUE(ReadBytes(id3v2.substr(3) + NewHeader({}) + Audio(), monkey));
  // Without 'ID3' at the start, the tag's remaining bytes stand where 'MAC ' is expected, so the
  // read succeeds but the result is invalid.
  EXPECT_FALSE(monkey.IsValid());
  // A read that finds no Monkey's Audio header still returns true, and it clears the tags and
  // sample count left by the earlier file.
  EXPECT_TRUE(ReadBytes("RIFF" + Audio(), monkey));
  EXPECT_FALSE(monkey.IsValid());
  EXPECT_FALSE(monkey.ID3v2.IsValid());
  EXPECT_FALSE(monkey.APETag.IsValid());
  EXPECT_EQ(monkey.TotalSamples, 0u);
  EXPECT_FALSE(ReadBytes("MAC", monkey));  // the stream ends before the version
}

TEST(Monkey, ReadsAFileAndFailsWhereNoneOpened) {
  test::TTempFolder folder;
  folder.Write("song.ape", NewHeader({}) + Audio());
  TMonkey monkey;
  auto song = test::SongFile(folder.File("song.ape"));
  EXPECT_TRUE(monkey.Read(song));
  EXPECT_TRUE(monkey.IsValid());
  auto missing = test::SongFile(folder.File("missing.ape"));
  EXPECT_FALSE(monkey.Read(missing));
  EXPECT_FALSE(monkey.IsValid());
}

}  // namespace
}  // namespace sonvira
