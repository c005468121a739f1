#include <gtest/gtest.h>

#include <string>

#include "songinfo/AmazonTag.h"
#include "support/TransferSettings.h"

namespace sonvira {
namespace {

TEST(AmazonTag, WithoutKeyOrSizeNothingIsAskedAndTheSongKeepsItsAddress) {
  struct Case {
    std::string amazonId, imageSize;
  };
  const Case cases[] = {{"", "small"}, {"KEY", ""}, {"", ""}};
  for (const Case& c : cases) {
    test::TLogRecorder log;
    // Nobody listens there: a search would log the failed connection.
    TAmazonTag tag({}, {.Endpoint = "http://127.0.0.1:9/", .Namespace = "urn:test-amazon"});
    tag.SetParams(c.amazonId, c.imageSize);
    TSongInfo song;
    song.Artist = "Foo";
    song.Album = "Bar";
    song.ImageUrl = "http://earlier/cover.jpg";
    EXPECT_FALSE(tag.Fill(song)) << c.amazonId << "/" << c.imageSize;
    EXPECT_EQ(song.ImageUrl, "http://earlier/cover.jpg");
    EXPECT_EQ(song.ImageCount(), 0);
    EXPECT_EQ(log.All(), "");
  }
}

}  // namespace
}  // namespace sonvira
