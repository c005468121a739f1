#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>

#include "io/MemoryStream.h"
#include "songinfo/readers/MPEGaudio.h"
#include "support/SongFile.h"
#include "support/TagBytes.h"
#include "support/TempFolder.h"

namespace sonvira {
namespace {

using test::BigEndian;
using test::TTempFolder;
using namespace std::string_literals;

// MPEG 1 Layer III, 128 kbit/s, 44100 Hz, joint stereo: frames of 417 bytes.
const std::string kHeader = "\xFF\xFB\x90\x64";

// A frame: its header, then zeros up to `length` bytes.
std::string Frame(const std::string& header, std::size_t length) {
  std::string frame = header;
  frame.resize(length, '\0');
  return frame;
}

std::string Frames(const std::string& header, std::size_t length, int count) {
  std::string frames;
  for (int i = 0; i < count; ++i) frames += Frame(header, length);
  return frames;
}

std::string Id3v1Tag() { return test::Id3v1Tag({.Title = "Title", .Genre = 0}); }

TEST(MPEGaudio, FrameHeaderTest) {
  struct TCase {
    std::string header;
    bool valid;
  } cases[] = {
      {kHeader, true},
      {"\xFF\xFF\xE8\x00"s, true},   // MPEG 1 Layer I
      {"\xFF\xE3\x18\x00"s, true},   // MPEG 2.5 Layer III, 8 kbit/s
      {"\xFE\xFB\x90\x64"s, false},  // sync byte
      {"\xFF\xDB\x90\x64"s, false},  // sync bits of byte 1
      {"\xFF\xEB\x90\x64"s, false},  // version id 1 (reserved)
      {"\xFF\xF9\x90\x64"s, false},  // layer id 0 (reserved)
      {"\xFF\xFB\x00\x64"s, false},  // bit rate index 0 (free format)
      {"\xFF\xFB\xF0\x64"s, false},  // bit rate index 15
      {"\xFF\xFB\x9C\x64"s, false},  // sample rate index 3
      {"\xFF\xFB\x90\x66"s, false},  // emphasis 2
      {"\xFF\xFB\x90\x67"s, true},   // emphasis 3 is allowed
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.header));
    EXPECT_EQ(TMPEGaudio::IsFrameHeader(reinterpret_cast<const std::uint8_t*>(c.header.data())), c.valid);
  }
}

TEST(MPEGaudio, FrameLengthAndBitRateByVersionAndLayer) {
  struct TCase {
    const char* name;
    std::string header;
    std::uint16_t length;
    std::int32_t bitRate;
  } cases[] = {
      {"MPEG 1 Layer III", kHeader, 417, 128},
      {"with padding", "\xFF\xFB\x92\x64"s, 418, 128},
      {"MPEG 1 Layer I with padding", "\xFF\xFF\xEA\x00"s, 676, 448},  // 48 * 448000 / 32000 + 4
      {"MPEG 1 Layer II", "\xFF\xFD\xA4\x00"s, 576, 192},              // 144 * 192000 / 48000
      {"MPEG 2 Layer III", "\xFF\xF3\x80\xC0"s, 208, 64},              // 72 * 64000 / 22050
      {"MPEG 2 Layer I", "\xFF\xF7\xE4\x00"s, 256, 256},               // 24 * 256000 / 24000
      {"MPEG 2.5 Layer II", "\xFF\xE5\xE8\x00"s, 2880, 160},           // 144 * 160000 / 8000
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TMemoryStream stream(Frames(c.header, c.length, 3) + std::string(200, '\0'));
    TMPEGaudio mpeg;
    ASSERT_TRUE(mpeg.Read(stream));
    ASSERT_TRUE(mpeg.Frame.Found);
    EXPECT_EQ(mpeg.Frame.Size, c.length);
    EXPECT_EQ(mpeg.BitRate(), c.bitRate);
    EXPECT_FALSE(mpeg.VBR.Found);
  }
}

