// The refill: the player's answers, the file readers in their order, the folder picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "images/FolderImage.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "simplayer/SimPlayer.h"
#include "songinfo/TagChain.h"
#include "songinfo/WinAmpTag.h"
#include "support/AsfBytes.h"
#include "support/Jpeg.h"
#include "support/TagBytes.h"
#include "support/TempFolder.h"

namespace sonvira {
namespace {

using test::SilentMpegFrames;
using test::TTempFolder;

// An ID3v2.3 tag with Latin-1 text frames and, optionally, a front cover.
std::string Id3v2Tag(const std::string& title, const std::string& artist, const std::string& track,
                     const std::string& cover = "") {
  std::string frames = test::Id3v2Frame(3, "TIT2", test::Latin(title)) +
                       test::Id3v2Frame(3, "TPE1", test::Latin(artist)) +
                       test::Id3v2Frame(3, "TRCK", test::Latin(track));
  if (!cover.empty())
    frames += test::Id3v2Frame(3, "APIC", test::Latin("image/jpeg") + '\0' + '\x03' + "front" + '\0' + cover);
  return test::Id3v2Tag(3, frames);
}

// ID3v1.0 (no track byte) with a genre number.
std::string Id3v1Tag(const std::string& title, const std::string& artist, unsigned char genre) {
  return test::Id3v1Tag({title, artist, "Album", "1999", "comment text", genre});
}

std::string WindowsName(const TTempFolder& folder, const std::string& name) {
  return test::WindowsName(folder.Path() / name);
}

class TagChain : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SetAnsiCodePage("windows-1252")); }
  void TearDown() override { SetAnsiCodePage(""); }

  // Reads `bytes` saved as `name` through the file readers and the folder image.
  std::string Refill(const std::string& name, const std::string& bytes) {
    folder_.Write(name, bytes);
    song_.SetFileName(WindowsName(folder_, name));
    const std::string reader = FillNamingCreator(song_);
    FillFolderImage(song_);
    return reader;
  }

  TTempFolder folder_;
  TSongInfo song_;
};

TEST_F(TagChain, Id3v2WinsOverId3v1AndBringsItsPictures) {
  const std::string cover = test::MakeJpeg();
  folder_.Write("folder.jpg", test::MakeJpeg(16, 16));
  const std::string reader = Refill("song.mp3", Id3v2Tag("Caf\xE9 Song", "Artist 2", "4/12", cover) +
                                                    SilentMpegFrames(4) + Id3v1Tag("v1 title", "v1 artist", 17));
  EXPECT_EQ(reader, "TId3v2Tag");
  EXPECT_EQ(song_.Title, "Caf\xE9 Song");
  EXPECT_EQ(song_.Artist, "Artist 2");
  EXPECT_EQ(song_.Track, "4");
  EXPECT_TRUE(song_.Album.empty());  // nothing of the ID3v1 tag
  ASSERT_EQ(song_.ImageCount(), 1);   // the tag's picture, not the folder's
  EXPECT_EQ(song_.GetImage(0).Data, cover);
  EXPECT_EQ(song_.GetImage(0).ImageType, "Cover (front)");
  EXPECT_EQ(song_.GetImage(0).Description, "front");
}

TEST_F(TagChain, Id3v1OnlyGivesTrackZeroAndNoNameForUnknownGenres) {
  const std::string cover = test::MakeJpeg();
  folder_.Write("folder.jpg", cover);
  EXPECT_EQ(Refill("old.mp3", SilentMpegFrames(4) + Id3v1Tag("Old Title", "Old Artist", 200)), "TId3v1Tag");
  EXPECT_EQ(song_.Title, "Old Title");
  EXPECT_EQ(song_.Artist, "Old Artist");
  EXPECT_EQ(song_.Album, "Album");
  EXPECT_EQ(song_.Year, "1999");
  EXPECT_EQ(song_.Track, "0");
  EXPECT_EQ(song_.Genre, "");
  ASSERT_EQ(song_.ImageCount(), 1);
  EXPECT_EQ(song_.GetImage(0).Data, cover);
  EXPECT_EQ(song_.GetImage(0).ContentType, "image/jpeg");
  EXPECT_EQ(song_.GetImage(0).ImageType, "Cover");
  EXPECT_EQ(song_.GetImage(0).Description, "Folder image");
}

