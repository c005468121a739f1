#include "songinfo/readers/Monkey.h"

#include <algorithm>
#include <cstring>

#include "io/FileStream.h"

namespace sonvira {

namespace {

constexpr std::size_t kStartSize = 6;         // "MAC " and the version
constexpr std::size_t kOldHeaderSize = 30;    // versions before 3980
constexpr std::size_t kDescriptorRest = 46;   // version 3980 on: the descriptor after the start
constexpr std::int64_t kDescriptorSize = 52;  // the descriptor as version 3980 writes it
constexpr std::size_t kNewHeaderSize = 24;    // the most read of the header behind it

std::uint16_t Word(const std::uint8_t* bytes) { return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)); }

std::uint32_t DWord(const std::uint8_t* bytes) {
  return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

}  // namespace

void TMonkey::Reset() { *this = TMonkey(); }

bool TMonkey::Read(const std::string& fileName) {
  Reset();
  TFile file = TFile::Open(fileName, FileMode::Read, FileShare::ReadWrite);
  if (!file.IsOpen()) return false;
  TFileStream stream(std::move(file));
  return Read(stream);
}

bool TMonkey::Read(TStream& stream) {
  Reset();
  // Only the readers' fields matter here; their verdicts do not.
  ID3v2.Read(stream);
  ID3v1.Read(stream);
  APETag.Read(stream);

  FileSize = stream.Size();
  if (FileSize < 0) return false;
  const std::int64_t start = ID3v2.Found ? ID3v2.TagSize : 0;
  // The start, the descriptor and the header behind it as version 3980 writes them, at once.
  std::uint8_t head[kStartSize + kDescriptorRest + kNewHeaderSize] = {};
  if (stream.Seek(start, SeekOrigin::Begin) != start) return false;
  const std::size_t got = stream.Read(head, sizeof head);
  if (got < kStartSize || std::memcmp(head, "MAC ", 4) != 0) return false;
  Version = Word(head + 4);

  if (Version < 3980) {
    if (got < kStartSize + kOldHeaderSize) return false;
    const std::uint8_t* header = head + kStartSize;
    CompressionLevel = Word(header);
    FormatFlags = Word(header + 2);
    Channels = Word(header + 4);
    SampleRate = DWord(header + 6);
    WavHeaderBytes = DWord(header + 10);
    WavTerminatingBytes = DWord(header + 14);
    TotalFrames = DWord(header + 18);
    FinalFrameBlocks = DWord(header + 22);
    PeakLevel = DWord(header + 26);
    BitsPerSample = (FormatFlags & 0x08) ? 24 : (FormatFlags & 0x01) ? 8 : 16;
    if (Version >= 3950) BlocksPerFrame = 294912;
    else if (Version >= 3900 || (Version >= 3800 && CompressionLevel == 4000)) BlocksPerFrame = 73728;
    else BlocksPerFrame = 9216;
  } else {
    if (got < kStartSize + kDescriptorRest) return false;
    const std::int64_t descriptorSize = DWord(head + 8);
    const std::size_t headerCount = std::min<std::uint32_t>(DWord(head + 12), kNewHeaderSize);
    // The header follows the descriptor, whatever size it declares.
    const std::int64_t headerStart = start + descriptorSize;
    std::uint8_t header[kNewHeaderSize] = {};
    if (descriptorSize == kDescriptorSize) {
      if (got < kStartSize + kDescriptorRest + headerCount) return false;
      std::memcpy(header, head + kDescriptorSize, headerCount);
    } else if (stream.Seek(headerStart, SeekOrigin::Begin) != headerStart ||
               !stream.ReadExact(header, headerCount)) {
      return false;
    }
    CompressionLevel = Word(header);
    FormatFlags = Word(header + 2);
    BlocksPerFrame = DWord(header + 4);
    FinalFrameBlocks = DWord(header + 8);
    TotalFrames = DWord(header + 12);
    BitsPerSample = Word(header + 16);
    Channels = Word(header + 18);
    SampleRate = DWord(header + 20);
  }

  TotalSamples = TotalFrames > 0
                     ? (std::uint64_t{TotalFrames} - 1) * BlocksPerFrame + FinalFrameBlocks
                     : 0;
  valid_ = BitsPerSample > 0 && SampleRate > 0 && TotalSamples > 0 && Channels > 0;
  return valid_;
}

}  // namespace sonvira