TEST(MPEGaudio, ConstantBitRateDurationFromTheAudioBytes) {
  // 4,000,000 bytes between the first frame and the ID3v1 tag at 128 kbit/s.
  std::string audio = Frames(kHeader, 417, 2);
  audio.resize(4000000, '\0');
  TMemoryStream stream(test::EmptyId3v2Tag(1024) + audio + Id3v1Tag());
  TMPEGaudio mpeg;
  ASSERT_TRUE(mpeg.Read(stream));
  EXPECT_EQ(mpeg.Frame.Position, 1024);
  EXPECT_EQ(mpeg.AudioStart, 1024);
  EXPECT_EQ(mpeg.AudioEnd, 1024 + 4000000);
  EXPECT_EQ(mpeg.FileSize, 1024 + 4000000 + 128);
  EXPECT_EQ(mpeg.Frame.VersionID, 3);
  EXPECT_EQ(mpeg.Frame.LayerID, 1);
  EXPECT_EQ(mpeg.Frame.ModeID, 1);
  EXPECT_EQ(mpeg.BitRate(), 128);
  EXPECT_DOUBLE_EQ(mpeg.Duration(), 250.0);
  EXPECT_TRUE(mpeg.IsValid());
  EXPECT_TRUE(mpeg.ID3v2.IsValid());
  EXPECT_TRUE(mpeg.ID3v1.IsValid());
  EXPECT_FALSE(mpeg.APETag.IsValid());  // left for the tag creator
}

// A first frame with a VBR header at `offset`, followed by a second frame.
std::string WithVbrHeader(const std::string& header, std::size_t length, std::size_t offset,
                          const std::string& vbrHeader) {
  std::string first = Frame(header, length);
  first.replace(offset, vbrHeader.size(), vbrHeader);
  return first + Frames(header, length, 2);
}

std::string Xing(std::uint32_t frames, std::uint32_t bytes) {
  return "Xing\0\0\0\x0F"s + BigEndian(frames) + BigEndian(bytes);
}

std::string Vbri(std::uint32_t frames, std::uint32_t bytes) {
  return "VBRI\0\x01\0\0\0\0"s + BigEndian(bytes) + BigEndian(frames);
}

