/*
 * Tests the ID3v2 reader. The tests cover header detection and tag size, which frames fill which
 * text slots, the text encodings that are stored, descriptions in comment and link frames,
 * attached pictures, frame size limits and the points where the frame walk stops. Tags are built
 * with the shared Id3v2Tag and Id3v2Frame helpers and usually followed by 64 filler bytes through
 * File. They are read through ReadBytes, which returns the tag together with Read's result.
 * Further tests cover large tags read in several pieces, a fixture file, rereading into one
 * object, reading from disk, and tags written by ffmpeg when it is installed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "io/MemoryStream.h"
#include "platform/CodePage.h"
#include "songinfo/readers/ID3v2.h"
#include "support/SongFile.h"
#include "support/TagBytes.h"
#include "support/TempFolder.h"

namespace sonvira {
namespace {

using namespace std::string_literals;
using test::BigEndian;
using test::Id3v2Frame;
using test::Id3v2Tag;
using test::Latin;

// A tag followed by a little audio, as in a file.
std::string File(const std::string& tag) { return tag + std::string(64, '\xAA'); }

// Encoding 1: byte-order mark and little-endian units.
std::string Utf16(const std::u16string& text, bool terminate = true) {
  // FF FE is the little-endian byte-order mark, and each unit follows low byte first. Leaving out
  // the zero pair lets cases test text without a terminator.
  std::string bytes = "\xFF\xFE";
  for (char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  if (terminate) bytes += "\0\0"s;
  return bytes;
}

// The stream lives only inside this call, so the returned tag must hold its own copies of
// everything it read.
TID3v2 ReadBytes(const std::string& bytes, bool* result = nullptr) {
  TMemoryStream stream(bytes);
  TID3v2 tag;
  const bool ok = tag.Read(stream);
  if (result) *result = ok;
  return tag;
}

// TagSize counts the 10-byte header, the frames and any padding: "plain" has 20 padding bytes,
// giving 30 plus the frame. The footer flag 0x10 adds 10 more. A header under 10 bytes fails the
// read. Version 5 is found and sized but no frame is read. A size beyond the file keeps the
// version, but TagSize stays 0 and no frames are read.
TEST(ID3v2, HeaderDecidesWhetherAndHowFarTheTagIsRead) {
  const std::string title = Id3v2Frame(3, "TIT2", Latin("Song"));
  struct Case {
    const char* name;
    std::string bytes;
    bool result, found;
    int version;
    std::int32_t tagSize;
    const char* title;
  } cases[] = {
      {"no tag", "RIFF" + std::string(60, 'x'), true, false, 0, 0, ""},
      {"shorter than a header", "ID3\x03\0\0\0"s, false, false, 0, 0, ""},
      {"version 5 is found but not read", File(Id3v2Tag(5, title)), true, true, 5, 10 + int(title.size()), ""},
      {"size beyond the file", Id3v2Tag(3, title, 100).substr(0, 40), true, true, 3, 0, ""},
      {"footer flag adds ten", File(Id3v2Tag(3, title, 0, 0x10)), true, true, 3, 20 + int(title.size()), "Song"},
      {"plain", File(Id3v2Tag(3, title, 20)), true, true, 3, 30 + int(title.size()), "Song"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool result = false;
    const TID3v2 tag = ReadBytes(c.bytes, &result);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(tag.IsValid(), c.found);
    EXPECT_EQ(tag.Version, c.version);
    EXPECT_EQ(tag.TagSize, c.tagSize);
    EXPECT_EQ(tag.Title, c.title);
  }
}

// One frame per slot. "  Title \0" comes back as "Title", so unlike ID3v1 leading blanks are
// trimmed too, along with the terminator. "(17)Rock" gives "Rock". In COMM, the encoding byte, the
// language "eng" and the description come before the kept text, and the TXXX frame fills none of
// the checked slots.
TEST(ID3v2, ReadsEverySlotOfAVersion3Tag) {
  const std::string frames =
      Id3v2Frame(3, "TIT2", Latin("  Title \0"s)) + Id3v2Frame(3, "TPE1", Latin("Artist")) + Id3v2Frame(3, "TALB", Latin("Album")) +
      Id3v2Frame(3, "TRCK", Latin("7/12")) + Id3v2Frame(3, "TYER", Latin("1999")) + Id3v2Frame(3, "TCON", Latin("(17)Rock")) +
      Id3v2Frame(3, "COMM", "\0eng"s + "desc\0"s + "The comment") + Id3v2Frame(3, "TCOM", Latin("Composer")) +
      Id3v2Frame(3, "TENC", Latin("Encoder")) + Id3v2Frame(3, "TCOP", Latin("(c) Someone")) +
      Id3v2Frame(3, "TLAN", Latin("eng")) + Id3v2Frame(3, "WXXX", "\0"s + "link\0"s + "http://example.org/") +
      Id3v2Frame(3, "TSIZ", Latin("123456")) + Id3v2Frame(3, "TXXX", Latin("ignored"));
  const TID3v2 tag = ReadBytes(File(Id3v2Tag(3, frames, 50)));
  EXPECT_TRUE(tag.IsValid());
  EXPECT_EQ(tag.Title, "Title");
  EXPECT_EQ(tag.Artist, "Artist");
  EXPECT_EQ(tag.Album, "Album");
  EXPECT_EQ(tag.TrackText, "7/12");
  EXPECT_EQ(tag.TrackNumber, 7);
  EXPECT_EQ(tag.Year, "1999");
  EXPECT_EQ(tag.Genre, "Rock");
  EXPECT_EQ(tag.Comment, "The comment");
  EXPECT_EQ(tag.Composer, "Composer");
  EXPECT_EQ(tag.Encoder, "Encoder");
  EXPECT_EQ(tag.Copyright, "(c) Someone");
  EXPECT_EQ(tag.Language, "eng");
  EXPECT_EQ(tag.Link, "http://example.org/");
  EXPECT_EQ(tag.AudioSizeText, "123456");
  EXPECT_TRUE(tag.Pictures.empty());
}

// An empty primary frame lets the secondary one fill the slot: TIT1 for title, TOPE for artist,
// TOAL for album, and TDRC for year cut to four characters ("2004-05-01" gives "2004").
TEST(ID3v2, FallsBackToTheSecondaryFrames) {
  const std::string frames = Id3v2Frame(3, "TIT2", Latin("")) + Id3v2Frame(3, "TIT1", Latin("Soundtrack")) +
                             Id3v2Frame(3, "TOPE", Latin("Original Artist")) + Id3v2Frame(3, "TOAL", Latin("Original Album")) +
                             Id3v2Frame(3, "TDRC", Latin("2004-05-01"));
  const TID3v2 tag = ReadBytes(File(Id3v2Tag(3, frames)));
  EXPECT_EQ(tag.Title, "Soundtrack");
  EXPECT_EQ(tag.Artist, "Original Artist");
  EXPECT_EQ(tag.Album, "Original Album");
  EXPECT_EQ(tag.Year, "2004");

  // The primary frame wins when it has text.
  const TID3v2 both = ReadBytes(File(Id3v2Tag(3, Id3v2Frame(3, "TIT1", Latin("Group")) + Id3v2Frame(3, "TIT2", Latin("Main")) +
                                               Id3v2Frame(3, "TYER", Latin("1980")) + Id3v2Frame(3, "TDRC", Latin("2004")))));
  EXPECT_EQ(both.Title, "Main");
  EXPECT_EQ(both.Year, "1980");
}

// TrackNumber comes from the leading digits of TRCK. "A1", "/3" and an 11-digit number too large
// for an int all give 0. Genre drops leading "(n)" references and keeps the text after them: a
// bare "(17)" gives "" and is not looked up, and "17" without parentheses stays as written.
TEST(ID3v2, DerivesTrackNumberAndGenre) {
  struct Case {
    const char* track;
    int number;
    const char* genre;
    const char* genreResult;
  } cases[] = {
      {"7/12", 7, "(17)Rock", "Rock"},  {"A1", 0, "(17)", ""},          {"12", 12, "Pop", "Pop"},
      {"/3", 0, "(1)(2)Mixed", "Mixed"}, {"99999999999", 0, "17", "17"}, {"", 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.track);
    const TID3v2 tag = ReadBytes(File(Id3v2Tag(3, Id3v2Frame(3, "TRCK", Latin(c.track)) + Id3v2Frame(3, "TCON", Latin(c.genre)))));
    EXPECT_EQ(tag.TrackText, c.track);
    EXPECT_EQ(tag.TrackNumber, c.number);
    EXPECT_EQ(tag.Genre, c.genreResult);
  }
}

// The first content byte is the encoding. Only 0 (Latin) and 1 (UTF-16 with byte-order mark) fill
// slots. UTF-16 text ends at its first zero unit or at the frame end, and an odd last byte is
// dropped. A frame passed the flag byte 0x80 (compressed) or with empty content is not stored, and
// then an earlier value of the same slot stays.
TEST(ID3v2, StoresOnlyLatinAndUtf16FramesThatAreNotCompressed) {
  struct Case {
    const char* name;
    std::string frames;
    const char* title;
  } cases[] = {
      {"UTF-16 with byte-order mark", Id3v2Frame(3, "TIT2", "\x01"s + Utf16(u"Wide")), "Wide"},
      {"UTF-16 up to its first zero unit", Id3v2Frame(3, "TIT2", "\x01"s + Utf16(u"One") + Utf16(u"Two")), "One"},
      {"UTF-16 without terminator and with an odd byte", Id3v2Frame(3, "TIT2", "\x01"s + Utf16(u"Odd", false) + "x"),
       "Odd"},
      {"encoding 2 is not stored", Id3v2Frame(3, "TIT2", "\x02\0W"s), ""},
      {"encoding 3 is not stored", Id3v2Frame(3, "TIT2", "\x03UTF8"s), ""},
      {"empty content is not stored", Id3v2Frame(3, "TIT2", ""), ""},
      {"compressed is not stored", Id3v2Frame(3, "TIT2", Latin("Packed"), '\x80'), ""},
      {"later frame replaces earlier", Id3v2Frame(3, "TIT2", Latin("First")) + Id3v2Frame(3, "TIT2", Latin("Second")),
       "Second"},
      {"unstored frame leaves the earlier one",
       Id3v2Frame(3, "TIT2", Latin("First")) + Id3v2Frame(3, "TIT2", "\x03Second"s), "First"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadBytes(File(Id3v2Tag(3, c.frames))).Title, c.title);
  }
}

// The code page is set to windows-1252 for this test and reset with "" afterwards. Each UTF-16
// unit is converted on its own: U+20AC becomes 0x80, U+4E00 has no mapping and becomes "?", and
// each surrogate half becomes its own "?".
TEST(ID3v2, ConvertsUtf16UnitByUnitToTheCodePage) {
  ASSERT_TRUE(SetAnsiCodePage("windows-1252"));
  const TID3v2 tag = ReadBytes(File(Id3v2Tag(
      3, Id3v2Frame(3, "TIT2", "\x01"s + Utf16(u"Caf\u00e9 \u00ff!")) + Id3v2Frame(3, "TPE1", "\x01"s + Utf16(u"A\U0001F600B")) +
             Id3v2Frame(3, "TALB", "\x01"s + Utf16(u"\u20ac\u4e00")))));
  SetAnsiCodePage("");
  EXPECT_EQ(tag.Title, "Caf\xE9 !");  // U+00FF has the low byte of a byte-order mark: dropped
  EXPECT_EQ(tag.Artist, "A??B");       // each half of a surrogate pair on its own
  EXPECT_EQ(tag.Album, "\x80?");
}

// COMM content is an encoding byte, a three-byte language, a description up to its terminator,
// then the text. When the description has no terminator, the rest is still returned as text. With
// encoding 3, or with only a language, the comment is empty.
TEST(ID3v2, SkipsTheDescriptionOfCommentAndLink) {
  struct Case {
    const char* name;
    std::string comment;
    const char* text;
  } cases[] = {
      {"Latin", "\0eng"s + "short\0"s + "Text", "Text"},
      {"Latin, no description", "\0eng\0"s + "Text", "Text"},
      // The terminator is the zero pair at an even offset, not the one straddling 'd' 00 | 00 00.
      {"UTF-16 description", "\x01"s + "eng" + Utf16(u"d") + Utf16(u"Wide text"), "Wide text"},
      {"UTF-8 is ignored", "\x03"s + "eng" + "d\0"s + "Text", ""},
      {"cut before the description ends keeps what there is", "\0eng"s + "Text", "Text"},
      {"only a language", "\0en"s, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadBytes(File(Id3v2Tag(3, Id3v2Frame(3, "COMM", c.comment)))).Comment, c.text);
  }
  // A link frame has no language code.
  EXPECT_EQ(ReadBytes(File(Id3v2Tag(4, Id3v2Frame(4, "WXXX", "\0home\0http://x.org"s)))).Link, "http://x.org");
}

// APIC content is an encoding byte, a MIME type up to a zero, a picture type byte, a description
// in the frame's encoding, then the data. Type 3 is named "Cover (front)" and 4 "Cover (back)",
// while 0x15 gets no name. The JPEG data keeps its trailing zero bytes. A frame cut before its
// type byte adds no picture, and the TIT2 frame after all of them is still read.
TEST(ID3v2, ReadsPicturesInFrameOrder) {
  const std::string jpeg = "\xFF\xD8\xFF\xE0" + std::string(300, '\x11') + "\0\0"s;
  const std::string frames =
      Id3v2Frame(3, "APIC", "\0image/jpeg\0"s + "\x03" + "Front\0"s + jpeg) +
      Id3v2Frame(3, "APIC", "\x01image/png\0"s + "\x04" + Utf16(u"Back") + "PNG") +
      // Pictures are read whatever the flags say; the compression flag only keeps text from slots.
      Id3v2Frame(3, "APIC", "\0image/gif\0"s + "\x15" + "\0"s + "GIF", '\x80') +
      Id3v2Frame(3, "APIC", "\0image/x\0"s) +  // cut before the type byte: no picture
      Id3v2Frame(3, "TIT2", Latin("After"));
  const TID3v2 tag = ReadBytes(File(Id3v2Tag(3, frames)));
  ASSERT_EQ(tag.Pictures.size(), 3u);
  EXPECT_EQ(tag.Pictures[0].MimeType, "image/jpeg");
  EXPECT_EQ(tag.Pictures[0].TypeName, "Cover (front)");
  EXPECT_EQ(tag.Pictures[0].Description, "Front");
  EXPECT_EQ(tag.Pictures[0].Data, jpeg);
  EXPECT_EQ(tag.Pictures[1].MimeType, "image/png");
  EXPECT_EQ(tag.Pictures[1].TypeName, "Cover (back)");
  EXPECT_EQ(tag.Pictures[1].Description, "Back");
  EXPECT_EQ(tag.Pictures[1].Data, "PNG");
  EXPECT_EQ(tag.Pictures[2].TypeName, "");
  EXPECT_EQ(tag.Pictures[2].Data, "GIF");
  EXPECT_EQ(tag.Title, "After");

  // A description longer than what is read of a picture's head first.
  const TID3v2 longer = ReadBytes(File(Id3v2Tag(3, Id3v2Frame(3, "APIC", "\0image/png\0\x03"s + std::string(3000, 'd') + "\0PNG"s))));
  ASSERT_EQ(longer.Pictures.size(), 1u);
  // A 3000-byte description is still read whole, and the data that follows it is kept.
  EXPECT_EQ(longer.Pictures[0].Description, std::string(3000, 'd'));
  EXPECT_EQ(longer.Pictures[0].Data, "PNG");

  // Version 2 "PIC" frames are not read.
  EXPECT_TRUE(ReadBytes(File(Id3v2Tag(2, Id3v2Frame(2, "PIC", "\0JPG\x03\0data"s)))).Pictures.empty());
}

// The picture's stored data is 200000 - 14 bytes. The frame read is capped at 200000, and 14 of
// those bytes are the encoding byte, "image/jpeg" with its zero, the type byte and the empty
// description's zero. The walk then goes on behind the frame's full declared size.
TEST(ID3v2, CutsLargeFramesAndContinuesBehindTheirFullSize) {
  // A picture larger than the read limit, then text frames behind it.
  const std::string picture(300000, '\x5A');
  const std::string frames = Id3v2Frame(4, "APIC", "\0image/jpeg\0\x03\0"s + picture) + Id3v2Frame(4, "TIT2", Latin("Behind")) +
                             Id3v2Frame(4, "TPE1", Latin(std::string(200, 'a')));
  const TID3v2 tag = ReadBytes(File(Id3v2Tag(4, frames, 1000)));
  ASSERT_EQ(tag.Pictures.size(), 1u);
  EXPECT_EQ(tag.Pictures[0].Data.size(), 200000u - 14u);
  EXPECT_EQ(tag.Title, "Behind");
  EXPECT_EQ(tag.Artist, std::string(200, 'a'));  // a syncsafe size above 127

  // Version 2: 500 bytes at most; the next frame is still found.
  const TID3v2 v2 = ReadBytes(File(Id3v2Tag(2, Id3v2Frame(2, "TT2", Latin(std::string(700, 't'))) + Id3v2Frame(2, "TP1", Latin("P1")) +
                                              Id3v2Frame(2, "TAL", Latin("AL")) + Id3v2Frame(2, "TYE", Latin("1970")))));
  // A version 2 frame is capped at 500 bytes: one encoding byte and 499 't'. The next frame is
  // still found from the full declared size.
  EXPECT_EQ(v2.Title, std::string(499, 't'));
  EXPECT_EQ(v2.Artist, "P1");
  EXPECT_EQ(v2.Album, "AL");
  EXPECT_EQ(v2.Year, "1970");
}

TEST(ID3v2, Version3SizesArePlainAndVersion4SizesSyncsafe) {
  // 0x00000100 is 256 as a plain number and 128 as a syncsafe one.
  const std::string v3 = Id3v2Frame(3, "TIT2", Latin(std::string(255, 'x'))) + Id3v2Frame(3, "TPE1", Latin("Next"));
  // 255 'x' plus the encoding byte make 256 bytes of content. Finding "Next" shows that the
  // version 3 reader takes the size as a plain number.
  EXPECT_EQ(ReadBytes(File(Id3v2Tag(3, v3))).Artist, "Next");
  const std::string v4 = Id3v2Frame(4, "TIT2", Latin(std::string(255, 'x'))) + Id3v2Frame(4, "TPE1", Latin("Next"));
  // The same content under version 4 is found only when the size is decoded as syncsafe.
  EXPECT_EQ(ReadBytes(File(Id3v2Tag(4, v4))).Artist, "Next");
}

// The walk stops when the extended-header flag 0x40 is set (its bytes are read as a frame), at a
// lower-case identifier, at zero padding, and when a frame header or its content lies past the end
// of the stream. A frame whose size runs past the tag into the bytes after it is still read, as
// long as the file holds those bytes.
TEST(ID3v2, StopsAtPaddingGarbageAndTheEndOfTheFile) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* title;
    const char* artist;
  } cases[] = {
      {"extended header is not skipped",
       File(Id3v2Tag(3, "\0\0\0\x06\0\0"s + Id3v2Frame(3, "TIT2", Latin("Hidden")), 0, 0x40)), "", ""},
      {"lower-case identifier", File(Id3v2Tag(3, Id3v2Frame(3, "TIT2", Latin("T")) + Id3v2Frame(3, "tpe1", Latin("A")) +
                                              Id3v2Frame(3, "TPE1", Latin("B")))),
       "T", ""},
      {"frames behind padding are not read",
       File(Id3v2Tag(3, Id3v2Frame(3, "TIT2", Latin("T")) + std::string(20, '\0') + Id3v2Frame(3, "TPE1", Latin("A")))), "T", ""},
      {"content past the end of the file",
       Id3v2Tag(3, Id3v2Frame(3, "TIT2", Latin("T")) + "TPE1" + BigEndian(100, 4) + "\0\0"s + Latin("Artist")), "T", ""},
      {"frame header past the end of the file", Id3v2Tag(3, Id3v2Frame(3, "TIT2", Latin("T")) + "TPE"), "T", ""},
      {"frame running past the tag into the audio",
       Id3v2Tag(3, Id3v2Frame(3, "TIT2", Latin("T")) + "TPE1" + BigEndian(7, 4) + "\0\0"s) + Latin("Artist") + "....", "T",
       "Artist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool result = false;
    const TID3v2 tag = ReadBytes(c.bytes, &result);
    // Every case returns true: ending the frame walk early is not a read failure.
    EXPECT_TRUE(result);
    EXPECT_EQ(tag.Title, c.title);
    EXPECT_EQ(tag.Artist, c.artist);
  }
}

// A frame whose header lies in the reader's first read and whose content does not: the
// content's read replaces the bytes the header was taken from.
TEST(ID3v2, FrameContentBeyondTheFirstReadKeepsItsFrame) {
  // The fixture path is built from SONVIRA_SOURCE_DIR, so the build must define that macro for
  // this test to compile.
  auto file = test::SongFile(std::string(SONVIRA_SOURCE_DIR) + "/tests/fixtures/regressions/id3v2-frame-beyond-window.mp3");
  TID3v2 tag;
  ASSERT_TRUE(tag.Read(file));
  EXPECT_EQ(tag.Title, "Past the window");
}

// A 2 MB tag with two covers of 1 MB: frames on either side of the point where the reader's
// first 1 MB of the tag ends are all read.
TEST(ID3v2, LargeTagKeepsTheFramesAroundItsReadBoundaries) {
  const std::string cover(1 << 20, '\xD8');
  const std::string artist = Id3v2Frame(3, "TPE1", Latin("Across"));
  // boundary = 10 + 2^20 = 1048586, the 10-byte header plus the first 1 MiB of frames.
  const std::size_t boundary = 10 + (1u << 20);  // where the first read of the frames ends
  // Where the artist frame starts relative to that boundary: content across it, header
  // across it, header right behind it.
  for (const int offset : {-12, -11, -5, 0}) {
    SCOPED_TRACE(offset);
    const std::string title = Id3v2Frame(3, "TIT2", Latin("Big"));
    // The first cover ends where the artist frame is to begin.
    const std::size_t before = boundary + static_cast<std::size_t>(offset) - 10 - title.size() - 10;
    const std::string front = "\0image/jpeg\0\x03\0"s;
    // The cover is cut so that the APIC content is exactly `before` bytes, counting the 14-byte
    // front.
    const std::string frames = title + Id3v2Frame(3, "APIC", front + cover.substr(0, before - front.size())) + artist +
                               Id3v2Frame(3, "APIC", front + cover) + Id3v2Frame(3, "TALB", Latin("Behind"));
    const TID3v2 tag = ReadBytes(File(Id3v2Tag(3, frames, 4096)));
    // The tag is larger than 2 MiB, so its frames run past the first 1 MiB read.
    EXPECT_GT(tag.TagSize, 2 << 20);
    EXPECT_EQ(tag.Title, "Big");
    EXPECT_EQ(tag.Artist, "Across");
    EXPECT_EQ(tag.Album, "Behind");
    // Both covers are kept as pictures, whatever their stored size.
    EXPECT_EQ(tag.Pictures.size(), 2u);
  }
}

// Reading a stream without a tag into a used object clears the slots, pictures and TagSize. Read
// still returns true, because a missing tag is not a failure.
TEST(ID3v2, RereadingStartsFromScratch) {
  TID3v2 tag;
  TMemoryStream first(File(Id3v2Tag(3, Id3v2Frame(3, "TIT2", Latin("One")) + Id3v2Frame(3, "APIC", "\0m\0\x03\0p"s))));
  ASSERT_TRUE(tag.Read(first));
  TMemoryStream second(std::string(64, 'x'));
  ASSERT_TRUE(tag.Read(second));
  EXPECT_FALSE(tag.IsValid());
  EXPECT_EQ(tag.Title, "");
  EXPECT_TRUE(tag.Pictures.empty());
  EXPECT_EQ(tag.TagSize, 0);
}

// After a successful read, a missing file makes Read false, and the object is left invalid with an
// empty title.
TEST(ID3v2, ReadsAFileAndFailsWhereNoneOpened) {
  test::TTempFolder folder;
  folder.Write("song.mp3", File(Id3v2Tag(3, Id3v2Frame(3, "TIT2", Latin("From disk")))));
  TID3v2 tag;
  auto song = test::SongFile(folder.File("song.mp3"));
  EXPECT_TRUE(tag.Read(song));
  EXPECT_EQ(tag.Title, "From disk");
  auto missing = test::SongFile(folder.File("missing.mp3"));
  EXPECT_FALSE(tag.Read(missing));
  EXPECT_FALSE(tag.IsValid());
  EXPECT_EQ(tag.Title, "");
}

TEST(ID3v2, ReadsTagsWrittenByFfmpeg) {
  // Skipped when ffmpeg is absent. Otherwise one MP3 is written for each requested tag version.
  if (std::system("ffmpeg -version > /dev/null 2>&1") != 0) GTEST_SKIP() << "ffmpeg is not installed";
  test::TTempFolder folder;
  for (int version : {3, 4}) {
    SCOPED_TRACE(version);
    const std::string name = folder.File("v" + std::to_string(version) + ".mp3");
    const std::string command =
        "ffmpeg -loglevel error -y -f lavfi -i anullsrc=r=44100:cl=mono -t 0.3 -c:a libmp3lame "
        "-metadata title='Ffmpeg Title' -metadata artist='Some Artist' -metadata album='An Album' "
        "-metadata track=3/9 -metadata genre=Jazz -metadata date=2001 -id3v2_version " +
        std::to_string(version) + " '" + name + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    TID3v2 tag;
    auto file = test::SongFile(name);
    ASSERT_TRUE(tag.Read(file));
    EXPECT_TRUE(tag.IsValid());
    // Version must equal the -id3v2_version asked for, and the tag holds more than its 10-byte
    // header.
    EXPECT_EQ(tag.Version, version);
    EXPECT_GT(tag.TagSize, 10);
    if (version == 4) {
      // ffmpeg writes version 4 texts in UTF-8, an encoding these frames are not taken in.
      EXPECT_EQ(tag.Title, "");
      continue;
    }
    EXPECT_EQ(tag.Title, "Ffmpeg Title");
    EXPECT_EQ(tag.Artist, "Some Artist");
    EXPECT_EQ(tag.Album, "An Album");
    // The track text "3/9" gives 3 through its leading digits.
    EXPECT_EQ(tag.TrackNumber, 3);
    EXPECT_EQ(tag.Genre, "Jazz");
    EXPECT_EQ(tag.Year, "2001");
  }
}

}  // namespace
}  // namespace sonvira
