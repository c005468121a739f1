/*
 * Reads the 128-byte ID3v1 tag at the end of the stream, then a Lyrics3 v2 block whose 15-byte
 * footer sits just before the tag, or at the end when there is no tag. The footer's digits give
 * the block's size. The block is then read in one piece to the end of the file. Its fields, each a
 * three-letter id, five digits of length and the value, overwrite or add to the tag's strings.
 */
#include "songinfo/readers/ID3v1.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "songinfo/readers/Id3Genres.h"
#include "songinfo/readers/StreamReader.h"
#include "songinfo/readers/TagText.h"

namespace sonvira {

namespace {

constexpr std::int64_t kTagSize = 128;
constexpr std::int64_t kFooterSize = 15;  // six digits and "LYRICS200"
constexpr std::string_view kBegin = "LYRICSBEGIN";

// Bytes of value 32 or less are dropped from the end, so zero padding and spaces both go.
std::string TrimRight(const char* bytes, std::size_t count) {
  while (count > 0 && static_cast<unsigned char>(bytes[count - 1]) <= 32) --count;
  return std::string(bytes, count);
}

// Every CR becomes CR LF, then every CR LF LF becomes CR LF, so CR LF stays as it was.
std::string LyricsLineBreaks(const std::string& text) {
  std::string crlf;
  crlf.reserve(text.size());
  for (char c : text) {
    crlf += c;
    if (c == '\r') crlf += '\n';
  }
  std::string out;
  out.reserve(crlf.size());
  // For "a\rb\r\nc\nd" the first pass gives "a\r\nb\r\n\nc\nd" and this one gives
  // "a\r\nb\r\nc\nd"; a lone LF is left as it is.
  for (std::size_t i = 0; i < crlf.size();) {
    if (crlf.compare(i, 3, "\r\n\n") == 0) {
      out += "\r\n";
      i += 3;
    } else {
      out += crlf[i++];
    }
  }
  return out;
}

}  // namespace

static_assert(StreamReader<TID3v1>);

std::string TID3v1::GenreName() const {
  const char* name = Id3GenreName(GenreId);
  return name ? name : "";
}

std::int64_t TID3v1::EndTagsSize() const {
  // E.g. a 1000-byte Lyrics3 block together with a tag gives 1000 + 15 + 128 = 1143 bytes.
  return (Lyrics3Size == 0 ? 0 : std::int64_t{Lyrics3Size} + kFooterSize) + (found_ ? kTagSize : 0);
}

bool TID3v1::Read(TStream& stream) {
  *this = TID3v1();
  const std::int64_t size = stream.Size();
  if (size < kTagSize) return false;

  // The tag and the Lyrics3 footer before it in one read.
  const std::int64_t tailStart = size - std::min(size, kTagSize + kFooterSize);
  std::string tail(static_cast<std::size_t>(size - tailStart), '\0');
  if (stream.Seek(tailStart, SeekOrigin::Begin) != tailStart || !stream.ReadExact(tail.data(), tail.size()))
    return false;
  const char* tag = tail.data() + (tail.size() - kTagSize);

  if (std::memcmp(tag, "TAG", 3) == 0) {
    found_ = true;
    const auto marker = static_cast<unsigned char>(tag[125]);
    const auto track = static_cast<unsigned char>(tag[126]);
    // A zero at byte 125 followed by a non-zero byte, or a space followed by a non-space, marks
    // ID3v1.1. E.g. 0 then 7 gives Version 2, Track 7 and a 28-byte comment.
    Version = ((marker == 0 && track != 0) || (marker == 32 && track != 32)) ? 2 : 1;
    Title = TrimRight(tag + 3, 30);
    Artist = TrimRight(tag + 33, 30);
    Album = TrimRight(tag + 63, 30);
    Year = TrimRight(tag + 93, 4);
    Comment = TrimRight(tag + 97, Version == 2 ? 28 : 30);
    if (Version == 2) Track = track;
    GenreId = static_cast<unsigned char>(tag[127]);
  }

  // A tagged file needs 143 bytes to hold this footer; a shorter one makes Read return false.
  const std::int64_t footerStart = size - kFooterSize - (found_ ? kTagSize : 0);
  if (footerStart < 0) return false;
  const char* footer = tail.data() + (footerStart - tailStart);
  std::int64_t declared = 0;
  if (std::memcmp(footer + 6, "LYRICS200", 9) == 0 && ParseDigits(std::string_view(footer, 6), declared))
    Lyrics3Size = static_cast<std::int32_t>(declared);
  if (Lyrics3Size <= 0) return true;

  // The block from "LYRICSBEGIN" to the end of the file in one read; fields that claim
  // more than that fail as a read past the end would.
  const std::int64_t blockStart = footerStart - Lyrics3Size;
  // A size reaching before the file's start counts as no block, as does a block without
  // "LYRICSBEGIN". The size is reset so that EndTagsSize leaves it out.
  if (blockStart < 0) {
    Lyrics3Size = 0;
    return true;
  }
  std::string block(static_cast<std::size_t>(size - blockStart), '\0');
  if (stream.Seek(blockStart, SeekOrigin::Begin) != blockStart || !stream.ReadExact(block.data(), block.size()))
    return false;
  if (block.compare(0, kBegin.size(), kBegin) != 0) {
    Lyrics3Size = 0;
    return true;
  }
  Lyrics3Present = true;

  const std::string_view bytes(block);
  std::size_t position = kBegin.size();
  for (;;) {
    // Fewer than the eight bytes of a field header left means no footer ended the fields, and Read
    // fails.
    if (bytes.size() - position < 8) return false;
    const std::string_view id = bytes.substr(position, 3);
    std::int64_t length = 0;
    // The footer after the last field ends the loop here: "LY" makes its length no number.
    if (!ParseDigits(bytes.substr(position + 3, 5), length)) break;
    position += 8;
    if (bytes.size() - position < static_cast<std::size_t>(length)) return false;
    const std::string_view value = bytes.substr(position, static_cast<std::size_t>(length));
    position += static_cast<std::size_t>(length);
    if (id == "IND") continue;
    if (id == "LYR") Lyrics = LyricsLineBreaks(TrimTagText(value));
    else if (id == "INF") Comment = TrimTagText(value);
    else if (id == "AUT") Author = TrimTagText(value);
    else if (id == "EAL") Album = TrimTagText(value);
    else if (id == "EAR") Artist = TrimTagText(value);
    else if (id == "ETT") Title = TrimTagText(value);
    else if (id == "IMG") ImageLinks = std::string(value);
    else break;
  }
  return true;
}

}  // namespace sonvira