TEST(MPEGaudio, VbrHeadersGiveBitRateAndDuration) {
  const std::string mono = "\xFF\xFB\x90\xC4"s;
  const std::string mpeg2 = "\xFF\xF3\x80\x40"s;      // MPEG 2 Layer III, 64 kbit/s, 22050 Hz
  const std::string mpeg2Mono = "\xFF\xF3\x80\xC0"s;
  const std::string padded = "\xFF\xFB\x92\x64"s;
  struct TCase {
    const char* name;
    std::string file;
    std::string id;
    std::int32_t bitRate;
    double duration;
    bool valid;
  } cases[] = {
      // 4170000 / 10000 bytes a frame: 417 * 44100 / 144 / 1000 = 127.7.
      {"Xing, MPEG 1 stereo", WithVbrHeader(kHeader, 417, 36, Xing(10000, 4170000)), "Xing", 128,
       10000 * 1152 / 44100.0, true},
      {"Xing, MPEG 1 mono", WithVbrHeader(mono, 417, 21, Xing(10000, 4170000)), "Xing", 128, 10000 * 1152 / 44100.0,
       true},
      {"VBRI, MPEG 1 stereo", WithVbrHeader(kHeader, 417, 36, Vbri(5000, 1000000)), "VBRI", 61,
       5000 * 1152 / 44100.0, true},  // 200 * 44100 / 144 / 1000 = 61.25
      {"Xing, MPEG 2 stereo", WithVbrHeader(mpeg2, 208, 21, Xing(1000, 208000)), "Xing", 64, 1000 * 576 / 22050.0,
       true},
      {"Xing, MPEG 2 mono", WithVbrHeader(mpeg2Mono, 208, 13, Xing(1000, 208000)), "Xing", 64,
       1000 * 576 / 22050.0, true},
      // The padding byte of the first frame is taken off the bytes per frame.
      // (492 - 1) * 44100 / 144 / 1000 = 150.37; without the padding byte it would be 151.
      {"Xing, padded first frame", WithVbrHeader(padded, 418, 36, Xing(100, 49200)), "Xing", 150,
       100 * 1152 / 44100.0, true},
      {"1000 kbit/s", WithVbrHeader(kHeader, 417, 36, Xing(1000, 3265306)), "Xing", 1000, 1000 * 1152 / 44100.0,
       false},
      {"too short", WithVbrHeader(kHeader, 417, 36, Xing(3, 1251)), "Xing", 128, 3 * 1152 / 44100.0, false},
      // MPEG 1 Layer I at 48000 Hz, padded: (-2^31 - 4) * 48000 / 48 / 1000 is below the
      // smallest 32-bit number and is held there.
      {"negative byte count", WithVbrHeader("\xFF\xFF\xE6\x00"s, 452, 36, Xing(1, 0x80000000u)), "Xing",
       std::numeric_limits<std::int32_t>::min(), 48 * 8 / 48000.0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TMemoryStream stream(c.file);
    TMPEGaudio mpeg;
    ASSERT_TRUE(mpeg.Read(stream));
    ASSERT_TRUE(mpeg.Frame.Found);
    EXPECT_TRUE(mpeg.VBR.Found);
    EXPECT_EQ(mpeg.VBR.ID, c.id);
    EXPECT_EQ(mpeg.BitRate(), c.bitRate);
    EXPECT_DOUBLE_EQ(mpeg.Duration(), c.duration);
    EXPECT_EQ(mpeg.IsValid(), c.valid);
  }
}

TEST(MPEGaudio, VbrHeaderOnlyAtItsPlaceAndWithFrames) {
  // In the wrong place (the mono offset in a stereo frame) the header is not seen.
  TMPEGaudio mpeg;
  TMemoryStream misplaced(WithVbrHeader(kHeader, 417, 21, Xing(10000, 4170000)));
  ASSERT_TRUE(mpeg.Read(misplaced));
  EXPECT_FALSE(mpeg.VBR.Found);
  EXPECT_EQ(mpeg.BitRate(), 128);
  EXPECT_DOUBLE_EQ(mpeg.Duration(), 417.0 * 3 * 8 / 128000);

  // A frame count of 0 leaves bit rate and duration to the frame and the file size.
  TMemoryStream noFrames(WithVbrHeader(kHeader, 417, 36, Xing(0, 4170000)) + std::string(100000, '\0'));
  ASSERT_TRUE(mpeg.Read(noFrames));
  EXPECT_TRUE(mpeg.VBR.Found);
  EXPECT_EQ(mpeg.BitRate(), 128);
  EXPECT_DOUBLE_EQ(mpeg.Duration(), (417.0 * 3 + 100000) * 8 / 128000);
  EXPECT_TRUE(mpeg.IsValid());
}

TEST(MPEGaudio, SearchesChunkByChunk) {
  const std::string pair = Frames(kHeader, 417, 2);
  struct TCase {
    const char* name;
    std::string file;
    std::int64_t position;  // -1: not found
  } cases[] = {
      // A header whose next frame position holds no header is skipped.
      {"lone header", Frame(kHeader, 100) + pair, 100},
      {"free format", Frames("\xFF\xFB\x00\x64"s, 417, 4), -1},
      {"last candidate of the first chunk", std::string(1729, '\0') + pair, 1729},
      // Frames at 1730 + 417 k: none starts within the first 1730 bytes of either chunk
      // until 3815, the 357th byte of the second chunk.
      {"just past the last candidate", std::string(1730, '\0') + Frames(kHeader, 417, 12), 3815},
      {"junk of 5000 bytes", std::string(5000, 'j') + pair, 5000},
      // The first frame is not a candidate of the first chunk; the first frame that is one in
      // the second chunk, at 3668, is taken.
      {"junk of 2000 bytes", std::string(2000, '\0') + Frames(kHeader, 417, 12), 3668},
      {"in a short last chunk", std::string(3458 * 20, '\0') + pair, 3458 * 20},
      {"frame pair across two chunks", std::string(3000, '\0') + pair + std::string(3000, '\0'), -1},
      {"not MPEG audio", std::string(50000, '\xFF'), -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TMemoryStream stream(c.file + Id3v1Tag());
    TMPEGaudio mpeg;
    ASSERT_TRUE(mpeg.Read(stream));
    EXPECT_EQ(mpeg.Frame.Found, c.position >= 0);
    if (c.position >= 0) {
      EXPECT_EQ(mpeg.Frame.Position, c.position);
      EXPECT_EQ(mpeg.AudioStart, c.position);
      EXPECT_TRUE(mpeg.ID3v1.IsValid());
    } else {
      // Without a frame the reader is reset, its tag readers too.
      EXPECT_FALSE(mpeg.IsValid());
      EXPECT_FALSE(mpeg.ID3v1.IsValid());
      EXPECT_EQ(mpeg.FileSize, 0);
      EXPECT_DOUBLE_EQ(mpeg.Duration(), 0.0);
    }
  }
}

TEST(MPEGaudio, JunkAfterTheId3v2TagIsSearchedFromTheTagOn) {
  TMemoryStream stream(test::EmptyId3v2Tag(700) + std::string(5000, '\0') + Frames(kHeader, 417, 10));
  TMPEGaudio mpeg;
  ASSERT_TRUE(mpeg.Read(stream));
  EXPECT_EQ(mpeg.AudioStart, 700 + 5000);
  EXPECT_EQ(mpeg.AudioEnd, 700 + 5000 + 4170);  // no end tags
  EXPECT_TRUE(mpeg.IsValid());
}

TEST(MPEGaudio, ShortAndMissingFiles) {
  TMPEGaudio mpeg;
  // Shorter than ten bytes: the stream ends before the ID3v2 header.
  TMemoryStream tiny("\xFF\xFB\x90\x64\xFF\xFB"s);
  EXPECT_FALSE(mpeg.Read(tiny));
  EXPECT_FALSE(mpeg.IsValid());
  // Two whole frames of 26 bytes, but shorter than an ID3v1 tag: no search.
  TMemoryStream small(Frames("\xFF\xF3\x10\xC0"s, 26, 4));  // MPEG 2 Layer III, 8 kbit/s, 22050 Hz
  EXPECT_FALSE(mpeg.Read(small));
  EXPECT_FALSE(mpeg.Frame.Found);

  TTempFolder folder;
  auto missing = test::SongFile(folder.File("missing.mp3"));
  EXPECT_FALSE(mpeg.Read(missing));
  EXPECT_FALSE(mpeg.Frame.Found);
  folder.Write("song.mp3", Frames(kHeader, 417, 40));
  auto song = test::SongFile(folder.File("song.mp3"));
  ASSERT_TRUE(mpeg.Read(song));
  EXPECT_TRUE(mpeg.IsValid());
  EXPECT_DOUBLE_EQ(mpeg.Duration(), 417.0 * 40 * 8 / 128000);
}

// Two seconds of a sine tone as 16-bit mono PCM in a WAV file.
void WriteSineWav(const std::string& name) {
  const std::uint32_t rate = 44100;
  const std::uint32_t samples = rate * 2;
  std::string wav = "RIFF";
  auto le = [&wav](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) wav += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  le(36 + samples * 2, 4);
  wav += "WAVEfmt ";
  le(16, 4);
  le(1, 2);  // PCM
  le(1, 2);  // mono
  le(rate, 4);
  le(rate * 2, 4);
  le(2, 2);
  le(16, 2);
  wav += "data";
  le(samples * 2, 4);
  for (std::uint32_t i = 0; i < samples; ++i) {
    // A triangle wave is tone enough for the encoder.
    const int phase = static_cast<int>(i % 100);
    const int value = (phase < 50 ? phase : 100 - phase) * 400 - 10000;
    le(static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(value))), 2);
  }
  std::ofstream(name, std::ios::binary) << wav;
}

