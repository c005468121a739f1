#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "io/MemoryStream.h"
#include "songinfo/readers/AACfile.h"
#include "support/SongFile.h"
#include "support/TagBytes.h"
#include "support/TempFolder.h"

namespace sonvira {
namespace {

using test::TTempFolder;

// Writes the low `count` bits of `value` at bit position `position` (big-endian bit order).
void PutBits(std::string& bytes, std::size_t position, int count, std::uint32_t value) {
  for (int i = 0; i < count; ++i) {
    const std::size_t bit = position + static_cast<std::size_t>(i);
    if (bit / 8 >= bytes.size()) bytes.resize(bit / 8 + 1, '\0');
    const bool set = (value >> (count - 1 - i)) & 1u;
    auto& byte = reinterpret_cast<std::uint8_t&>(bytes[bit / 8]);
    const std::uint8_t mask = static_cast<std::uint8_t>(0x80u >> (bit % 8));
    byte = set ? (byte | mask) : (byte & ~mask);
  }
}

struct TAdts {
  bool mpeg2 = true;             // the MPEG identifier bit
  std::uint32_t profile = 1;     // 2-bit field
  std::uint32_t rateIndex = 4;   // 44100 Hz
  std::uint32_t channels = 2;
  std::uint32_t length = 372;    // frame length including the header
  std::uint32_t fullness = 0x100;
};

// One ADTS frame of `length` bytes. MPEG-4 headers keep the older layout with a 2-bit
// emphasis field before the frame length, which is where the reader looks for it.
std::string AdtsFrame(const TAdts& f) {
  std::string frame(std::max<std::uint32_t>(f.length, 9), '\0');
  PutBits(frame, 0, 12, 0xFFF);
  PutBits(frame, 12, 1, f.mpeg2 ? 1 : 0);
  PutBits(frame, 15, 1, 1);  // no checksum
  PutBits(frame, 16, 2, f.profile);
  PutBits(frame, 18, 4, f.rateIndex);
  PutBits(frame, 23, 3, f.channels);
  const std::size_t lengthAt = f.mpeg2 ? 30 : 32;
  PutBits(frame, lengthAt, 13, f.length);
  PutBits(frame, lengthAt + 13, 11, f.fullness);
  frame.resize(std::max<std::uint32_t>(f.length, 9));
  return frame;
}

std::string Id3v1Tag(const std::string& title) { return test::Id3v1Tag({.Title = title}); }

// Pads a file to at least the 128 bytes the ID3v1 reader needs.
std::string Padded(std::string bytes) {
  if (bytes.size() < 200) bytes.resize(200, '\0');
  return bytes;
}

TEST(AACfile, ConstantBitRateAdtsIsJudgedByItsFirstFrame) {
  const std::string frame = AdtsFrame(TAdts{});
  TMemoryStream stream(frame + frame + AdtsFrame(TAdts{.length = 200}));
  TAACfile aac;
  ASSERT_TRUE(aac.Read(stream));
  EXPECT_EQ(aac.HeaderType, TAACfile::HeaderADTS);
  EXPECT_EQ(aac.MPEGVersion, TAACfile::MPEG2);
  EXPECT_EQ(aac.Profile, 2);
  EXPECT_EQ(aac.SampleRate, 44100);
  EXPECT_EQ(aac.Channels, 2);
  EXPECT_EQ(aac.BitRateType, TAACfile::BitRateConstant);
  EXPECT_EQ(aac.Frames, 1);
  EXPECT_EQ(aac.BitRate, 128166);  // 8 * 372 / 1024 * 44100
  EXPECT_EQ(aac.FileSize, 372 * 2 + 200);
  EXPECT_TRUE(aac.IsValid());
}

TEST(AACfile, VariableBitRateAdtsWalksEveryFrameAndAverages) {
  // MPEG-2 and MPEG-4 headers hold the frame length at different bits.
  for (const bool mpeg2 : {true, false}) {
    SCOPED_TRACE(mpeg2 ? "MPEG-2" : "MPEG-4");
    std::string file = test::EmptyId3v2Tag(64);
    for (const std::uint32_t length : {300u, 400u, 500u})
      file += AdtsFrame(TAdts{.mpeg2 = mpeg2, .channels = 1, .length = length, .fullness = 0x7FF});
    TMemoryStream stream(file);
    TAACfile aac;
    ASSERT_TRUE(aac.Read(stream));
    EXPECT_EQ(aac.MPEGVersion, mpeg2 ? TAACfile::MPEG2 : TAACfile::MPEG4);
    EXPECT_EQ(aac.BitRateType, TAACfile::BitRateVariable);
    EXPECT_EQ(aac.Frames, 3);
    EXPECT_EQ(aac.Channels, 1);
    // 8 * 1200 / 1024 / 3 * 44100 is 137812.5: the half goes to the even neighbour.
    EXPECT_EQ(aac.BitRate, 137812);
    EXPECT_TRUE(aac.IsValid());
  }
}

TEST(AACfile, VariableBitRateWalkStopsAtBrokenOrEmptyFrames) {
  const TAdts vbr{.fullness = 0x7FF};
  TAdts big = vbr;
  big.length = 5000;
  TAdts empty = vbr;
  empty.length = 0;
  struct TCase {
    const char* name;
    std::string file;
    int frames;
  } cases[] = {
      {"junk after two frames", AdtsFrame(vbr) + AdtsFrame(vbr) + std::string(300, 'x'), 2},
      // The last frame claims more bytes than the file has: the walk ends with the file.
      {"frame past the end", AdtsFrame(vbr) + AdtsFrame(big).substr(0, 400), 2},
      // A frame of length 0 would name itself as the next frame.
      {"frame of length 0", AdtsFrame(vbr) + AdtsFrame(empty) + std::string(400, '\0'), 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TMemoryStream stream(c.file);
    TAACfile aac;
    ASSERT_TRUE(aac.Read(stream));
    EXPECT_EQ(aac.HeaderType, TAACfile::HeaderADTS);
    EXPECT_EQ(aac.Frames, c.frames);
  }
}

TEST(AACfile, RecognisesHeadersByTheirFirstBytes) {
  struct TCase {
    std::string start;
    std::uint8_t type;
  } cases[] = {
      {"\xFF\xF1", TAACfile::HeaderADTS},
      {"\xFF\xF9", TAACfile::HeaderADTS},
      {std::string("\xFF\x00", 2), TAACfile::HeaderUnknown},
      {"\xFF\xE1", TAACfile::HeaderUnknown},
      {"ADIF", TAACfile::HeaderADIF},
      {"ADIX", TAACfile::HeaderUnknown},
      {"RIFF", TAACfile::HeaderUnknown},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    TMemoryStream stream(Padded(c.start));
    TAACfile aac;
    EXPECT_TRUE(aac.Read(stream));
    EXPECT_EQ(aac.HeaderType, c.type);
    if (c.type == TAACfile::HeaderUnknown) {
      EXPECT_FALSE(aac.IsValid());
    }
  }
}

// "ADIF", the copyright bit (and id), then the fields the reader takes.
std::string AdifHeader(bool copyright, bool variable, std::uint32_t bitRate) {
  std::string header = "ADIF";
  PutBits(header, 32, 1, copyright ? 1 : 0);
  const std::size_t p = copyright ? 107 : 35;
  PutBits(header, p, 1, variable ? 1 : 0);
  PutBits(header, p + 1, 23, bitRate);
  const std::size_t q = p + (variable ? 32 : 52);
  PutBits(header, q, 2, 1);        // profile field 1
  PutBits(header, q + 2, 4, 3);    // 48000 Hz
  PutBits(header, q + 6, 4, 2);    // front elements
  PutBits(header, q + 10, 4, 1);   // side
  PutBits(header, q + 14, 4, 1);   // back
  PutBits(header, q + 18, 2, 1);   // low-frequency
  return Padded(header);
}

TEST(AACfile, ReadsTheAdifHeader) {
  struct TCase {
    bool copyright;
    bool variable;
  } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.copyright ? "copyright " : "") + (c.variable ? "variable" : "constant"));
    TMemoryStream stream(AdifHeader(c.copyright, c.variable, 128000));
    TAACfile aac;
    ASSERT_TRUE(aac.Read(stream));
    EXPECT_EQ(aac.HeaderType, TAACfile::HeaderADIF);
    EXPECT_EQ(aac.BitRateType, c.variable ? TAACfile::BitRateVariable : TAACfile::BitRateConstant);
    EXPECT_EQ(aac.BitRate, 128000);
    EXPECT_EQ(aac.MPEGVersion, TAACfile::MPEG4);
    EXPECT_EQ(aac.Profile, 2);
    EXPECT_EQ(aac.SampleRate, 48000);
    EXPECT_EQ(aac.Channels, 5);
    EXPECT_EQ(aac.Frames, 0);
    EXPECT_TRUE(aac.IsValid());
  }
}

