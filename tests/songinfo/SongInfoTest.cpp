#include <gtest/gtest.h>

#include "songinfo/SongInfo.h"

namespace sonvira {
namespace {

TSongInfo FilledSong() {
  TSongInfo song;
  song.SetFileName("D:\\Music\\old.mp3");
  song.Title = "Title";
  song.Artist = "Artist";
  song.Album = song.Year = song.Genre = song.Track = song.StartTime = song.Comment = "x";
  song.Encoder = song.Size = song.Link = song.Composer = song.Copyright = song.Language = song.ImageUrl = "x";
  song.SongPosition = song.PlaylistIndex = song.Bitrate = song.SongLength = song.Rating = 7;
  song.PlayCount = 12;
  for (int i = 0; i < 3; ++i) song.AddImage("image/jpeg", "data", "Cover", "c");
  return song;
}

TEST(SongInfo, SetFileNameStartsTheRefillFromNothing) {
  TSongInfo song = FilledSong();
  song.SetFileName("D:\\Music\\new.mp3");
  EXPECT_EQ(song.FileName, "D:\\Music\\new.mp3");
  EXPECT_EQ(song.ImageCount(), 0);
  for (const std::string* text : {&song.Artist, &song.Year, &song.ImageUrl, &song.Title, &song.Album, &song.Genre,
                                  &song.Track, &song.StartTime, &song.Comment, &song.Encoder, &song.Size, &song.Link,
                                  &song.Composer, &song.Copyright, &song.Language})
    EXPECT_TRUE(text->empty());
  for (int value : {song.SongPosition, song.PlaylistIndex, song.Bitrate, song.SongLength, song.Rating})
    EXPECT_EQ(value, 0);
  EXPECT_EQ(song.PlayCount, 12);

  TSongInfo empty;
  empty.Clear();
  EXPECT_EQ(empty.ImageCount(), 0);
  EXPECT_TRUE(empty.FileName.empty());
}

TEST(SongInfo, ImagesKeepTheirOrderAndEveryByte) {
  TSongInfo song;
  const std::string withZeros("\xFF\xD8\0\0\x01\0", 6);
  song.AddImage("image/jpeg", withZeros, "Cover (front)", "front");
  song.AddImage("image/png", "", "Other", "empty");
  ASSERT_EQ(song.ImageCount(), 2);
  EXPECT_EQ(song.GetImage(0).Data, withZeros);
  EXPECT_EQ(song.GetImage(0).Data.size(), 6u);
  EXPECT_EQ(song.GetImage(0).ContentType, "image/jpeg");
  EXPECT_EQ(song.GetImage(0).ImageType, "Cover (front)");
  EXPECT_EQ(song.GetImage(0).Description, "front");
  EXPECT_EQ(song.GetImage(1).Description, "empty");
  EXPECT_TRUE(song.GetImage(1).Data.empty());
}

TEST(SongInfo, CopiesAreIndependent) {
  TSongInfo song = FilledSong();
  TSongInfo copy = song;
  song.SetFileName("other.mp3");
  EXPECT_EQ(copy.Title, "Title");
  EXPECT_EQ(copy.ImageCount(), 3);
  EXPECT_EQ(copy.GetImage(2).Data, "data");
}

}  // namespace
}  // namespace sonvira
