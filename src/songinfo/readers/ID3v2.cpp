#include "songinfo/readers/ID3v2.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "io/StreamWindow.h"
#include "songinfo/readers/ByteOrder.h"
#include "songinfo/readers/StreamReader.h"
#include "songinfo/readers/TagText.h"

namespace sonvira {

namespace {

constexpr std::size_t kHeaderSize = 10;
constexpr std::size_t kFrameLimit = 200000;    // versions 3 and 4
constexpr std::size_t kFrameLimitV2 = 500;      // version 2
constexpr std::size_t kMaxTagRead = 1 << 20;    // the most read ahead of the frames at once
constexpr std::size_t kSlotCount = 17;
constexpr std::size_t kPictureHeadRead = 1024;  // holds the MIME type and description of nearly every picture

enum Slot {
  kTitle, kArtist, kAlbum, kTrack, kYear, kGenre, kComment, kComposer, kEncoder, kCopyright,
  kLanguage, kLink, kRecordingTime, kOriginalArtist, kContentGroup, kOriginalAlbum, kAudioSize
};

constexpr std::array<const char*, kSlotCount> kFrameIds = {
    "TIT2", "TPE1", "TALB", "TRCK", "TYER", "TCON", "COMM", "TCOM", "TENC",
    "TCOP", "TLAN", "WXXX", "TDRC", "TOPE", "TIT1", "TOAL", "TSIZ"};
constexpr std::array<const char*, kSlotCount> kFrameIdsV2 = {
    "TT2", "TP1", "TAL", "TRK", "TYE", "TCO", "COM", "TCM", "TEN",
    "TCR", "TLA", "WXX", "TOR", "TOA", "TT1", "TOT", "TSI"};

constexpr std::array<const char*, 21> kPictureTypes = {
    "Other", "32x32 pixels file icon", "Other file icon", "Cover (front)", "Cover (back)",
    "Leaflet page", "Media", "Lead artist/lead performer", "Artist/performer", "Conductor",
    "Band/Orchestra", "Composer", "Lyricist/text writer", "Recording Location", "During recording",
    "During performance", "Movie/video screen capture", "A bright coloured fish", "Illustration",
    "Band/artist logotype", "Publisher/Studio logotype"};

// Where the text after a description begins: behind its terminator, one zero byte for the
// 8-bit encodings, two zero bytes at an even offset for the UTF-16 ones. npos when the
// description has no terminator.
std::size_t AfterDescription(std::string_view text, bool wide) {
  if (!wide) {
    const std::size_t zero = text.find('\0');
    return zero == std::string_view::npos ? zero : zero + 1;
  }
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    if (text[i] == '\0' && text[i + 1] == '\0') return i + 2;
  }
  return std::string_view::npos;
}

// The text of a comment or link frame: encoding byte, (language,) description, text.
std::string DescribedTextOf(const std::string& content, std::size_t languageSize) {
  if (content.empty()) return {};
  const char encoding = content[0];
  std::string_view rest(content);
  rest.remove_prefix(std::min(rest.size(), 1 + languageSize));
  // A frame without a terminated description keeps what it has as the text.
  const std::size_t textStart = AfterDescription(rest, encoding == 1);
  if (textStart != std::string_view::npos) rest.remove_prefix(textStart);
  std::string text(1, encoding);
  text.append(rest);
  return TagTextOf(text);
}

// The head of an "APIC" frame's content (encoding, MIME type, picture type, description)
// into `picture`; where the picture's bytes begin in the content, or npos when the content is
// cut before them.
std::size_t PictureHead(std::string_view content, TID3v2::TPicture& picture) {
  if (content.empty()) return std::string_view::npos;
  const char encoding = content[0];
  const std::size_t mimeEnd = content.find('\0', 1);
  if (mimeEnd == std::string_view::npos || mimeEnd + 1 >= content.size()) return std::string_view::npos;
  picture.MimeType.assign(content.substr(1, mimeEnd - 1));
  const auto type = static_cast<std::uint8_t>(content[mimeEnd + 1]);
  picture.TypeName = type < kPictureTypes.size() ? kPictureTypes[type] : "";
  const std::size_t descriptionStart = mimeEnd + 2;
  const std::string_view rest = content.substr(descriptionStart);
  const std::size_t dataStart = AfterDescription(rest, encoding == 1 || encoding == 2);
  if (dataStart == std::string_view::npos) return std::string_view::npos;
  // The terminator is not part of the description's text.
  const std::size_t terminator = (encoding == 1 || encoding == 2) ? 2 : 1;
  std::string description(1, encoding);
  description.append(rest.substr(0, dataStart - terminator));
  picture.Description = TagTextOf(description);
  return descriptionStart + dataStart;
}

// The number before "/", or 0 when it is not an integer; kept in 16 bits as stored.
std::uint16_t TrackNumberOf(const std::string& text) {
  const std::string number = text.substr(0, text.find('/'));
  std::int64_t value = 0;
  if (!ParseDecimal(number, value)) return 0;
  return static_cast<std::uint16_t>(static_cast<std::uint64_t>(value) & 0xFFFFu);
}

}  // namespace