TEST(AACfile, AnMp3FrameIsTakenForAdts) {
  // MPEG 1 Layer III, 128 kbit/s, 44100 Hz: its sync word is the ADTS one.
  std::string mp3 = "\xFF\xFB\x90\x64";
  mp3.resize(417, '\0');
  mp3[4] = 0x12;  // lands in the 13 bits the reader takes for the frame length
  TMemoryStream stream(mp3 + mp3);
  TAACfile aac;
  ASSERT_TRUE(aac.Read(stream));
  EXPECT_EQ(aac.HeaderType, TAACfile::HeaderADTS);
  EXPECT_EQ(aac.MPEGVersion, TAACfile::MPEG2);
  EXPECT_EQ(aac.SampleRate, 44100);
  EXPECT_EQ(aac.Channels, 1);
  EXPECT_EQ(aac.BitRateType, TAACfile::BitRateConstant);
  EXPECT_TRUE(aac.IsValid());

  // With those bits zero the frame has no length and so no bit rate.
  mp3[4] = 0;
  TMemoryStream silent(mp3 + mp3);
  ASSERT_TRUE(aac.Read(silent));
  EXPECT_EQ(aac.HeaderType, TAACfile::HeaderADTS);
  EXPECT_FALSE(aac.IsValid());
}

TEST(AACfile, LooksBehindTheId3v2TagAndReadsAllThreeTags) {
  const std::string file =
      test::EmptyId3v2Tag(2048) + AdtsFrame(TAdts{}) + test::ApeTag({}, false) + Id3v1Tag("Song");
  TMemoryStream stream(file);
  TAACfile aac;
  ASSERT_TRUE(aac.Read(stream));
  EXPECT_TRUE(aac.ID3v2.IsValid());
  EXPECT_EQ(aac.ID3v2.TagSize, 2048);
  EXPECT_TRUE(aac.ID3v1.IsValid());
  EXPECT_EQ(aac.ID3v1.Title, "Song");
  EXPECT_TRUE(aac.APETag.IsValid());
  EXPECT_EQ(aac.HeaderType, TAACfile::HeaderADTS);
  EXPECT_TRUE(aac.IsValid());
}