TEST(MPEGaudio, ReadsFilesFromTheEncoder) {
  if (std::system("command -v lame >/dev/null 2>&1") != 0) GTEST_SKIP() << "lame is not installed";
  TTempFolder folder;
  const std::string wav = folder.File("sine.wav");
  WriteSineWav(wav);
  const std::string cbr = folder.File("cbr.mp3");
  const std::string vbr = folder.File("vbr.mp3");
  ASSERT_EQ(std::system(("lame --quiet -b 128 --id3v2-only --tt Sine '" + wav + "' '" + cbr + "'").c_str()), 0);
  ASSERT_EQ(std::system(("lame --quiet -V 2 '" + wav + "' '" + vbr + "'").c_str()), 0);

  TMPEGaudio mpeg;
  auto cbrFile = test::SongFile(cbr);
  ASSERT_TRUE(mpeg.Read(cbrFile));
  EXPECT_TRUE(mpeg.ID3v2.IsValid());
  EXPECT_EQ(mpeg.AudioStart, mpeg.ID3v2.TagSize);
  EXPECT_FALSE(mpeg.VBR.Found);  // the encoder's "Info" header of a constant bit rate is not read
  EXPECT_EQ(mpeg.BitRate(), 128);
  EXPECT_NEAR(mpeg.Duration(), 2.0, 0.1);
  EXPECT_TRUE(mpeg.IsValid());

  auto vbrFile = test::SongFile(vbr);
  ASSERT_TRUE(mpeg.Read(vbrFile));
  EXPECT_EQ(mpeg.AudioStart, 0);
  EXPECT_TRUE(mpeg.VBR.Found);
  EXPECT_EQ(mpeg.VBR.ID, "Xing");
  EXPECT_GT(mpeg.VBR.Frames, 0);
  EXPECT_NEAR(mpeg.Duration(), 2.0, 0.1);
  EXPECT_TRUE(mpeg.IsValid());
}

}  // namespace
}  // namespace sonvira