TEST_F(TagChain, AnApeTagInMpegAudioReachesTheRecord) {
  const std::string reader = Refill(
      "ape.mp3", SilentMpegFrames(8) + test::ApeTag({{"Artist", "Ape Artist"}, {"Title", "Ape Title"}, {"Album", "Ape Album"},
                                               {"Year", "2001"}, {"Track", "07"}, {"Comment", "Ape comment"}},
                                              false));
  EXPECT_TRUE(reader == "TAACTag" || reader == "TMPEGAudioTag") << reader;
  EXPECT_EQ(song_.Artist, "Ape Artist");
  EXPECT_EQ(song_.Title, "Ape Title");
  EXPECT_EQ(song_.Album, "Ape Album");
  EXPECT_EQ(song_.Year, "2001");
  EXPECT_EQ(song_.Track, "07");
  EXPECT_EQ(song_.Comment, "Ape comment");
}

// A WMA file keeps its texts whatever its data holds: a pair of MPEG frame headers in it, as
// compressed audio holds by chance, once made it pass for MPEG audio without tags.
TEST_F(TagChain, AWmaFileHoldingMpegFrameHeadersIsReadAsWma) {
  const std::string wma = test::AsfFile({test::AudioObjects(), test::ContentDescription({test::Wide(u"Wma Title"),
                                                                                         test::Wide(u"Wma Artist"), "", "", ""})});
  EXPECT_EQ(Refill("song.wma", wma + SilentMpegFrames(40)), "TWmaTag");
  EXPECT_EQ(song_.Title, "Wma Title");
  EXPECT_EQ(song_.Artist, "Wma Artist");
}

// The player's chain skips the MPEG audio search in a Musepack file, where it can only change
// which creator is named: it must write the record that the naming chain writes.
TEST_F(TagChain, ThePlayersChainWritesTheRecordOfTheNamingChain) {
  const std::string ape = test::ApeTag({{"Artist", "Ape Artist"}, {"Title", "Ape Title"}}, false);
  const std::string musepack = std::string("MP+\x07", 4) + std::string(2000, '\x11');
  const struct {
    const char* name;
    std::string bytes;
    const char* creator;
  } cases[] = {
      {"Musepack", musepack + std::string(8000, '\x22') + ape, "TMPEGPlusTag"},
      {"Musepack holding MPEG audio", musepack + SilentMpegFrames(40) + ape, "TMPEGAudioTag"},
      // An ASF header that makes no valid WMA file passes for Musepack stream version 4.
      {"ASF header holding MPEG audio", test::kHeaderGuid + std::string(8000, '\0') + SilentMpegFrames(40) + ape,
       "TMPEGAudioTag"},
      {"ASF header alone", test::kHeaderGuid + std::string(8000, '\0') + ape, "TMPEGPlusTag"},
  };
  for (const auto& c : cases) {
    folder_.Write("song.bin", c.bytes);
    TSongInfo player;
    player.SetFileName(WindowsName(folder_, "song.bin"));
    TSongInfo named = player;
    EXPECT_TRUE(FillFromFileTags(player)) << c.name;
    EXPECT_EQ(FillNamingCreator(named), c.creator) << c.name;
    EXPECT_EQ(player.Artist, "Ape Artist") << c.name;
    EXPECT_TRUE(player == named) << c.name;
  }
}

TEST_F(TagChain, UnknownBytesAndMissingFilesAreTakenByNoReader) {
  EXPECT_EQ(Refill("noise.bin", std::string(300, '\x11')), "");
  song_.SetFileName(WindowsName(folder_, "missing.mp3"));
  EXPECT_EQ(FillNamingCreator(song_), "");
  EXPECT_EQ(song_.ImageCount(), 0);
}

TEST_F(TagChain, AFolderPictureThatIsNoJpegFailsTheRefill) {
  folder_.Write("folder.jpg", "this is not a picture");
  folder_.Write("x.mp3", SilentMpegFrames(4));
  song_.SetFileName(WindowsName(folder_, "x.mp3"));
  EXPECT_THROW(FillFolderImage(song_), TImageError);
}

TEST_F(TagChain, WmaFilesReachTheWmaReader) {
#ifdef _WIN32
  GTEST_SKIP() << "ffmpeg makes the file natively";
#else
  const std::string wma = folder_.File("song.wma");
  const std::string command = "ffmpeg -loglevel error -y -f lavfi -i sine=d=2 -c:a wmav2 -b:a 128k "
                              "-metadata title='Wma Title' -metadata artist='Wma Artist' -metadata album='Wma Album' "
                              "-metadata genre=Jazz -metadata date=2004 -metadata track=5 '" + wma + "' 2>/dev/null";
  if (std::system(command.c_str()) != 0) GTEST_SKIP() << "ffmpeg is not installed";
  song_.SetFileName(WindowsName(folder_, "song.wma"));
  EXPECT_EQ(FillNamingCreator(song_), "TWmaTag");
  EXPECT_EQ(song_.Title, "Wma Title");
  EXPECT_EQ(song_.Artist, "Wma Artist");
  EXPECT_EQ(song_.Album, "Wma Album");
  EXPECT_EQ(song_.Genre, "Jazz");
  // ffmpeg stores the year as "date" and the track as "WM/TrackNumber", neither of which the
  // WMA reader reads ("WM/Year", "WM/Track").
  EXPECT_EQ(song_.Track, "0");
  EXPECT_EQ(song_.Size, std::to_string(std::filesystem::file_size(wma)));
  EXPECT_GT(song_.Bitrate, 100);
  EXPECT_LT(song_.Bitrate, 200);
#endif
}

