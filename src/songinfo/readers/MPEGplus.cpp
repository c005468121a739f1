/*
 * Recognises a Musepack file from the 32 bytes after any ID3v2 tag. Only when a stream version is
 * found does it read the ID3v1 and APE tags.
 */
#include "songinfo/readers/MPEGplus.h"

#include <algorithm>

#include "songinfo/readers/StreamReader.h"

namespace sonvira {

static_assert(StreamReader<TMPEGplus>);

std::uint8_t TMPEGplus::StreamVersionOf(const std::uint8_t (&header)[kHeaderSize]) {
  if (header[0] == 'M' && header[1] == 'P' && header[2] == '+') {
    if (header[3] == 0x07) return 7;
    if (header[3] == 0x17) return 71;
  }
  // Stream versions before 7 keep their version in bits of the second byte.
  switch ((header[1] & 0x1F) >> 1) {
    case 3: return 4;
    case 7: return 5;
    case 11: return 6;
    default: return 0;
  }
}

bool TMPEGplus::Read(TStream& stream) {
  *this = TMPEGplus();
  // A negative tag size counts as no tag, so the header is then read from the start of the stream.
  const std::int64_t offset = ID3v2.Read(stream) ? std::max<std::int64_t>(0, ID3v2.TagSize) : 0;

  std::uint8_t header[kHeaderSize] = {};
  if (stream.Seek(offset, SeekOrigin::Begin) != offset || !stream.ReadExact(header, sizeof header)) return false;
  FileSize = stream.Size();

  const std::uint8_t version = StreamVersionOf(header);
  // An empty stream or an unknown version returns true with valid_ left false, and the end tags
  // stay unread.
  if (FileSize <= 0 || version == 0) return true;
  valid_ = true;
  StreamVersion = version;
  ID3v1.Read(stream);
  APETag.Read(stream);
  return true;
}

}  // namespace sonvira
