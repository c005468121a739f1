#include "songinfo/readers/MPEGaudio.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "songinfo/readers/RoundHalfEven.h"
#include "songinfo/readers/StreamReader.h"

namespace sonvira {

namespace {

constexpr std::uint8_t kMPEG1 = 3;
constexpr std::uint8_t kLayerIII = 1;
constexpr std::uint8_t kLayerI = 3;
constexpr std::uint8_t kMono = 3;

// kbit/s by version id, layer id and bit rate index; MPEG 2.5 uses the MPEG 2 rates.
constexpr std::int32_t kBitRates[4][4][16] = {
    // MPEG 2.5
    {{0},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0}},
    // reserved
    {{0}, {0}, {0}, {0}},
    // MPEG 2
    {{0},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0}},
    // MPEG 1
    {{0},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
     {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0}},
};

// Hz by version id and sample rate index.
constexpr std::int32_t kSampleRates[4][4] = {
    {11025, 12000, 8000, 0},   // MPEG 2.5
    {0, 0, 0, 0},              // reserved
    {22050, 24000, 16000, 0},  // MPEG 2
    {44100, 48000, 32000, 0},  // MPEG 1
};

std::int32_t TableBitRate(const TMPEGaudio::TFrame& frame) {
  return kBitRates[frame.VersionID & 3][frame.LayerID & 3][frame.BitRateID & 15];
}

std::int32_t SampleRate(const TMPEGaudio::TFrame& frame) {
  return kSampleRates[frame.VersionID & 3][frame.SampleRateID & 3];
}

// Bytes per sample slot: the samples in a frame are eight times this.
std::int32_t Coefficient(const TMPEGaudio::TFrame& frame) {
  if (frame.VersionID == kMPEG1) return frame.LayerID == kLayerI ? 48 : 144;
  if (frame.LayerID == kLayerI) return 24;
  return frame.LayerID == kLayerIII ? 72 : 144;
}

std::int32_t PaddingBytes(const TMPEGaudio::TFrame& frame) {
  if (!frame.PaddingBit) return 0;
  return frame.LayerID == kLayerI ? 4 : 1;
}

// Only called for valid headers, whose sample rate is never 0.
std::int32_t FrameLength(const TMPEGaudio::TFrame& frame) {
  return Coefficient(frame) * TableBitRate(frame) * 1000 / SampleRate(frame) + PaddingBytes(frame);
}

// Where the Xing or VBRI header would sit: behind the side information.
std::size_t VBRHeaderOffset(const TMPEGaudio::TFrame& frame) {
  if (frame.VersionID == kMPEG1) return frame.ModeID == kMono ? 21 : 36;
  return frame.ModeID == kMono ? 13 : 21;
}

void Decode(const std::uint8_t* header, TMPEGaudio::TFrame& frame) {
  std::memcpy(frame.Data, header, 4);
  frame.VersionID = (header[1] >> 3) & 3;
  frame.LayerID = (header[1] >> 1) & 3;
  frame.ProtectionBit = (header[1] & 1) != 0;
  frame.BitRateID = header[2] >> 4;
  frame.SampleRateID = (header[2] >> 2) & 3;
  frame.PaddingBit = (header[2] & 2) != 0;
  frame.PrivateBit = (header[2] & 1) != 0;
  frame.ModeID = header[3] >> 6;
  frame.ModeExtensionID = (header[3] >> 4) & 3;
  frame.CopyrightBit = (header[3] & 8) != 0;
  frame.OriginalBit = (header[3] & 4) != 0;
  frame.EmphasisID = header[3] & 3;
}

// A big-endian number at `at`; bytes beyond the chunk's read bytes count as zero.
std::int32_t BigEndianAt(const std::uint8_t* data, std::size_t count, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = at; i < at + 4; ++i) value = (value << 8) | (i < count ? data[i] : 0u);
  return static_cast<std::int32_t>(value);
}

bool TextAt(const std::uint8_t* data, std::size_t count, std::size_t at, const char* text) {
  return at + 4 <= count && std::memcmp(data + at, text, 4) == 0;
}

}  // namespace

bool TMPEGaudio::IsFrameHeader(const std::uint8_t* header) {
  return header[0] == 0xFF && (header[1] & 0xE0) == 0xE0 && ((header[1] >> 3) & 3) != 1 &&
         ((header[1] >> 1) & 3) != 0 && (header[2] >> 4) != 0 && (header[2] >> 4) != 15 &&
         ((header[2] >> 2) & 3) != 3 && (header[3] & 3) != 2;
}

