#include "songinfo/readers/Monkey.h"

#include <algorithm>
#include <cstring>

#include "songinfo/readers/ByteOrder.h"
#include "songinfo/readers/StreamReader.h"

namespace sonvira {

namespace {

constexpr std::size_t kStartSize = 6;         // "MAC " and the version
constexpr std::size_t kOldHeaderSize = 30;    // versions before 3980
constexpr std::size_t kDescriptorRest = 46;   // version 3980 on: the descriptor after the start
constexpr std::int64_t kDescriptorSize = 52;  // the descriptor as version 3980 writes it
constexpr std::size_t kNewHeaderSize = 24;    // the most read of the header behind it

}  // namespace

static_assert(StreamReader<TMonkey>);

bool TMonkey::Read(TStream& stream) {
  *this = TMonkey();
  ID3v2.Read(stream);

  FileSize = stream.Size();
  if (FileSize < 0) return false;
  const std::int64_t start = ID3v2.IsValid() ? ID3v2.TagSize : 0;
  // The start, the descriptor and the header behind it as version 3980 writes them, at once.
  std::uint8_t head[kStartSize + kDescriptorRest + kNewHeaderSize] = {};
  if (stream.Seek(start, SeekOrigin::Begin) != start) return false;
  const std::size_t got = stream.Read(head, sizeof head);
  if (got < kStartSize) return false;
  if (std::memcmp(head, "MAC ", 4) != 0) return true;  // another format: its end tags are left unread
  Version = LittleEndian16(head + 4);
  // Only the end tags' fields matter here; their verdicts do not.
  ID3v1.Read(stream);
  APETag.Read(stream);

  if (Version < 3980) {
    if (got < kStartSize + kOldHeaderSize) return false;
    const std::uint8_t* header = head + kStartSize;
    CompressionLevel = LittleEndian16(header);
    FormatFlags = LittleEndian16(header + 2);
    Channels = LittleEndian16(header + 4);
    SampleRate = LittleEndian32(header + 6);
    WavHeaderBytes = LittleEndian32(header + 10);
    WavTerminatingBytes = LittleEndian32(header + 14);
    TotalFrames = LittleEndian32(header + 18);
    FinalFrameBlocks = LittleEndian32(header + 22);
    PeakLevel = LittleEndian32(header + 26);
    BitsPerSample = (FormatFlags & 0x08) ? 24 : (FormatFlags & 0x01) ? 8 : 16;
    if (Version >= 3950) BlocksPerFrame = 294912;
    else if (Version >= 3900 || (Version >= 3800 && CompressionLevel == 4000)) BlocksPerFrame = 73728;
    else BlocksPerFrame = 9216;
  } else {
    if (got < kStartSize + kDescriptorRest) return false;
    const std::int64_t descriptorSize = LittleEndian32(head + 8);
    const std::size_t headerCount = std::min<std::uint32_t>(LittleEndian32(head + 12), kNewHeaderSize);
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
    CompressionLevel = LittleEndian16(header);
    FormatFlags = LittleEndian16(header + 2);
    BlocksPerFrame = LittleEndian32(header + 4);
    FinalFrameBlocks = LittleEndian32(header + 8);
    TotalFrames = LittleEndian32(header + 12);
    BitsPerSample = LittleEndian16(header + 16);
    Channels = LittleEndian16(header + 18);
    SampleRate = LittleEndian32(header + 20);
  }

  TotalSamples = TotalFrames > 0
                     ? (std::uint64_t{TotalFrames} - 1) * BlocksPerFrame + FinalFrameBlocks
                     : 0;
  valid_ = BitsPerSample > 0 && SampleRate > 0 && TotalSamples > 0 && Channels > 0;
  return true;
}

}  // namespace sonvira