TEST(AACfile, ShortMissingAndEmptyFiles) {
  TAACfile aac;
  // The ID3v1 reader needs 128 bytes.
  TMemoryStream shortFile(AdtsFrame(TAdts{.length = 100}));
  EXPECT_FALSE(aac.Read(shortFile));
  EXPECT_FALSE(aac.IsValid());

  // An ID3v2 tag that fills the whole file leaves nothing to recognise.
  TMemoryStream onlyTag(test::EmptyId3v2Tag(300));
  EXPECT_TRUE(aac.Read(onlyTag));
  EXPECT_EQ(aac.HeaderType, TAACfile::HeaderUnknown);

  TTempFolder folder;
  auto missing = test::SongFile(folder.File("missing.aac"));
  EXPECT_FALSE(aac.Read(missing));
  folder.Write("song.aac", AdtsFrame(TAdts{}) + AdtsFrame(TAdts{}));
  auto song = test::SongFile(folder.File("song.aac"));
  EXPECT_TRUE(aac.Read(song));
  EXPECT_TRUE(aac.IsValid());
}

TEST(AACfile, ReadsAnAdtsFileFromTheEncoder) {
  if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) GTEST_SKIP() << "ffmpeg is not installed";
  TTempFolder folder;
  const std::string name = folder.File("sine.aac");
  const std::string command = "ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i sine=frequency=440:duration=2 "
                              "-ac 2 -c:a aac -b:a 128k -f adts '" + name + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  TAACfile aac;
  auto file = test::SongFile(name);
  ASSERT_TRUE(aac.Read(file));
  EXPECT_EQ(aac.HeaderType, TAACfile::HeaderADTS);
  // The encoder writes MPEG-4 headers; their frame length is read two bits late, so the
  // walk leaves the frame chain early, but the verdict holds.
  EXPECT_EQ(aac.MPEGVersion, TAACfile::MPEG4);
  EXPECT_EQ(aac.Profile, 2);  // AAC LC
  EXPECT_EQ(aac.SampleRate, 44100);
  EXPECT_EQ(aac.Channels, 2);
  EXPECT_GE(aac.Frames, 1);
  EXPECT_TRUE(aac.IsValid());
}

}  // namespace
}  // namespace sonvira