bool TMPEGaudio::FindFrame(const std::uint8_t* data, std::size_t count, TFrame& frame, TVBRInfo& vbr) {
  if (count < 4) return false;
  const std::size_t last = std::min(kLastCandidate, count - 4);
  for (std::size_t candidate = 0; candidate <= last; ++candidate) {
    // Every header begins with 0xFF: the bytes up to the next one need no closer look.
    const void* sync = std::memchr(data + candidate, 0xFF, last + 1 - candidate);
    if (!sync) return false;
    candidate = static_cast<std::size_t>(static_cast<const std::uint8_t*>(sync) - data);
    if (!IsFrameHeader(data + candidate)) continue;
    TFrame found;
    Decode(data + candidate, found);
    const std::size_t length = static_cast<std::size_t>(FrameLength(found));
    const std::size_t next = candidate + length;
    if (next + 4 > count || !IsFrameHeader(data + next)) continue;

    found.Found = true;
    found.Position = static_cast<std::int64_t>(candidate);
    found.Size = static_cast<std::uint16_t>(length);
    frame = found;
    vbr = TVBRInfo();
    const std::size_t at = candidate + VBRHeaderOffset(found);
    if (TextAt(data, count, at, "Xing")) {
      vbr.Found = true;
      vbr.ID = "Xing";
      vbr.Frames = BigEndianAt(data, count, at + 8);
      vbr.Bytes = BigEndianAt(data, count, at + 12);
    } else if (TextAt(data, count, at, "VBRI")) {
      vbr.Found = true;
      vbr.ID = "VBRI";
      vbr.Bytes = BigEndianAt(data, count, at + 10);
      vbr.Frames = BigEndianAt(data, count, at + 14);
    }
    return true;
  }
  return false;
}

static_assert(StreamReader<TMPEGaudio>);

bool TMPEGaudio::Read(TStream& stream) {
  *this = TMPEGaudio();
  const bool ok = ID3v2.Read(stream) && ID3v1.Read(stream) && Analyse(stream);
  if (!Frame.Found) *this = TMPEGaudio();
  return ok;
}

bool TMPEGaudio::Analyse(TStream& stream) {
  FileSize = stream.Size();
  const std::int64_t start = std::max<std::int64_t>(0, ID3v2.TagSize);
  if (FileSize < 0 || stream.Seek(start, SeekOrigin::Begin) != start) return false;

  // The first chunk is read alone: it holds the first frames of nearly every file. Further
  // chunks are read several at a time and searched one by one, as if read singly.
  // Left uncleared: the search looks at the bytes read only.
  constexpr std::size_t kLargestBlock = kChunkSize * 16;
  const auto block = std::make_unique_for_overwrite<std::uint8_t[]>(kLargestBlock);
  std::size_t blockSize = kChunkSize;
  std::int64_t blockStart = start;
  for (;;) {
    const std::size_t got = stream.Read(block.get(), blockSize);
    std::size_t chunk = 0;
    do {
      const std::size_t count = std::min(kChunkSize, got - chunk);
      if (FindFrame(block.get() + chunk, count, Frame, VBR)) {
        Frame.Position += blockStart + static_cast<std::int64_t>(chunk);
        AudioStart = Frame.Position;
        AudioEnd = FileSize - ID3v1.EndTagsSize();
        return true;
      }
      if (count < kChunkSize) return true;  // the end of the file
      chunk += kChunkSize;
    } while (chunk < got);
    if (got < blockSize) return true;
    blockStart += static_cast<std::int64_t>(got);
    blockSize = kLargestBlock;
  }
}

bool TMPEGaudio::IsValid() const {
  const std::int32_t bitRate = BitRate();
  return Frame.Found && bitRate >= 8 && bitRate <= 448 && Duration() >= 0.1;
}

std::int32_t TMPEGaudio::BitRate() const {
  if (!Frame.Found) return 0;
  if (VBR.Found && VBR.Frames > 0) {
    const double bytesPerFrame = static_cast<double>(VBR.Bytes) / VBR.Frames - PaddingBytes(Frame);
    return RoundHalfEvenToInt32(bytesPerFrame * SampleRate(Frame) / Coefficient(Frame) / 1000.0);
  }
  return TableBitRate(Frame);
}

double TMPEGaudio::Duration() const {
  if (!Frame.Found) return 0.0;
  if (VBR.Found && VBR.Frames > 0)
    return static_cast<double>(VBR.Frames) * Coefficient(Frame) * 8 / SampleRate(Frame);
  return static_cast<double>(AudioEnd - AudioStart) * 8 / (TableBitRate(Frame) * 1000.0);
}

}  // namespace sonvira