class PlayerTag : public ::testing::Test {
 protected:
  void SetUp() override { SetClock(&clock_); }
  void TearDown() override { SetClock(nullptr); }
  TFixedClock clock_{TDateTime{2006, 12, 24, 18, 5, 9, 0, 0}, "dd.MM.yyyy", "HH:mm:ss"};
};

TEST_F(PlayerTag, AFileGetsThePlayersMetadataAndLibraryValues) {
  TTempFolder folder;
  folder.Write("a.mp3", std::string(1234, 'x'));
  TSimScript script;
  script.Version = 0x5012;
  script.Position = 1;
  script.PlayPosition = 4500;
  script.Playlist = {TSimEntry{}, TSimEntry{}};
  TSimEntry& entry = script.Playlist[1];
  entry.FileName = WindowsName(folder, "a.mp3");
  entry.Title = "Artist - Title";
  entry.Metadata = {{"title", "Title"}, {"artist", "Artist"}, {"album", "Album"}, {"year", "1999"},
                    {"track", "3"},     {"genre", "Rock"},    {"comment", "Nice"}};
  entry.Length = 215;
  entry.Bitrate = 192;
  entry.Rating = 4;
  entry.LibraryInfo = {{"LASTPLAY", "0"}, {"PlayCount", "12"}};
  TSimPlayer player(script);

  TSongInfo song;
  song.ImageUrl = "http://old";
  EXPECT_FALSE(TWinAmpTag(player.LibraryWindow(), player.MainWindow()).Fill(song));
  EXPECT_EQ(song.FileName, entry.FileName);
  EXPECT_EQ(song.Title, "Title");
  EXPECT_EQ(song.Artist, "Artist");
  EXPECT_EQ(song.Album, "Album");
  EXPECT_EQ(song.Year, "1999");
  EXPECT_EQ(song.Track, "3");
  EXPECT_EQ(song.Genre, "Rock");
  EXPECT_EQ(song.Comment, "Nice");
  EXPECT_EQ(song.ImageUrl, "");
  EXPECT_EQ(song.Rating, 4);
  EXPECT_EQ(song.PlayCount, 12);
  EXPECT_EQ(song.Size, "1234");
  EXPECT_EQ(song.SongPosition, 4500);
  EXPECT_EQ(song.PlaylistIndex, 2);
  EXPECT_EQ(song.Bitrate, 192);
  EXPECT_EQ(song.SongLength, 215);
  EXPECT_EQ(song.StartTime, "24.12.2006 18:05:09");
  bool hookable = false;
  for (const TSimMessage& message : player.Messages()) hookable = hookable || message.LongParam == 296;
  EXPECT_TRUE(hookable);
}

TEST_F(PlayerTag, AStreamIsTakenWithItsPlaylistTitleAlone) {
  TSimScript script;
  script.Playlist = {TSimEntry{}};
  script.Playlist[0].FileName = "http://radio.example/stream";
  script.Playlist[0].Title = "Radio Title";
  script.Playlist[0].Metadata = {{"artist", "Not Asked"}};
  script.Playlist[0].InLibrary = false;
  TSimPlayer player(script);
  clock_.Set(TDateTime{2006, 12, 24, 0, 0, 0, 0, 0});

  TSongInfo song;
  song.PlayCount = 5;
  EXPECT_TRUE(TWinAmpTag(player.LibraryWindow(), player.MainWindow()).Fill(song));
  EXPECT_EQ(song.Title, "Radio Title");
  EXPECT_EQ(song.Artist, "");
  EXPECT_EQ(song.Size, "");
  EXPECT_EQ(song.PlayCount, 5);  // not asked for a stream
  EXPECT_EQ(song.StartTime, "24.12.2006");
  FillFolderImage(song);  // no folder in a web address: nothing is searched
  EXPECT_EQ(song.ImageCount(), 0);

  // Upper case is no stream: the player's metadata is asked and the file readers would run.
  player.Script().Playlist[0].FileName = "HTTP://radio.example/stream";
  EXPECT_FALSE(TWinAmpTag(player.LibraryWindow(), player.MainWindow()).Fill(song));
  EXPECT_EQ(song.Artist, "Not Asked");
  EXPECT_EQ(song.PlayCount, 1);
  EXPECT_EQ(song.Size, "-1");
}

}  // namespace
}  // namespace sonvira
