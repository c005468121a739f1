// The song history document: its declaration, the Song layout, durations and unsafe characters.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "history/SongHistory.h"
#include "history/XmlText.h"
#include "images/Base64.h"
#include "platform/CodePage.h"

namespace sonvira {
namespace {

using TFields = std::vector<std::pair<std::string, std::string>>;

// The child elements of `element` with the code page value of their first child.
TFields Fields(const xmlNode* element) {
  // Walks the element children in document order and pairs each name with the value of its first
  // child only. An Image element therefore reads as its first child's value, and any later
  // children are ignored.
  TFields fields;
  for (const xmlNode* child = FirstChildElement(element); child; child = NextSiblingElement(child))
    fields.emplace_back(reinterpret_cast<const char*>(child->name), NodeValue(child->children));
  return fields;
}

class SongHistory : public ::testing::Test {
 protected:
  // The expected texts hold code page bytes, so every test runs under windows-1252. TearDown
  // clears the setting so no later test inherits it.
  void SetUp() override { ASSERT_TRUE(SetAnsiCodePage("windows-1252")); }
  void TearDown() override { SetAnsiCodePage(""); }
};

TEST_F(SongHistory, NewDocumentDeclaresItsType) {
  TXmlDocument history = NewSongHistory();
  // The output must match exactly, declaration and DOCTYPE included, and an empty root is written
  // as a self-closing element.
  EXPECT_EQ(SerializeXml(history.get()),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!DOCTYPE SVSongs PUBLIC \"-///Sonvira//DTD SVSongs 2.0//EN\" \"http://sonvira.org/dtd/svsongs.dtd\">\n"
            "<SVSongs/>\n");
}

TEST_F(SongHistory, Durations) {
  // Durations are hours:minutes:seconds with at least two digits each. Hours are not capped, so
  // 360000 gives 100:00:00. Any negative value, not only -1, gives N/A.
  const std::pair<std::int32_t, const char*> cases[] = {
      {225, "00:03:45"}, {3600, "01:00:00"}, {36000, "10:00:00"}, {360000, "100:00:00"},
      {0, "00:00:00"},   {59, "00:00:59"},   {-1, "N/A"},         {-7, "N/A"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(FormatDuration(seconds), text) << seconds;
}

TEST_F(SongHistory, SongLayout) {
  TSongInfo song;
  // The file name goes into the Filename attribute percent-encoded: the colon, the backslashes,
  // the spaces and the code page byte become %XX, while letters, dots and square brackets stay as
  // written.
  song.FileName = "D:\\M\xFAsica\\a b [live].mp3";
  song.Album = "Caf\xE9";
  song.Title = "Rock & Roll";
  song.Artist = "<Bj\xF6rk>";
  song.Track = "3";
  song.Year = "1999";
  song.Genre = "Pop";
  song.Comment = "Don't \"stop\"";
  song.Bitrate = 128;
  song.SongLength = 225;
  song.PlaylistIndex = 4;
  // Positions are milliseconds cut to whole seconds, not rounded: 61999 ms is shown as 00:01:01.
  song.SongPosition = 61999;
  song.Rating = 5;
  song.Composer = "A &amp; B";
  song.StartTime = "13.12.2026 10:00:00";
  song.Size = "-1";
  // The picture bytes hold a NUL, so the length 4 is passed explicitly.
  song.AddImage("image/jpeg", std::string("\xFF\xD8\x00\x01", 4), "Cover (front)", "front & back");
  song.AddImage("image/png", "", "Cover", "");

  TXmlDocument history = NewSongHistory();
  InsertSong(history.get(), song);
  const xmlNode* element = FirstChildElement(xmlDocGetRootElement(history.get()), "Song");
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(AttributeValue(element, "Filename"), "D%3A%5CM%FAsica%5Ca%20b%20[live].mp3");

  // The stored text is escaped, e.g. "Rock & Roll" reads back as "Rock &amp; Roll". Text that
  // already holds an entity is escaped again, giving &amp;amp;. The list follows the written
  // element order, and ImageCount matches the two AddImage calls.
  const TFields expected = {
      {"Album", "Caf\xE9"}, {"Title", "Rock &amp; Roll"}, {"Artist", "&lt;Bj\xF6rk&gt;"}, {"Track", "3"},
      {"Year", "1999"}, {"Genre", "Pop"}, {"Comment", "Don't &quot;stop&quot;"}, {"ImageUrl", ""},
      {"Bitrate", "128"}, {"SongLength", "00:03:45"}, {"PlaylistIndex", "4"}, {"SongPosition", "00:01:01"},
      {"ImageCount", "2"}, {"Rating", "5"}, {"Composer", "A &amp;amp; B"}, {"StartTime", "13.12.2026 10:00:00"},
      {"Encoder", ""}, {"Link", ""}, {"Size", "-1"}, {"Copyright", ""}, {"Language", ""},
      {"Image", ""}, {"Image", ""},
  };
  EXPECT_EQ(Fields(element), expected);
  // Every text element has its text child, empty ones included.
  EXPECT_NE(FirstChildElement(element, "Encoder")->children, nullptr);

  const xmlNode* first = FirstChildElement(element, "Image");
  const TFields firstFields = {{"ContentType", "image/jpeg"}, {"ImageType", "Cover (front)"},
                               {"Description", "front &amp; back"}, {"Data", Base64Encode(std::string("\xFF\xD8\x00\x01", 4))}};
  EXPECT_EQ(Fields(first), firstFields);
  const xmlNode* data = FirstChildElement(NextSiblingElement(first, "Image"), "Data");
  ASSERT_NE(data->children, nullptr);
  EXPECT_EQ(data->children->type, XML_CDATA_SECTION_NODE);  // empty picture: empty section
  EXPECT_EQ(NodeValue(data->children), "");
}

TEST_F(SongHistory, UnknownTimes) {
  TSongInfo song;
  // -1 marks an unknown length and position; both elements then hold N/A instead of a time.
  song.SongLength = -1;
  song.SongPosition = -1;
  TXmlDocument history = NewSongHistory();
  InsertSong(history.get(), song);
  const xmlNode* element = FirstChildElement(xmlDocGetRootElement(history.get()), "Song");
  EXPECT_EQ(NodeValue(FirstChildElement(element, "SongLength")->children), "N/A");
  EXPECT_EQ(NodeValue(FirstChildElement(element, "SongPosition")->children), "N/A");
}

// Control characters cannot stand in an XML file; written raw they would make the whole
// history unreadable at the next start.
TEST_F(SongHistory, ControlCharactersKeepTheFileReadable) {
  TSongInfo song;
  // The explicit length 10 keeps the NUL and everything after it. SOH and NUL each become "?",
  // while tab, CR and LF, which XML allows, are kept.
  song.Title = std::string("a\x01" "b\x00" "c\td\r\ne", 10);
  TXmlDocument history = NewSongHistory();
  InsertSong(history.get(), song);
  // Serializing and parsing again shows the written file reads back, not just that the tree in
  // memory holds the replaced text.
  TXmlDocument again = ParseXml(SerializeXml(history.get()), "history.xml");
  const xmlNode* element = FirstChildElement(xmlDocGetRootElement(again.get()), "Song");
  EXPECT_EQ(NodeValue(FirstChildElement(element, "Title")->children), "a?b?c\td\r\ne");
}

}  // namespace
}  // namespace sonvira
