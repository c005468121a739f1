/*
 * Checks the Windows Media (ASF) reader on files built in memory by the AsfBytes helpers and, when
 * ffmpeg is installed, on a real encoded file. ReadBytes reads bytes through a memory stream into
 * a fresh TWMAfile. ExpectEmpty checks that a reader holds no values, which is the expected state
 * after every invalid file, since the plausibility test decides whether anything read is kept. The
 * cases cover audio properties and bit rate, text in both description objects with later text
 * replacing earlier, the 250-unit string limit, object headers split across 4096-byte reads, and
 * broken input, where Read fails.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "io/MemoryStream.h"
#include "songinfo/readers/WMAfile.h"
#include "support/AsfBytes.h"
#include "support/SongFile.h"
#include "support/TempFolder.h"

namespace sonvira {
namespace {

using namespace test;

TWMAfile ReadBytes(const std::string& bytes, bool* result = nullptr) {
  TMemoryStream stream(bytes);
  TWMAfile wma;
  const bool read = wma.Read(stream);
  if (result) *result = read;
  return wma;
}

void ExpectEmpty(const TWMAfile& wma, const std::string& what) {
  EXPECT_FALSE(wma.IsValid()) << what;
  EXPECT_EQ(wma.FileSize(), 0) << what;
  EXPECT_EQ(wma.Channels(), 0) << what;
  EXPECT_EQ(wma.SampleRate(), 0) << what;
  EXPECT_EQ(wma.BitRate(), 0) << what;
  EXPECT_EQ(wma.Duration(), 0.0) << what;
  EXPECT_TRUE(wma.Title().empty() && wma.Artist().empty() && wma.Album().empty()) << what;
  EXPECT_EQ(wma.Track(), 0) << what;
}

TEST(WMAfile, ValidFileGivesItsAudioFormatAndTrimmedTexts) {
  const std::string bytes = AsfFile(
      {AudioObjects(),
       ContentDescription({Wide(u"  Title\t"), Wide(u"Author"), Wide(u"(c)"), Wide(u"Described"), ""}),
       ExtendedContent({Text(u"WM/AlbumTitle", u"Album"), Text(u"WM/Year", u"2004"), Text(u"WM/Genre", u"Rock"),
                        Text(u"WM/Track", u" 5 ")})},
      320000);
  bool read = false;
  const TWMAfile wma = ReadBytes(bytes, &read);
  ASSERT_TRUE(read);
  ASSERT_TRUE(wma.IsValid());
  EXPECT_EQ(wma.FileSize(), 320000);
  EXPECT_EQ(wma.Channels(), 2);
  EXPECT_EQ(wma.SampleRate(), 44100);
  EXPECT_DOUBLE_EQ(wma.Duration(), 20.0);  // 320000 bytes at 128000 bit/s
  EXPECT_EQ(wma.BitRate(), 128);           // 16000 bytes per second
  // Surrounding blanks are trimmed, so '  Title\t' gives 'Title' and ' 5 ' gives track 5.
  EXPECT_EQ(wma.Title(), u"Title");
  EXPECT_EQ(wma.Artist(), u"Author");
  EXPECT_EQ(wma.Album(), u"Album");
  EXPECT_EQ(wma.Year(), u"2004");
  EXPECT_EQ(wma.Genre(), u"Rock");
  EXPECT_EQ(wma.Comment(), u"Described");
  EXPECT_EQ(wma.Track(), 5);
}

// The reader takes the header in reads of 4096 bytes: an object whose identifier lies in one
// read and its size in the next is still recognised.
TEST(WMAfile, ObjectHeadersAcrossReadsAreRecognised) {
  for (const std::size_t guidEnd : {4095u, 4096u, 4097u, 4100u}) {
    SCOPED_TRACE(guidEnd);
    // An unknown object fills the header up to the File Properties Object's identifier.
    const std::size_t filler = guidEnd - 16 - 30;
    const std::string bytes =
        AsfFile({Object("1806D474-CADF-4509-A4BA-9AABCB96AAE8", std::string(filler - 24, '\0')), AudioObjects()},
                20000);
    const TWMAfile wma = ReadBytes(bytes);
    EXPECT_TRUE(wma.IsValid());
    EXPECT_EQ(wma.BitRate(), 128);
  }
}

TEST(WMAfile, PlausibilityTestDecidesWhetherAnythingIsKept) {
  struct Case {
    std::uint32_t maximumBitRate;
    std::uint16_t channels;
    std::uint32_t sampleRate, byteRate;
    bool valid;
  };
  // The table's boundaries: the byte rate times 8 must be above 0 and below 320000, so 40000 B/s
  // (320000 bit/s) fails and 39999 B/s (319992) passes. The maximum bit rate must be above 0 and
  // below 320000, channels 1 or 2, and the sample rate 8000 to 96000.
  const std::vector<Case> cases = {
      {128000, 2, 44100, 40000, false},  // 320 kbit/s
      {128000, 2, 44100, 39999, true},
      {128000, 2, 44100, 0, false},
      {128000, 2, 44100, 1, true},
      {0, 2, 44100, 16000, false},
      {319999, 2, 44100, 16000, true},
      {320000, 2, 44100, 16000, false},
      {0xFFFFFFFF, 2, 44100, 16000, false},
      {128000, 1, 44100, 16000, true},
      {128000, 0, 44100, 16000, false},
      {128000, 3, 44100, 16000, false},
      {128000, 257, 44100, 16000, false},
      {128000, 2, 7999, 16000, false},
      {128000, 2, 8000, 16000, true},
      {128000, 2, 96000, 16000, true},
      {128000, 2, 96001, 16000, false},
  };
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.maximumBitRate) + " bit/s, " + std::to_string(c.channels) + " ch, " +
                             std::to_string(c.sampleRate) + " Hz, " + std::to_string(c.byteRate) + " B/s";
    bool read = false;
    const TWMAfile wma = ReadBytes(AsfFile({FileProperties(c.maximumBitRate), StreamProperties(c.channels, c.sampleRate, c.byteRate),
                                            ContentDescription({Wide(u"T"), "", "", "", ""})}),
                                   &read);
    EXPECT_TRUE(read) << what;
    EXPECT_EQ(wma.IsValid(), c.valid) << what;
    if (c.valid) {
      EXPECT_EQ(wma.Title(), u"T") << what;
      // BitRate is the byte rate in kbit/s, truncated: 16000 B/s gives 128, and 1 B/s gives 0 yet
      // is still valid.
      EXPECT_EQ(wma.BitRate(), static_cast<std::int32_t>(c.byteRate * 8 / 1000)) << what;
    } else {
      ExpectEmpty(wma, what);
    }
  }
}

TEST(WMAfile, TextFoundLaterReplacesEarlierText) {
  const std::string plain = ContentDescription({Wide(u"Plain"), Wide(u"Plain artist"), "", "", ""});
  // Within one object the second WM/Title wins, and across objects the one read last overrides the
  // title, whichever object holds it.
  const std::string extended = ExtendedContent({Text(u"WM/Title", u"First"), Text(u"WM/Title", u"Extended")});
  EXPECT_EQ(ReadBytes(AsfFile({AudioObjects(), plain, extended})).Title(), u"Extended");
  EXPECT_EQ(ReadBytes(AsfFile({AudioObjects(), extended, plain})).Title(), u"Plain");
  const std::string emptyTitle = ExtendedContent({Text(u"WM/Author", u"")});
  // An empty extended WM/Author still replaces the artist from the content description.
  EXPECT_EQ(ReadBytes(AsfFile({AudioObjects(), plain, emptyTitle})).Artist(), u"");
}

TEST(WMAfile, DescriptorNamesValuesAndTypes) {
  struct Case {
    std::vector<TDescriptor> descriptors;
    std::int32_t track;
    std::u16string genre;
  };
  // WM/Track is read as a signed number from text, so '-3' gives -3 while '3/12' and 'five' give
  // 0. Names are trimmed and compared without case, and WM/TrackNumber is not read. A non-text
  // descriptor sets nothing, and a 700-byte one is skipped by its stated length so the descriptor
  // after it is still found.
  const std::vector<Case> cases = {
      {{Text(u"WM/Track", u"5")}, 5, u""},
      {{Text(u"WM/Track", u"five")}, 0, u""},
      {{Text(u"WM/Track", u"-3")}, -3, u""},
      {{Text(u"WM/Track", u"3/12")}, 0, u""},
      {{Text(u" wm/track ", u"8"), Text(u"wm/GENRE", u"Jazz")}, 8, u"Jazz"},  // names trimmed and upper-cased
      {{Text(u"WM/TrackNumber", u"9")}, 0, u""},                              // not one of the names read
      {{{Wide(u"WM/Track"), 3, LittleEndian(9, 4)}, Text(u"WM/Genre", u"After")}, 0, u"After"},  // a number sets nothing
      {{{Wide(u"WM/Genre"), 1, std::string(700, 'x')}, Text(u"WM/Track", u"4")}, 4, u""},  // skipped by length
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const TWMAfile wma = ReadBytes(AsfFile({AudioObjects(), ExtendedContent(cases[i].descriptors)}));
    ASSERT_TRUE(wma.IsValid()) << "case " << i;
    EXPECT_EQ(wma.Track(), cases[i].track) << "case " << i;
    EXPECT_EQ(wma.Genre(), cases[i].genre) << "case " << i;
  }
}

TEST(WMAfile, StringsKeepAtMost250UnitsAndTheRestIsSkipped) {
  std::u16string longTitle;
  for (int i = 0; i < 300; ++i) longTitle += static_cast<char16_t>(u'a' + i % 26);
  // 300 UTF-16 units take 600 bytes, and substr keeps exactly those.
  const std::string title = Wide(longTitle).substr(0, 600);
  // The audio objects come after the long title, so they are found only when it is skipped whole.
  TWMAfile wma = ReadBytes(AsfFile({ContentDescription({title, Wide(u"Artist"), "", "", ""}), AudioObjects()}));
  ASSERT_TRUE(wma.IsValid());
  // The first 250 units are kept and the other 50 skipped, so the artist string and the audio
  // objects after them are still found.
  EXPECT_EQ(wma.Title(), longTitle.substr(0, 250));
  EXPECT_EQ(wma.Artist(), u"Artist");

  // Odd lengths drop the last byte; zero units inside a text stay.
  wma = ReadBytes(AsfFile({ContentDescription({std::string("A\0\0\0B\0x", 7), "", "", "", ""}), AudioObjects()}));
  // Seven bytes give three units, 'A', a zero unit and 'B', and the odd trailing byte is dropped.
  EXPECT_EQ(wma.Title(), std::u16string(u"A\0B", 3));
}

TEST(WMAfile, OtherFormatsReadButAreNotValid) {
  const std::string audioWithoutHeader = AudioObjects() + ContentDescription({Wide(u"T"), "", "", "", ""});
  // Each input reads without error but yields nothing: the header object's GUID must open the file
  // at offset 0, and audio objects without it count for nothing.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"mp3", std::string("\xFF\xFB\x90\x64", 4) + std::string(2000, '\0')},
      {"id3", "ID3\x03" + std::string(2000, '\0')},
      {"objects without the header object", audioWithoutHeader},
      {"header GUID at offset 1", " " + AsfFile({AudioObjects()})},
  };
  for (const auto& [what, bytes] : cases) {
    bool read = false;
    const TWMAfile wma = ReadBytes(bytes, &read);
    EXPECT_TRUE(read) << what;
    ExpectEmpty(wma, what);
  }
}

TEST(WMAfile, BrokenAndTruncatedFiles) {
  const std::string good = AsfFile({AudioObjects(), ContentDescription({Wide(u"Title"), "", "", "", ""})});
  std::string oversized = AsfFile({AudioObjects()});
  // Byte 46 is the size field of the first object, after the 30-byte header object and that
  // object's 16-byte GUID.
  oversized.replace(30 + 16, 4, LittleEndian(100000, 4));  // the first object claims more than the file
  std::string zeroSize = AsfFile({AudioObjects()}, 0, 0);
  // Bytes 24 to 27 of the header object hold its object count.
  zeroSize.replace(24, 4, LittleEndian(0xFFFFFFFF, 4));  // endless count, then an object of size 0
  std::string valuePastEnd = ExtendedContent({{Wide(u"WM/Genre"), 1, "xx"}});
  // The 24-byte object header, 2-byte descriptor count, 2-byte name length, 18-byte name and
  // 2-byte type lead to the value length, which is set to 60000, far past the data.
  valuePastEnd.replace(24 + 2 + 2 + 18 + 2, 2, LittleEndian(60000, 2));
  // After the real objects comes a GUID with a size of zero. The endless count lets the reader
  // reach it, and reading is expected to stop there with a valid result.
  zeroSize += Guid("75B22636-668E-11CF-A6D9-00AA0062CE6C") + std::string(8, '\0');
  // 30 + 104 + 96 + 24 passes the header object, the two audio objects and the next object's GUID
  // and size, reaching the title length in one case and the descriptor count in the other. Each
  // case makes Read fail and leaves the reader empty.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"empty", ""},
      {"shorter than a GUID", kHeaderGuid.substr(0, 10)},
      {"header cut", good.substr(0, 20)},
      {"last object cut", good.substr(0, good.size() - 4)},
      {"string past the end", std::string(good).replace(30 + 104 + 96 + 24, 2, LittleEndian(60000, 2))},
      {"more objects than there are", AsfFile({AudioObjects()}, 0, 1)},
      {"object past the end", oversized},
      {"descriptor count too large", AsfFile({AudioObjects(), ExtendedContent({Text(u"WM/Title", u"x")})}).replace(
                                          30 + 104 + 96 + 24, 2, LittleEndian(2, 2))},
      {"value past the end", AsfFile({AudioObjects(), valuePastEnd})},
  };
  for (const auto& [what, bytes] : cases) {
    // read starts true, so the check shows that ReadBytes wrote false.
    bool read = true;
    const TWMAfile wma = ReadBytes(bytes, &read);
    EXPECT_FALSE(read) << what;
    ExpectEmpty(wma, what);
  }
  bool read = false;
  EXPECT_TRUE(ReadBytes(zeroSize, &read).IsValid());  // ends at the empty object
  EXPECT_TRUE(read);
}

TEST(WMAfile, ReadResetsAndMissingFilesFail) {
  TWMAfile wma;
  TMemoryStream good(AsfFile({AudioObjects(), ContentDescription({Wide(u"Title"), "", "", "", ""})}));
  ASSERT_TRUE(wma.Read(good));
  ASSERT_TRUE(wma.IsValid());
  // 100 bytes of 0xFF read as another format, so Read succeeds but every earlier value is cleared.
  TMemoryStream mp3(std::string(100, '\xFF'));
  EXPECT_TRUE(wma.Read(mp3));
  ExpectEmpty(wma, "after an MP3");

  test::TTempFolder folder;
  auto missing = test::SongFile(folder.File("missing.wma"));
  EXPECT_FALSE(wma.Read(missing));
  // Writes the bytes held by the memory stream to disk, so the file read afterwards matches the
  // first one.
  folder.Write("made.wma", good.Bytes());
  auto made = test::SongFile(folder.File("made.wma"));
  ASSERT_TRUE(wma.Read(made));
  EXPECT_EQ(wma.Title(), u"Title");
}

TEST(WMAfile, FileMadeByFfmpeg) {
  if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) GTEST_SKIP() << "ffmpeg is needed to make the file";
  test::TTempFolder folder;
  const std::string wma = folder.File("out.wma");
  // ffmpeg writes the date as "date" and the track as "WM/TrackNumber", neither of which WMA
  // players' own "WM/Year" and "WM/Track" are; those two are given by name as well.
  const int made = std::system(
      ("ffmpeg -nostdin -hide_banner -loglevel error -f lavfi -i sine=d=2 -c:a wmav2 -metadata title=Title "
       "-metadata artist=Artist -metadata album=Album -metadata genre=Genre -metadata date=2004 -metadata track=7 "
       "-metadata WM/Year=2004 -metadata WM/Track=7 '" + wma + "'").c_str());
  if (made != 0) GTEST_SKIP() << "this ffmpeg cannot encode WMA";
  TWMAfile reader;
  auto file = test::SongFile(wma);
  ASSERT_TRUE(reader.Read(file));
  ASSERT_TRUE(reader.IsValid());
  EXPECT_EQ(reader.FileSize(), static_cast<std::int64_t>(folder.Read("out.wma").size()));
  EXPECT_EQ(reader.Channels(), 1);
  EXPECT_EQ(reader.SampleRate(), 44100);
  EXPECT_EQ(reader.BitRate(), 128);  // wmav2's default 128 kbit/s
  EXPECT_GT(reader.Duration(), 0.0);
  EXPECT_EQ(reader.Title(), u"Title");
  EXPECT_EQ(reader.Artist(), u"Artist");
  EXPECT_EQ(reader.Album(), u"Album");
  EXPECT_EQ(reader.Genre(), u"Genre");
  EXPECT_EQ(reader.Year(), u"2004");
  EXPECT_EQ(reader.Track(), 7);
}

}  // namespace
}  // namespace sonvira
