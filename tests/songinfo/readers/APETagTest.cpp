/*
 * Tests the APE tag reader by building tag bytes with the shared test helpers and reading them
 * from an in-memory stream or a temporary file. The tests then check the version, the item list
 * and case-insensitive lookups. Each test reads into a fresh TAPETag through ReadBytes, which also
 * hands back what Read returned, so a failed read and a read that found no tag can be told apart.
 * Cases cover where the footer is looked for (the file end, or right before a 128-byte ID3v1 tag),
 * long and binary values, broken item lists, and a tag written by ffmpeg when that tool is
 * installed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "io/MemoryStream.h"
#include "songinfo/readers/APETag.h"
#include "support/SongFile.h"
#include "support/TagBytes.h"
#include "support/TempFolder.h"

namespace sonvira {
namespace {

using namespace std::string_literals;
using test::ApeFrame;
using test::ApeTag;
using test::LittleEndian;
using Items = test::TApeItems;

// Id3v1 is a 128-byte ID3v1 tag, placed behind an APE tag to make the reader look for the footer
// before it. Audio is 200 filler bytes standing in front of the tag.
std::string Id3v1() { return test::Id3v1Tag({.Genre = 0}); }
std::string Audio() { return std::string(200, '\xAA'); }

// result, when given, receives Read's return value, so a test can check it apart from the tag's
// state.
TAPETag ReadBytes(const std::string& bytes, bool* result = nullptr) {
  TMemoryStream stream(bytes);
  TAPETag tag;
  const bool ok = tag.Read(stream);
  if (result) *result = ok;
  return tag;
}

// The same three items must come out identically in four layouts: with a header, without one,
// followed by an ID3v1 tag, and as the whole file.
TEST(APETag, FindsTheFooterAtTheEndOrBeforeAnId3v1Tag) {
  // The padded artist value comes back as "The Artist", so blanks are trimmed on both sides. Keys
  // keep their case as written ("Artist"), while ValueOf matches them in any case.
  const Items items = {{"Artist", " The Artist  "}, {"TITLE", "The Title"}, {"Year", "2005"}};
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"at the end", Audio() + ApeTag(items)},
      {"without header", Audio() + ApeTag(items, false)},
      {"before an ID3v1 tag", Audio() + ApeTag(items) + Id3v1()},
      {"the whole file", ApeTag(items, false)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool result = false;
    const TAPETag tag = ReadBytes(c.bytes, &result);
    EXPECT_TRUE(result);
    EXPECT_TRUE(tag.IsValid());
    EXPECT_EQ(tag.Version, 2000);
    ASSERT_EQ(tag.Items.size(), 3u);
    EXPECT_EQ(tag.Items[0].Key, "Artist");
    EXPECT_EQ(tag.Items[0].Value, "The Artist");
    EXPECT_EQ(tag.ValueOf("ARTIST"), "The Artist");
    EXPECT_EQ(tag.ValueOf("title"), "The Title");
    EXPECT_EQ(tag.ValueOf("year"), "2005");
    // A key that is not present gives an empty string, not a failure.
    EXPECT_EQ(tag.ValueOf("Album"), "");
  }
}

TEST(APETag, TakesTagBytesThatLookLikeAnId3v1TagForOne) {
  // The last 128 bytes start inside the header's "APETAGEX": read as an ID3v1 tag, so no
  // footer is found before it.
  const std::string tag = ApeTag({{"Title", std::string(53, 't')}});
  // The 131-byte size pins the layout: the last 128 bytes start three bytes into the header. There
  // "APETAGEX" continues with the ID3v1 marker "TAG".
  ASSERT_EQ(tag.size(), 131u);
  EXPECT_FALSE(ReadBytes(Audio() + tag).IsValid());
}

// A 260-byte value is cut to 250. UTF-8 bytes are kept as they are, and with two "Album" items
// ValueOf returns the first.
TEST(APETag, CutsLongValuesAndKeepsTheirBytes) {
  const std::string utf8 = "Caf\xC3\xA9";
  const TAPETag tag = ReadBytes(Audio() + ApeTag({{"Comment", std::string(260, 'c')},
                                                  {"Album", utf8},
                                                  {"Album", "Second"},
                                                  {"Cover Art (Front)", "jpg\0\xFF\xD8"s},
                                                  {"Track", "3/12"}}));
  ASSERT_TRUE(tag.IsValid());
  ASSERT_EQ(tag.Items.size(), 5u);
  EXPECT_EQ(tag.ValueOf("COMMENT"), std::string(250, 'c'));
  EXPECT_EQ(tag.ValueOf("ALBUM"), utf8);  // the first of two
  EXPECT_EQ(tag.ValueOf("TRACK"), "3/12");
  // Item 3 holds a zero byte in the middle of its value, and the whole value is kept, not cut at
  // the zero.
  EXPECT_EQ(tag.Items[3].Value, "jpg\0\xFF\xD8"s);
}

// Every case leaves the tag invalid and empty; only Read's result differs. A 100-byte file without
// a footer reads as true. 20 bytes, a bare 32-byte footer and an empty stream read as false.
// Because the footer is only looked for directly before the ID3v1 tag, a Lyrics3 block in between
// hides the APE tag, yet Read still succeeds.
TEST(APETag, WithoutFooter) {
  struct Case {
    const char* name;
    std::string bytes;
    bool result;
  } cases[] = {
      {"100 bytes", std::string(100, 'x'), true},
      {"20 bytes", std::string(20, 'x'), false},
      {"32 bytes: a footer could only start at 0", ApeTag({}, false), false},
      {"empty", "", false},
      // Whatever sits right before the ID3v1 tag must be the footer.
      {"Lyrics3 between", Audio() + ApeTag({{"Title", "T"}}) + "LYRICSBEGININD0000200000021LYRICS200" + Id3v1(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool result = false;
    const TAPETag tag = ReadBytes(c.bytes, &result);
    EXPECT_EQ(result, c.result);
    EXPECT_FALSE(tag.IsValid());
    EXPECT_TRUE(tag.Items.empty());
  }
}

// big is 2^20 - 13 = 1048563 bytes. The test checks that the item walk goes past a value that
// large and that the stored value is still cut to 250 bytes.
TEST(APETag, ReadsItemsBehindLargeBinaryItems) {
  // The second key starts three bytes before the first megabyte of items ends.
  const std::size_t big = (1u << 20) - 13;
  const TAPETag tag = ReadBytes(Audio() + ApeTag({{"A", std::string(big, 'b')}, {"Title", "Across"}}) + Id3v1());
  ASSERT_EQ(tag.Items.size(), 2u);
  EXPECT_EQ(tag.Items[0].Value, std::string(250, 'b'));
  EXPECT_EQ(tag.ValueOf("TITLE"), "Across");
}

// Each case builds its own footer around hand-made items. Items.size() gives the number of entries
// kept, and ValueOf("ARTIST") must stay empty, so a broken item never adds value text.
TEST(APETag, BrokenItemsEndTheListQuietly) {
  const std::string title = test::ApeItem("Title", "T");
  // A valid Title item followed by an Artist item header whose value size of 200 is larger than
  // the bytes that follow it.
  const std::string shortValue = title + LittleEndian(200) + LittleEndian(0) + "Artist\0"s;
  // 0x7FFFFFFF is the largest positive 32-bit size. The walk must still end with the Title item
  // read.
  const std::string farValue = title + LittleEndian(0x7FFFFFFF) + LittleEndian(0) + "Artist\0A"s;
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t items;
    const char* title;
  } cases[] = {
      {"value running past the end", Audio() + shortValue + ApeFrame(shortValue, 2, 0), 2, "T"},
      {"value size far behind the end", Audio() + farValue + ApeFrame(farValue, 3, 0), 3, "T"},
      // 15 bytes of items and the footer hold at most five items.
      {"count larger than the bytes could hold", Audio() + ApeTag({{"Title", "T"}}, false, 0x7FFFFFFF), 5, "T"},
      {"size larger than the file", Audio().substr(0, 10) + ApeFrame(std::string(5000, 'x'), 1, 0), 0, ""},
      {"negative size", Audio() + ApeFrame(std::string(), 1, 0).replace(12, 4, LittleEndian(0xFFFFFF00u)), 0, ""},
  };
  // Every broken case still returns true and a valid tag: damage inside the item area ends the
  // item list, but the footer is kept.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool result = false;
    const TAPETag tag = ReadBytes(c.bytes, &result);
    EXPECT_TRUE(result);
    EXPECT_TRUE(tag.IsValid());
    EXPECT_EQ(tag.Items.size(), c.items);
    EXPECT_EQ(tag.ValueOf("TITLE"), c.title);
    EXPECT_EQ(tag.ValueOf("ARTIST"), "");
  }
}

// The same object is reused. After the missing file, Read returns false, and the items from the
// earlier read are gone.
TEST(APETag, ReadsAFileAndFailsWhereNoneOpened) {
  test::TTempFolder folder;
  folder.Write("song.mpc", Audio() + ApeTag({{"Title", "On disk"}}));
  TAPETag tag;
  auto song = test::SongFile(folder.File("song.mpc"));
  EXPECT_TRUE(tag.Read(song));
  EXPECT_EQ(tag.ValueOf("Title"), "On disk");
  auto missing = test::SongFile(folder.File("missing.mpc"));
  EXPECT_FALSE(tag.Read(missing));
  EXPECT_FALSE(tag.IsValid());
  EXPECT_TRUE(tag.Items.empty());
}

// std::system returns non-zero when the ffmpeg command is not found, and the test is then skipped.
// Otherwise it writes a short silent WavPack file with metadata and looks the values up by
// upper-case keys.
TEST(APETag, ReadsATagWrittenByFfmpeg) {
  if (std::system("ffmpeg -version > /dev/null 2>&1") != 0) GTEST_SKIP() << "ffmpeg is not installed";
  test::TTempFolder folder;
  const std::string name = folder.File("song.wv");
  const std::string command =
      "ffmpeg -loglevel error -y -f lavfi -i anullsrc=r=44100:cl=mono -t 0.3 -c:a wavpack "
      "-metadata title='Ffmpeg Title' -metadata artist='Some Artist' -metadata album='An Album' "
      "-metadata track=6 '" + name + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  TAPETag tag;
  auto file = test::SongFile(name);
  ASSERT_TRUE(tag.Read(file));
  EXPECT_TRUE(tag.IsValid());
  EXPECT_EQ(tag.ValueOf("TITLE"), "Ffmpeg Title");
  EXPECT_EQ(tag.ValueOf("ARTIST"), "Some Artist");
  EXPECT_EQ(tag.ValueOf("ALBUM"), "An Album");
  EXPECT_EQ(tag.ValueOf("TRACK"), "6");
}

}  // namespace
}  // namespace sonvira
