/*
 * Checks the Ogg Vorbis reader on files assembled in memory. PageHeader, Identification and
 * CommentPacket write raw page and packet bytes, and TOggLayout joins two header pages, zero
 * filler and a final page into a file of a chosen size. ReadBytes reads such bytes through a
 * memory stream into a fresh TOggVorbis. The fixture switches the ANSI code page to Windows-1252
 * before each test, because comment values are converted from UTF-8 into it, and restores it
 * afterwards. Later tests patch single bytes of a layout to reach edge cases, and two tests encode
 * real files with external programs when these are installed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "io/MemoryStream.h"
#include "platform/CodePage.h"
#include "songinfo/readers/OggVorbis.h"
#include "support/SongFile.h"
#include "support/TagBytes.h"
#include "support/TempFolder.h"

namespace sonvira {
namespace {

// Writes value as four little-endian bytes, shifting out one byte per iteration.
std::string Le32(std::uint32_t value) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(value >> (8 * i));
  return bytes;
}

// "OggS", version, type, granule position, serial, sequence, CRC, segment table.
std::string PageHeader(std::int64_t granule, int segments) {
  // The page header is 27 bytes before its segment table, so a one-segment page takes 28 bytes.
  // The granule is written as eight little-endian bytes of its two's-complement form, so -1
  // becomes all 0xFF.
  std::string page = std::string("OggS") + '\0' + '\0';
  for (int i = 0; i < 8; ++i) page += static_cast<char>(static_cast<std::uint64_t>(granule) >> (8 * i));
  page += Le32(0x1234) + Le32(0) + Le32(0);
  page += static_cast<char>(segments);
  page += std::string(segments, '\xFF');
  return page;
}

// The identification packet is 30 bytes: type 1 and 'vorbis', a zero version, one channel byte,
// the sample rate, a zero maximum, the nominal bit rate, a zero minimum, a block-size byte and the
// framing byte.
std::string Identification(int channels, std::int32_t sampleRate, std::int32_t nominal) {
  return std::string("\x01vorbis") + Le32(0) + static_cast<char>(channels) +
         Le32(static_cast<std::uint32_t>(sampleRate)) + Le32(0) + Le32(static_cast<std::uint32_t>(nominal)) +
         Le32(0) + '\xB8' + '\x01';
}

// Type 3 and 'vorbis', then the vendor with its 32-bit length, the item count, each item preceded
// by its length, and finally the framing byte.
std::string CommentPacket(const std::string& vendor, const std::vector<std::string>& comments) {
  std::string packet = "\x03vorbis" + Le32(static_cast<std::uint32_t>(vendor.size())) + vendor +
                       Le32(static_cast<std::uint32_t>(comments.size()));
  for (const std::string& comment : comments) packet += Le32(static_cast<std::uint32_t>(comment.size())) + comment;
  return packet + '\x01';
}

// An Ogg Vorbis layout as the reader sees it: two header pages, filler and a last page.
struct TOggLayout {
  std::string id3v2;
  int channels = 2;
  std::int32_t sampleRate = 44100;
  std::int32_t nominal = 128000;
  int secondPageSegments = 3;
  std::string vendor = "Xiph.Org libVorbis I 20040629";
  std::vector<std::string> comments;
  // When false, a packet starting with type 5 and 'vorbis' takes the comment packet's place.
  bool commentHeader = true;
  std::int64_t lastGranule = 8820000;
  std::size_t totalSize = 3200000;  // the filler grows to reach it

  // The tail is a 28-byte one-segment page header plus 40 bytes, so the last page starts 68 bytes
  // before the end. Zero filler makes up the difference to totalSize, and a totalSize smaller than
  // head plus tail gives no filler at all.
  std::string Bytes() const {
    std::string head = id3v2 + PageHeader(0, 1) + Identification(channels, sampleRate, nominal) +
                       PageHeader(0, secondPageSegments);
    head += commentHeader ? CommentPacket(vendor, comments) : std::string("\x05vorbis", 7);
    const std::string tail = PageHeader(lastGranule, 1) + std::string(40, 'a');
    const std::size_t used = head.size() + tail.size();
    return head + std::string(totalSize > used ? totalSize - used : 0, '\0') + tail;
  }
};

// Returns the reader by value; when result is given, it receives Read's return value.
TOggVorbis ReadBytes(const std::string& bytes, bool* result = nullptr) {
  TMemoryStream stream(bytes);
  TOggVorbis ogg;
  const bool read = ogg.Read(stream);
  if (result) *result = read;
  return ogg;
}

class OggVorbis : public ::testing::Test {
 protected:
  // ASSERT in SetUp ends the test if the code page cannot be set, so the expected Windows-1252
  // bytes below are never checked under another page.
  void SetUp() override { ASSERT_TRUE(SetAnsiCodePage("windows-1252")); }
  void TearDown() override { SetAnsiCodePage(""); }
};

TEST_F(OggVorbis, StandardFileGivesItsHeaderValuesDurationAndBitRate) {
  TOggLayout layout;
  layout.comments = {"TITLE=Song", "ARTIST=Band", "ALBUM=Record", "DATE=2004", "GENRE=Rock",
                     "COMMENT=Nice", "TRACKNUMBER=3/12"};
  bool read = false;
  const TOggVorbis ogg = ReadBytes(layout.Bytes(), &read);
  ASSERT_TRUE(read);
  EXPECT_EQ(ogg.FileSize(), 3200000);
  EXPECT_EQ(ogg.Channels(), 2);
  EXPECT_EQ(ogg.SampleRate(), 44100);
  EXPECT_EQ(ogg.BitRateNominal(), 128);
  // Samples is the last page's granule, and Duration divides it by the sample rate: 8820000 /
  // 44100 = 200.
  EXPECT_EQ(ogg.Samples(), 8820000);
  EXPECT_EQ(ogg.ID3v2Size(), 0);
  EXPECT_DOUBLE_EQ(ogg.Duration(), 200.0);
  EXPECT_EQ(ogg.BitRate(), 128);  // 3200000 bytes in 200 s
  EXPECT_TRUE(ogg.IsValid());
  EXPECT_EQ(ogg.Title(), "Song");
  EXPECT_EQ(ogg.Artist(), "Band");
  EXPECT_EQ(ogg.Album(), "Record");
  EXPECT_EQ(ogg.Date(), "2004");
  EXPECT_EQ(ogg.Genre(), "Rock");
  EXPECT_EQ(ogg.Comment(), "Nice");
  // From '3/12' only the number before the slash is taken.
  EXPECT_EQ(ogg.Track(), 3);
  EXPECT_EQ(ogg.Vendor(), "Xiph.Org libVorbis I 20040629");
  EXPECT_EQ(ogg.EncoderVersion(), "1.1");
}

TEST_F(OggVorbis, CommentNamesFallbacksAndTrackNumbers) {
  struct Case {
    std::vector<std::string> comments;
    std::string artist, comment;
    int track;
  };
  // The expected values show that names match without regard to case, that PERFORMER is used when
  // ARTIST is absent or empty and DESCRIPTION when COMMENT is, and that a later item replaces an
  // earlier one of the same name. TRACKNUMBER is read as digits with an optional slash after them,
  // so '3 /12' and 'A' give 0, while 300 becomes 300 - 256 = 44. In the last case, blanks before
  // the name and around the value are dropped, and an empty name or 'ARTISTS' matches nothing.
  const std::vector<Case> cases = {
      {{"artist=Somebody", "Comment=lower"}, "Somebody", "lower", 0},
      {{"PERFORMER=Player", "DESCRIPTION=Described"}, "Player", "Described", 0},
      {{"ARTIST=", "PERFORMER=Player"}, "Player", "", 0},  // an empty ARTIST gives way too
      {{"ARTIST=A", "PERFORMER=P", "COMMENT=C", "DESCRIPTION=D"}, "A", "C", 0},
      {{"ARTIST=First", "ARTIST=Second"}, "Second", "", 0},  // a later comment replaces
      {{"TRACKNUMBER=03"}, "", "", 3},
      {{"TRACKNUMBER=A"}, "", "", 0},
      {{"TRACKNUMBER=7/"}, "", "", 7},
      {{"TRACKNUMBER=3 /12"}, "", "", 0},
      {{"TRACKNUMBER=300"}, "", "", 44},  // kept in 8 bits
      {{"TRACKNUMBER=5", "TRACKNUMBER=x"}, "", "", 0},
      {{" ARTIST = spaced "}, "", "", 0},  // the name keeps its blank and matches nothing
      {{"=value", "ARTISTS=x", "  ARTIST=  Trimmed\t "}, "Trimmed", "", 0},
  };
  // Each case builds a fresh layout, so only its own comments are read.
  for (const Case& c : cases) {
    TOggLayout layout;
    layout.comments = c.comments;
    const TOggVorbis ogg = ReadBytes(layout.Bytes());
    EXPECT_EQ(ogg.Artist(), c.artist) << testing::PrintToString(c.comments);
    EXPECT_EQ(ogg.Comment(), c.comment) << testing::PrintToString(c.comments);
    EXPECT_EQ(ogg.Track(), c.track) << testing::PrintToString(c.comments);
  }
}

TEST_F(OggVorbis, ItemsAreCutAt250BytesAndTheNextItemIsStillFound) {
  TOggLayout layout;
  // The 306-byte item is cut to 250 bytes, and the 6 bytes of 'TITLE=' leave 244 for the value.
  // The remaining 56 bytes must still be skipped by the item's length for ALBUM to be found.
  const std::string longTitle = "TITLE=" + std::string(300, 'x');
  layout.comments = {longTitle, "ALBUM=After"};
  const TOggVorbis ogg = ReadBytes(layout.Bytes());
  EXPECT_EQ(ogg.Title(), std::string(244, 'x'));
  EXPECT_EQ(ogg.Album(), "After");
}

TEST_F(OggVorbis, VendorIsTheFirstItemWithoutEquals) {
  TOggLayout layout;
  // With an empty vendor, the first item lacking '=' becomes the vendor, and 'Another' after it
  // does not replace it.
  layout.vendor = "";
  layout.comments = {"TITLE=T", "Late vendor", "Another"};
  EXPECT_EQ(ReadBytes(layout.Bytes()).Vendor(), "Late vendor");
  layout.vendor = "TITLE=From vendor";  // a vendor that looks like a comment is taken as one
  layout.comments = {};
  const TOggVorbis ogg = ReadBytes(layout.Bytes());
  EXPECT_EQ(ogg.Title(), "From vendor");
  EXPECT_EQ(ogg.Vendor(), "");
}

TEST_F(OggVorbis, Utf8ValuesAreConvertedAndEndAtTheFirstBadSequence) {
  // Values go from UTF-8 to Windows-1252, so C3 A9 becomes 0xE9 and E2 82 AC becomes 0x80.
  // Conversion stops at the first malformed or cut sequence and keeps what came before it, and a
  // character that Windows-1252 lacks becomes '?'.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Caf\xC3\xA9 \xE2\x82\xAC", "Caf\xE9 \x80"},
      {"ab\xC3\x28" "cd", "ab"},        // bad continuation byte
      {"ab\xE2\x82", "ab"},             // cut sequence at the end
      {"\xE2\x82\xAC\xC3", "\x80"},
      {"x\x80\x80y", std::string("x\0y", 3)},  // a continuation byte as lead takes one follower
      {"x\xA0\x80y", "x"},              // ... or two, with bit 0x20
      {"\xCE\xA9", "?"},                // not in Windows-1252
  };
  for (const auto& [utf8, ansi] : cases) {
    TOggLayout layout;
    layout.comments = {"ALBUM=" + utf8};
    EXPECT_EQ(ReadBytes(layout.Bytes()).Album(), ansi) << testing::PrintToString(utf8);
  }
}

TEST_F(OggVorbis, EncoderVersionNames) {
  // Known vendor strings, including the aoTuV ones with their beta number, map to release names;
  // an unknown vendor comes back unchanged and an empty one gives an empty name.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Xiphophorus libVorbis I 20000508", "1.0 beta 1 or beta 2"},
      {"Xiph.Org libVorbis I 20020717", "1.0"},
      {"AO; aoTuV b2 [20040420]  (based on Xiph.Org's 1.0.1)", "1.0.1 aoTuV beta 2"},
      {"AO; aoTuV b3 [20041120] (based on Xiph.Org's libVorbis)", "1.1 aoTuV beta 3"},
      {"Xiph.Org libVorbis I 20200704 (Reducing Environment)", "Xiph.Org libVorbis I 20200704 (Reducing Environment)"},
      {"", ""},
  };
  for (const auto& [vendor, version] : cases) {
    TOggLayout layout;
    layout.vendor = vendor;
    EXPECT_EQ(ReadBytes(layout.Bytes()).EncoderVersion(), version) << vendor;
  }
}

// A 10-byte ID3v2 version 3 header that declares size bytes of tag body; flag 0x10 announces a
// 10-byte footer after the body.
std::string Id3v2Header(std::uint32_t size, char flags) { return test::Id3v2Header(3, size, flags); }

TEST_F(OggVorbis, Id3v2TagInFrontIsSkippedBySize) {
  TOggLayout layout;
  layout.comments = {"TITLE=Tagged"};
  layout.id3v2 = Id3v2Header(200, 0) + std::string(200, '\0');
  TOggVorbis ogg = ReadBytes(layout.Bytes());
  // ID3v2Size counts the 10-byte header and the 200-byte body; with the footer flag set, 10 more
  // bytes give 220.
  EXPECT_EQ(ogg.ID3v2Size(), 210);
  EXPECT_EQ(ogg.Title(), "Tagged");
  EXPECT_DOUBLE_EQ(ogg.Duration(), 200.0);
  EXPECT_EQ(ogg.BitRate(), 128);  // (3200000 - 210) / 200 / 125 = 127.99

  layout.id3v2 = Id3v2Header(200, 0x10) + std::string(210, '\0');  // with a footer
  ogg = ReadBytes(layout.Bytes());
  EXPECT_EQ(ogg.ID3v2Size(), 220);
  EXPECT_EQ(ogg.Title(), "Tagged");

  // A tag larger than the file is not skipped: the file then starts with no Ogg page.
  bool read = false;
  // substr(220) drops the layout's own tag with its footer, so only the oversized ID3v2 header
  // stands in front of the Ogg pages.
  ogg = ReadBytes(Id3v2Header(5000000, 0) + layout.Bytes().substr(220), &read);
  EXPECT_TRUE(read);
  EXPECT_FALSE(ogg.IsValid());
}

TEST_F(OggVorbis, ValidityAndDurationWithoutSamples) {
  struct Case {
    int channels;
    std::int32_t sampleRate, nominal;
    std::int64_t granule;
    std::size_t size;
    double duration;
    bool valid;
  };
  // When the granule is positive, Duration is granule / sample rate: 88200 / 44100 = 2. When the
  // granule is 0 or -1 and a nominal rate is set, the duration is estimated from the file size,
  // the nominal kbit/s and the channel count: 32000 / 128 / 2 / 125 * 2 = 2 s for stereo and 4 s
  // for mono. The table expects invalid results for 0 or 6 channels, a sample rate of 0 or below,
  // a nominal rate of 0, and a measured rate that rounds to 0.
  const std::vector<Case> cases = {
      {1, 44100, 64000, 88200, 32000, 2.0, true},    // mono
      {6, 44100, 64000, 88200, 32000, 2.0, false},   // six channels
      {0, 44100, 64000, 88200, 32000, 2.0, false},
      {2, 0, 64000, 88200, 32000, 0.0, false},       // no sample rate
      {2, -44100, 64000, 88200, 32000, -2.0, false},
      {2, 44100, 0, 4410, 32000, 0.1, false},        // exactly a tenth of a second
      {2, 44100, 0, 0, 32000, 0.0, false},           // neither samples nor a nominal bit rate
      {2, 44100, 128000, 0, 32000, 32000.0 / 128 / 2 / 125 * 2, true},  // estimated: 2 s
      {1, 44100, 128000, -1, 32000, 32000.0 / 128 / 1 / 125 * 2, true}, // granule -1 counts as none
      {2, 44100, 64000, 8820000, 12000, 200.0, false},  // 0.48 kbit/s rounds to 0
  };
  for (const Case& c : cases) {
    TOggLayout layout;
    layout.channels = c.channels;
    layout.sampleRate = c.sampleRate;
    layout.nominal = c.nominal;
    layout.lastGranule = c.granule;
    layout.totalSize = c.size;
    const TOggVorbis ogg = ReadBytes(layout.Bytes());
    SCOPED_TRACE(testing::Message() << c.channels << " ch, " << c.sampleRate << " Hz, granule " << c.granule);
    EXPECT_DOUBLE_EQ(ogg.Duration(), c.duration);
    EXPECT_EQ(ogg.IsValid(), c.valid);
  }
}

TEST_F(OggVorbis, NominalBitRateRoundsHalvesToEven) {
  // The nominal rate is divided by 1000 with halves rounded to even, so 128500 gives 128 and
  // 129500 gives 130. -1 gives 0, and 70000000 gives 70000, which is expected reduced by 65536.
  for (const auto& [nominal, expected] : std::vector<std::pair<std::int32_t, int>>{
           {128500, 128}, {129500, 130}, {499, 0}, {500, 0}, {1500, 2}, {-1, 0}, {70000000, 70000 - 65536}}) {
    TOggLayout layout;
    layout.nominal = nominal;
    EXPECT_EQ(ReadBytes(layout.Bytes()).BitRateNominal(), expected) << nominal;
  }
}

// A block of filler with "OggS" page starts at chosen distances from the end.
std::string WithPagesAt(std::string bytes, const std::vector<std::pair<std::size_t, std::uint32_t>>& fromEnd) {
  for (const auto& [distance, granule] : fromEnd) {
    const std::string page = std::string("OggS\0\0", 6) + Le32(granule);
    // Each page is 'OggS', the version and type bytes, then the low 32 bits of the granule. A
    // start nearer the end than 10 bytes is written only as far as the end.
    bytes.replace(bytes.size() - distance, std::min<std::size_t>(distance, 10), page.substr(0, distance));
  }
  return bytes;
}

TEST_F(OggVorbis, LastPageIsSearchedBackwardsOverTheLast12050BytesBeforeTheFinal10) {
  TOggLayout layout;
  layout.totalSize = 40000;
  const std::string base = layout.Bytes();
  struct Case {
    std::vector<std::pair<std::size_t, std::uint32_t>> pages;
    std::int32_t samples;
  };
  // The distances count from the end of the file. Every start from 10 to 12060 bytes is found, and
  // the one nearest the end wins; starts at 12061 and 9 lie outside the search and leave 0
  // samples.
  const std::vector<Case> cases = {
      {{{68, 8820000}}, 8820000},                  // the layout's own last page
      {{{68, 1}, {10, 2}}, 2},                     // the latest start wins
      {{{68, 1}, {12060, 3}}, 1},
      {{{12060, 3}}, 3},                           // the earliest place searched
      {{{12061, 4}}, 0},                           // just outside
      {{{12061, 4}, {9, 5}}, 0},                   // too near the end to be searched
  };
  for (const Case& c : cases) {
    std::string bytes = base;
    bytes.replace(bytes.size() - 68, 4, "xxxx");  // remove the layout's own last page
    const TOggVorbis ogg = ReadBytes(WithPagesAt(bytes, c.pages));
    EXPECT_EQ(ogg.Samples(), c.samples) << testing::PrintToString(c.pages);
  }
  // A file shorter than the searched span.
  TOggLayout small;
  // With no filler, the whole file is shorter than the searched span, and the last page is still
  // found.
  small.totalSize = 0;
  EXPECT_EQ(ReadBytes(small.Bytes()).Samples(), 8820000);
}

TEST_F(OggVorbis, CommentHeaderRunsOnThroughAFollowingPageHeader) {
  // The packet goes on in a further page: its header is read as the item's bytes.
  TOggLayout layout;
  layout.comments = {"TITLE=Before", "ALBUM=abcd"};
  std::string bytes = layout.Bytes();
  // The split falls after 'ALBUM=ab', two bytes short of the 10-byte item, so the item takes 'Og'
  // from the inserted page header as its last two bytes.
  const std::size_t split = bytes.find("ALBUM=ab") + 8;
  bytes.insert(split, PageHeader(0, 1));
  const TOggVorbis ogg = ReadBytes(bytes);
  EXPECT_EQ(ogg.Title(), "Before");
  EXPECT_EQ(ogg.Album(), "abOg");
}

TEST_F(OggVorbis, BrokenAndTruncatedFiles) {
  TOggLayout layout;
  layout.comments = {"TITLE=Kept", "ARTIST=Lost"};
  const std::string good = layout.Bytes();
  // The identification packet starts after the 28-byte first page header. The comment packet
  // starts after the identification packet's 30 bytes and the second page's 27 bytes plus 3
  // segment entries, which is offset 88.
  const std::size_t identification = 28;
  const std::size_t comments = identification + 30 + 27 + 3;
  struct Case {
    const char* what;
    std::string bytes;
    bool read;
    std::string title;
  };
  std::string wrongPacket = good;
  wrongPacket[identification] = '\x03';
  std::string noMagic = good;
  noMagic[0] = 'X';
  // Both cut the packet after the vendor. One claims 0xFFFFFFFF items but holds only 'TITLE=Kept',
  // which is still read; the other gives its first item a length of 0xFFFFFFFF, so no title is
  // taken.
  std::string hugeCount = good.substr(0, comments + 7 + 4 + layout.vendor.size()) + Le32(0xFFFFFFFF) +
                          Le32(10) + "TITLE=Kept";
  std::string hugeItem = good.substr(0, comments + 7 + 4 + layout.vendor.size()) + Le32(2) + Le32(0xFFFFFFFF) + "TITLE=x";
  // Cuts inside the first page header or the identification packet make Read fail, while later
  // cuts and wrong packets still read. 'comment items cut' ends 6 bytes into the second item (its
  // length and 2 bytes), so the title survives and the artist does not.
  const std::vector<Case> cases = {
      {"empty", "", false, ""},
      {"page header only", good.substr(0, 27), false, ""},
      {"not Ogg", noMagic, true, ""},
      {"identification cut", good.substr(0, identification + 29), false, ""},
      {"wrong packet type", wrongPacket, true, ""},
      {"ends after identification", good.substr(0, identification + 30), true, ""},
      {"second page cut", good.substr(0, identification + 30 + 20), true, ""},
      {"comment items cut", good.substr(0, comments + 7 + 4 + layout.vendor.size() + 4 + 4 + 10 + 6), true, "Kept"},
      {"no comment header", [] { TOggLayout l; l.commentHeader = false; return l.Bytes(); }(), true, ""},
      {"huge comment count", hugeCount, true, "Kept"},
      {"huge item length", hugeItem, true, ""},
  };
  for (const Case& c : cases) {
    // read starts opposite to the expected value, so the comparison shows that ReadBytes really
    // wrote it.
    bool read = !c.read;
    const TOggVorbis ogg = ReadBytes(c.bytes, &read);
    EXPECT_EQ(read, c.read) << c.what;
    EXPECT_EQ(ogg.Title(), c.title) << c.what;
    EXPECT_TRUE(ogg.Artist().empty()) << c.what;
  }
}

TEST_F(OggVorbis, ReadResetsEarlierValuesAndMissingFilesFail) {
  TOggLayout layout;
  layout.comments = {"TITLE=Old"};
  // One reader serves every step, so each Read must clear what the previous file left.
  TMemoryStream first(layout.Bytes());
  TOggVorbis ogg;
  ASSERT_TRUE(ogg.Read(first));
  // Another format reads, and is not valid.
  TMemoryStream other(std::string("not an ogg file at all, not at all"));
  EXPECT_TRUE(ogg.Read(other));
  EXPECT_EQ(ogg.Title(), "");
  EXPECT_EQ(ogg.Samples(), 0);
  EXPECT_FALSE(ogg.IsValid());
  // A stream that ends before the first page's header does not.
  TMemoryStream cut(layout.Bytes().substr(0, 20));
  EXPECT_FALSE(ogg.Read(cut));
  EXPECT_FALSE(ogg.IsValid());

  test::TTempFolder folder;
  auto missing = test::SongFile(folder.File("missing.ogg"));
  EXPECT_FALSE(ogg.Read(missing));
  folder.Write("made.ogg", layout.Bytes());
  auto made = test::SongFile(folder.File("made.ogg"));
  ASSERT_TRUE(ogg.Read(made));
  EXPECT_EQ(ogg.Title(), "Old");
}

// Asks the shell whether a program is on the path; std::system returns 0 when command -v finds it.
bool HasProgram(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

TEST_F(OggVorbis, FileMadeByOggenc) {
  if (!HasProgram("oggenc") || !HasProgram("ffmpeg"))
    GTEST_SKIP() << "oggenc (vorbis-tools) and ffmpeg are needed to make the file";
  test::TTempFolder folder;
  const std::string wav = folder.File("in.wav");
  const std::string ogg = folder.File("out.ogg");
  // Three seconds of a 44100 Hz sine in stereo, encoded at 128 kbit/s with UTF-8 tags, so the
  // expected sample count is 3 * 44100 and the title comes back with 0xE9.
  ASSERT_EQ(std::system(("ffmpeg -nostdin -hide_banner -loglevel error -f lavfi -i sine=d=3:sample_rate=44100 -ac 2 '" +
                         wav + "'").c_str()), 0);
  ASSERT_EQ(std::system(("oggenc -Q --utf8 -b 128 -t 'Caf\xC3\xA9' -a Artist -l Album -G Genre -d 2004 -N 7 -c 'COMMENT=Fine' '" +
                         wav + "' -o '" + ogg + "'").c_str()), 0);
  TOggVorbis reader;
  auto file = test::SongFile(ogg);
  ASSERT_TRUE(reader.Read(file));
  EXPECT_TRUE(reader.IsValid());
  EXPECT_EQ(reader.Channels(), 2);
  EXPECT_EQ(reader.SampleRate(), 44100);
  EXPECT_EQ(reader.BitRateNominal(), 128);
  EXPECT_EQ(reader.Samples(), 3 * 44100);
  EXPECT_DOUBLE_EQ(reader.Duration(), 3.0);
  EXPECT_EQ(reader.Title(), "Caf\xE9");
  EXPECT_EQ(reader.Artist(), "Artist");
  EXPECT_EQ(reader.Album(), "Album");
  EXPECT_EQ(reader.Genre(), "Genre");
  EXPECT_EQ(reader.Date(), "2004");
  EXPECT_EQ(reader.Track(), 7);
  EXPECT_EQ(reader.Comment(), "Fine");
  // rfind with start 0 can match only at the beginning, so this checks the vendor's prefix alone.
  EXPECT_EQ(reader.Vendor().rfind("Xiph.Org libVorbis I ", 0), 0u) << reader.Vendor();
  EXPECT_EQ(reader.FileSize(), static_cast<std::int64_t>(folder.Read("out.ogg").size()));
}

TEST_F(OggVorbis, FileMadeByFfmpegWithTrackOfTotal) {
  if (!HasProgram("ffmpeg")) GTEST_SKIP() << "ffmpeg is needed to make the file";
  test::TTempFolder folder;
  const std::string ogg = folder.File("out.ogg");
  // Two seconds of a 22050 Hz mono sine encoded by libvorbis. The track is given as '3/12' so that
  // only the number before the slash should come back, and the test is skipped when this ffmpeg
  // has no Vorbis encoder.
  const int made = std::system(("ffmpeg -nostdin -hide_banner -loglevel error -f lavfi -i sine=d=2:sample_rate=22050 "
                                "-c:a libvorbis -metadata title=Title -metadata artist=Artist -metadata track=3/12 '" +
                                ogg + "'").c_str());
  if (made != 0) GTEST_SKIP() << "this ffmpeg cannot encode Vorbis";
  TOggVorbis reader;
  auto file = test::SongFile(ogg);
  ASSERT_TRUE(reader.Read(file));
  EXPECT_TRUE(reader.IsValid());
  EXPECT_EQ(reader.Channels(), 1);
  EXPECT_EQ(reader.SampleRate(), 22050);
  // The 0.05 s tolerance lets the final granule differ slightly from 2 * 22050.
  EXPECT_NEAR(reader.Duration(), 2.0, 0.05);
  EXPECT_EQ(reader.Title(), "Title");
  EXPECT_EQ(reader.Artist(), "Artist");
  EXPECT_EQ(reader.Track(), 3);
}

}  // namespace
}  // namespace sonvira