static_assert(StreamReader<TID3v2>);

bool TID3v2::Read(TStream& stream) {
  *this = TID3v2();
  std::uint8_t header[kHeaderSize];
  if (stream.Seek(0, SeekOrigin::Begin) != 0 || !stream.ReadExact(header, sizeof header)) return false;
  const std::int64_t fileSize = stream.Size();
  if (fileSize < static_cast<std::int64_t>(kHeaderSize)) return false;
  if (std::memcmp(header, "ID3", 3) != 0) return true;

  found_ = true;
  Version = header[3];
  std::int64_t size = static_cast<std::int64_t>(SyncSafe(header + 6)) + kHeaderSize;
  if (header[5] & 0x10) size += kHeaderSize;
  TagSize = size > fileSize ? 0 : static_cast<std::int32_t>(size);
  if (Version < 2 || Version > 4 || TagSize == 0) return true;

  // Frame loop: identifiers, sizes and contents as the version lays them out.
  const bool v2 = Version == 2;
  const std::size_t frameHeaderSize = v2 ? 6 : 10;
  const std::size_t idSize = v2 ? 3 : 4;
  const std::size_t limit = v2 ? kFrameLimitV2 : kFrameLimit;
  const auto& ids = v2 ? kFrameIdsV2 : kFrameIds;
  std::array<std::string, kSlotCount> slots;

  // Each refill reads ahead to the end of the tag and no further: the rest of the file is
  // not the tag's, and a small tag is then served from what the stream already holds.
  TStreamWindow window(stream, fileSize, kHeaderSize);
  std::string content;
  std::int64_t position = kHeaderSize;
  while (position < TagSize && position < fileSize) {
    const std::size_t ahead =
        static_cast<std::size_t>(std::min<std::int64_t>(TagSize - position, kMaxTagRead));
    std::uint8_t frame[kHeaderSize];
    if (!window.Copy(position, frame, frameHeaderSize, ahead)) break;
    if (frame[0] < 'A' || frame[0] > 'Z') break;  // padding or garbage
    std::uint32_t frameSize = 0;
    if (v2) frameSize = BigEndian(frame + 3, 3);
    else if (Version == 3) frameSize = BigEndian(frame + 4, 4);
    else frameSize = SyncSafe(frame + 4);
    const std::string_view id(reinterpret_cast<const char*>(frame), idSize);
    const bool compressed = !v2 && (frame[9] & 0x80) != 0;
    const bool picture = !v2 && id == "APIC";
    const auto slot = static_cast<std::size_t>(std::find(ids.begin(), ids.end(), id) - ids.begin());

    const std::int64_t contentStart = position + static_cast<std::int64_t>(frameHeaderSize);
    const std::size_t count = std::min<std::size_t>(frameSize, limit);
    if (static_cast<std::int64_t>(count) > fileSize - contentStart) break;  // runs past the end of the file
    // Only the frames kept are copied out, a picture's bytes straight into the picture.
    if (picture) {
      if (!window.Copy(contentStart, std::min(count, kPictureHeadRead), content, ahead)) break;
      TPicture parsed;
      std::size_t dataStart = PictureHead(content, parsed);
      if (dataStart == std::string::npos && content.size() < count) {  // a head longer than that
        if (!window.Copy(contentStart, count, content, ahead)) break;
        dataStart = PictureHead(content, parsed);
      }
      if (dataStart != std::string::npos) {
        if (!window.Copy(contentStart + static_cast<std::int64_t>(dataStart), count - dataStart, parsed.Data, ahead))
          break;
        Pictures.push_back(std::move(parsed));
      }
    } else if (slot < kSlotCount) {
      if (!window.Copy(contentStart, count, content, ahead)) break;
      if (!content.empty() && (content[0] == 0 || content[0] == 1) && !compressed) slots[slot].swap(content);
    }
    position = contentStart + frameSize;
  }

  const auto text = [&](Slot slot) { return TagTextOf(slots[slot]); };
  Title = text(kTitle);
  if (Title.empty()) Title = text(kContentGroup);
  Artist = text(kArtist);
  if (Artist.empty()) Artist = text(kOriginalArtist);
  Album = text(kAlbum);
  if (Album.empty()) Album = text(kOriginalAlbum);
  TrackText = text(kTrack);
  TrackNumber = TrackNumberOf(TrackText);
  Year = text(kYear);
  if (Year.empty()) Year = text(kRecordingTime).substr(0, 4);
  Genre = text(kGenre);
  const std::size_t paren = Genre.rfind(')');
  if (paren != std::string::npos) Genre.erase(0, paren + 1);
  Comment = DescribedTextOf(slots[kComment], 3);
  Link = DescribedTextOf(slots[kLink], 0);
  Composer = text(kComposer);
  Encoder = text(kEncoder);
  Copyright = text(kCopyright);
  Language = text(kLanguage);
  AudioSizeText = text(kAudioSize);
  return true;
}

}  // namespace sonvira
