/*
 * Tests the ID3v1 reader together with its handling of a Lyrics3 version 2 block placed before the
 * tag. Helpers build a 128-byte tag, an ID3v1.1 comment area and a Lyrics3 block whose field
 * lengths and total size are zero-padded decimal digits. ReadBytes runs Read on an in-memory
 * stream and returns the tag along with Read's result. Cases check version detection from the
 * comment area, trimming, genre names, short files, Lyrics3 fields taking over the tag's own
 * values, broken Lyrics3 blocks, reading from disk, and a tag written by ffmpeg when it is
 * installed.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "io/MemoryStream.h"
#include "songinfo/readers/ID3v1.h"
#include "support/SongFile.h"
#include "support/TagBytes.h"
#include "support/TempFolder.h"

namespace sonvira {
namespace {

using namespace std::string_literals;
using test::Id3v1Field;

// A 128-byte tag; `comment` is the whole 30-byte area (track marker and byte included).
std::string Tag(const std::string& title, const std::string& comment, unsigned char genre = 255) {
  // The fields go in the helper's order: title, artist, album, year, comment, genre. The default
  // genre 255 lies outside the name table.
  return test::Id3v1Tag({title, "Artist", "Album", "1999", comment, genre});
}

// An ID3v1.1 comment area: 28 bytes of text, a zero byte and the track.
std::string Comment11(const std::string& text, unsigned char track) {
  // The text fills 28 bytes, so the area is always 30 bytes, with the track in the last byte.
  return Id3v1Field(text, 28) + "\0"s + static_cast<char>(track);
}

// Each field is a three-letter id, a five-digit length and the value. The six-digit size counts
// from "LYRICSBEGIN" through the last value. Example: ETT "Long" and AUT "A" give 11 + 12 + 9 =
// 32, written as "000032", and "LYRICS200" closes the block.
std::string Lyrics3(const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string block = "LYRICSBEGIN";
  for (const auto& [id, value] : fields) {
    char length[8];
    std::snprintf(length, sizeof length, "%05zu", value.size());
    block += id + length + value;
  }
  char size[8];
  std::snprintf(size, sizeof size, "%06zu", block.size());
  return block + size + "LYRICS200";
}

// 300 filler bytes standing for audio in front of the tags.
std::string Audio() { return std::string(300, '\xAA'); }

TID3v1 ReadBytes(const std::string& bytes, bool* result = nullptr) {
  TMemoryStream stream(bytes);
  TID3v1 tag;
  const bool ok = tag.Read(stream);
  if (result) *result = ok;
  return tag;
}

// The cases show that a zero or blank at comment byte 28 makes the tag version 2 (ID3v1.1) only
// when byte 29 holds a track. "\0\0" and two blanks stay version 1, and then all 30 bytes are
// comment text.
TEST(ID3v1, ReadsBothVersionsOfTheTag) {
  const std::string full30 = "A comment that fills all thirt";  // 30 characters
  struct Case {
    const char* name;
    std::string comment;
    int version;
    const char* text;
    int track;
  } cases[] = {
      {"1.0 with a full comment", full30, 1, "A comment that fills all thirt", 0},
      {"1.1 with a track", Comment11("Nice", 5), 2, "Nice", 5},
      {"1.1 marked by a blank", Id3v1Field("Twenty-eight characters here", 28) + " Q", 2, "Twenty-eight characters here",
       'Q'},
      {"zero marker without a track is 1.0", Id3v1Field("Text", 28) + "\0\0"s, 1, "Text", 0},
      {"two blanks are 1.0", Id3v1Field("Text", 28) + "  ", 1, "Text", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool result = false;
    // Genre 17 is "Rock" in the table, and the title has blanks on both sides to test trimming.
    const TID3v1 tag = ReadBytes(Audio() + Tag("  Title  ", c.comment, 17), &result);
    EXPECT_TRUE(result);
    EXPECT_TRUE(tag.IsValid());
    EXPECT_EQ(tag.Version, c.version);
    EXPECT_EQ(tag.Comment, c.text);
    EXPECT_EQ(tag.Track, c.track);
    EXPECT_EQ(tag.Title, "  Title");  // only trailing bytes are trimmed
    EXPECT_EQ(tag.Artist, "Artist");
    EXPECT_EQ(tag.Album, "Album");
    EXPECT_EQ(tag.Year, "1999");
    EXPECT_EQ(tag.GenreName(), "Rock");
    // EndTagsSize is just the 128 bytes of the tag when there is no Lyrics3 block.
    EXPECT_EQ(tag.EndTagsSize(), 128);
  }
}

// Ids up to 147 name a genre, spelt exactly as in the table. 148 and 255 give an empty name, while
// GenreId keeps the raw byte.
TEST(ID3v1, NamesGenresFromTheTable) {
  struct Case {
    int genre;
    const char* name;
  } cases[] = {{0, "Blues"},   {17, "Rock"},        {40, "AlternRock"}, {67, "Psychadelic"}, {85, "Bebob"},
               {123, "A capella"}, {147, "Synthpop"}, {148, ""},          {255, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.genre);
    const TID3v1 tag = ReadBytes(Tag("T", "", static_cast<unsigned char>(c.genre)));
    EXPECT_EQ(tag.GenreId, c.genre);
    EXPECT_EQ(tag.GenreName(), c.name);
  }
}

// A 300-byte file without a tag reads as true but invalid, with the defaults Version 1, GenreId
// 255 and no end tags. Files shorter than 128 bytes fail the read.
TEST(ID3v1, FileWithoutTagOrTooShort) {
  bool result = false;
  TID3v1 tag = ReadBytes(Audio(), &result);
  EXPECT_TRUE(result);
  EXPECT_FALSE(tag.IsValid());
  EXPECT_EQ(tag.Version, 1);
  EXPECT_EQ(tag.GenreId, 255);
  EXPECT_EQ(tag.GenreName(), "");
  EXPECT_EQ(tag.EndTagsSize(), 0);

  ReadBytes(std::string(100, 'x'), &result);
  EXPECT_FALSE(result);
  ReadBytes(std::string(127, 'x'), &result);
  EXPECT_FALSE(result);
  // A bare tag leaves no room for a Lyrics3 footer before it.
  ReadBytes(Tag("T", ""), &result);
  EXPECT_FALSE(result);
}

// Lyrics3 fields longer than the tag's 30-byte slots replace the title, artist, album and comment
// (from INF). Year and Track still come from the tag itself.
TEST(ID3v1, Lyrics3FieldsReplaceTheTagValues) {
  const std::string longTitle(60, 'T');
  const std::string block = Lyrics3({{"IND", "11"},
                                     {"ETT", " " + longTitle + " "},
                                     {"EAR", "Long Artist"},
                                     {"EAL", "Long Album"},
                                     {"INF", "Information"},
                                     {"AUT", "Author"},
                                     {"IMG", " pic.jpg||\r\n"},
                                     {"LYR", "\r\nOne\rTwo\r\nThree\nFour\r\n"}});
  bool result = false;
  const TID3v1 tag = ReadBytes(Audio() + block + Tag("Short", Comment11("c", 1)), &result);
  EXPECT_TRUE(result);
  EXPECT_TRUE(tag.IsValid());
  EXPECT_TRUE(tag.Lyrics3Present);
  // Lyrics3Size leaves out the 15 bytes of size digits and "LYRICS200", while EndTagsSize covers
  // the whole block plus the 128-byte tag.
  EXPECT_EQ(tag.Lyrics3Size, static_cast<int>(block.size()) - 15);
  EXPECT_EQ(tag.EndTagsSize(), static_cast<std::int64_t>(block.size()) + 128);
  // The ETT value has a blank on each side, and both are trimmed. ImageLinks, by contrast, keeps
  // its leading blank and its trailing line break.
  EXPECT_EQ(tag.Title, longTitle);
  EXPECT_EQ(tag.Artist, "Long Artist");
  EXPECT_EQ(tag.Album, "Long Album");
  EXPECT_EQ(tag.Comment, "Information");
  EXPECT_EQ(tag.Author, "Author");
  EXPECT_EQ(tag.ImageLinks, " pic.jpg||\r\n");
  // In LYR the leading and trailing line breaks are dropped and a lone carriage return becomes
  // "\r\n". A lone "\n" is left alone.
  EXPECT_EQ(tag.Lyrics, "One\r\nTwo\r\nThree\nFour");
  EXPECT_EQ(tag.Year, "1999");
  EXPECT_EQ(tag.Track, 1);
}

// found is IsValid, meaning the ID3v1 tag itself, and present is whether the Lyrics3 fields were
// taken. A block with no tag after it is still read. A zero size, a size that does not match the
// block, a size beyond the file start, a non-numeric size and version 1 markers all reject the
// block and leave the tag's values. Example: "LYRICSBEGINETT00004Long" is 23 bytes, but its size
// says 20.
TEST(ID3v1, Lyrics3BlockEdgeCases) {
  const std::string tag = Tag("Short", "");
  struct Case {
    const char* name;
    std::string bytes;
    bool result, found, present;
    int size;
    const char* title;
    const char* author;
  } cases[] = {
      {"block at the end without a tag", Audio() + Lyrics3({{"ETT", "Long"}, {"AUT", "A"}}), true, false, true, 32, "Long",
       "A"},
      {"zero size", Audio() + "LYRICSBEGIN000000LYRICS200" + tag, true, true, false, 0, "Short", ""},
      {"size not pointing at the block", Audio() + "LYRICSBEGINETT00004Long000020LYRICS200" + tag, true, true, false,
       0, "Short", ""},
      {"size beyond the start of the file", "ETT00004Long999999LYRICS200" + tag, true, true, false, 0, "Short", ""},
      {"size that is no number", Audio() + "LYRICSBEGINETT00004Long00002xLYRICS200" + tag, true, true, false, 0,
       "Short", ""},
      {"version 1 is not recognised", Audio() + "LYRICSBEGINSome lyricsLYRICSEND" + tag, true, true, false, 0, "Short",
       ""},
      {"unknown identifier ends the fields",
       Audio() + Lyrics3({{"AUT", "A"}, {"XYZ", "?"}, {"ETT", "Not read"}}) + tag, true, true, true, 45, "Short", "A"},
      {"field running past the end of the file", Audio() + "LYRICSBEGINAUT00001AETT09999" + tag.substr(0, 30) +
       "000058LYRICS200" + tag, false, true, true, 58, "Short", "A"},
  };
  // In the "unknown identifier" case, 11 + 9 + 9 + 16 = 45 bytes: the walk stops at XYZ, but AUT
  // is kept. In the "past the end" case, 11 + 9 + 8 + 30 = 58: ETT claims 9999 bytes, so Read
  // returns false, yet AUT and the block size survive.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool result = false;
    const TID3v1 read = ReadBytes(c.bytes, &result);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(read.IsValid(), c.found);
    EXPECT_EQ(read.Lyrics3Present, c.present);
    EXPECT_EQ(read.Lyrics3Size, c.size);
    EXPECT_EQ(read.Title, c.title);
    EXPECT_EQ(read.Author, c.author);
  }
}

// Comment11("", 3) stores track 3. Reusing the object on a missing file makes Read false and
// clears the earlier values.
TEST(ID3v1, ReadsAFileAndFailsWhereNoneOpened) {
  test::TTempFolder folder;
  folder.Write("song.mp3", Audio() + Tag("On disk", Comment11("", 3)));
  TID3v1 tag;
  auto song = test::SongFile(folder.File("song.mp3"));
  EXPECT_TRUE(tag.Read(song));
  EXPECT_EQ(tag.Title, "On disk");
  EXPECT_EQ(tag.Track, 3);
  auto missing = test::SongFile(folder.File("missing.mp3"));
  EXPECT_FALSE(tag.Read(missing));
  EXPECT_FALSE(tag.IsValid());
  EXPECT_EQ(tag.Title, "");
}

// Skipped when ffmpeg is absent. A track number in the tag makes it version 1.1, reported as
// Version 2, and "Blues" is genre 0 in the table.
TEST(ID3v1, ReadsATagWrittenByFfmpeg) {
  if (std::system("ffmpeg -version > /dev/null 2>&1") != 0) GTEST_SKIP() << "ffmpeg is not installed";
  test::TTempFolder folder;
  const std::string name = folder.File("v1.mp3");
  const std::string command =
      "ffmpeg -loglevel error -y -f lavfi -i anullsrc=r=44100:cl=mono -t 0.3 -c:a libmp3lame "
      "-metadata title='Ffmpeg Title' -metadata artist='Some Artist' -metadata track=4 -metadata genre=Blues "
      "-metadata date=2002 -write_id3v1 1 '" + name + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  TID3v1 tag;
  auto file = test::SongFile(name);
  ASSERT_TRUE(tag.Read(file));
  EXPECT_TRUE(tag.IsValid());
  EXPECT_EQ(tag.Version, 2);
  EXPECT_EQ(tag.Title, "Ffmpeg Title");
  EXPECT_EQ(tag.Artist, "Some Artist");
  EXPECT_EQ(tag.Year, "2002");
  EXPECT_EQ(tag.Track, 4);
  EXPECT_EQ(tag.GenreName(), "Blues");
}

}  // namespace
}  // namespace sonvira
