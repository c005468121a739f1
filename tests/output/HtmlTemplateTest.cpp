// The template engine on a small history: tags, song blocks, play-state blocks, and what
// happens with broken or hostile templates.
#include <gtest/gtest.h>

#include "lib/xml/Xml.h"
#include "output/HtmlTemplate.h"
#include "platform/CodePage.h"

namespace sonvira {
namespace {

// Y is the newest song; X has a picture and an empty image address.
std::string History(const std::string& playing) {
  return "<SVSongs><Playing>" + playing +
         "</Playing>"
         "<Song Filename=\"C%3A%5Cy.mp3\"><Album>B</Album><Title>Y</Title><ImageUrl>http://i/y.jpg</ImageUrl>"
         "<ImageCount>0</ImageCount></Song>"
         "<Song Filename=\"C%3A%5Cx.mp3\"><Album/><Title>X &amp;amp; Caf\xC3\xA9</Title><ImageUrl></ImageUrl>"
         "<ImageCount>1</ImageCount><Image><ContentType>image/jpeg</ContentType><ImageType>Cover</ImageType>"
         "<Description/><Data><![CDATA[QUJD]]></Data></Image></Song></SVSongs>";
}

std::string Render(const std::string& templateText, const std::string& playing = "1",
                   const std::string& history = "") {
  const TXmlDocument document = ParseXml(history.empty() ? History(playing) : history, "history.xml");
  return ExpandTemplate(templateText, BuildValues(document.get()), CountSongs(document.get()));
}

TEST(HtmlTemplate, TagsAndBlocks) {
  ASSERT_TRUE(SetAnsiCodePage("windows-1252"));
  const struct {
    std::string templateText, playing, expected;
  } cases[] = {
      {"A[sv:IsPlaying]B[/sv:IsPlaying]C[sv:NotPlaying]D[/sv:NotPlaying]E", "1", "ABCE"},
      {"A[sv:IsPlaying]B[/sv:IsPlaying]C[sv:NotPlaying]D[/sv:NotPlaying]E", "0", "ACDE"},
      {"[sv:Song]<li>[sv:Title]</li>[/sv:Song]", "1", "<li>Y</li><li>X &amp; Caf\xE9</li>"},
      {"[sv:Playing]|[sv:title1]|[sv: Title2 ]|[sv:Filename2]|[sv:Album2]|", "1", "1|Y|X &amp; Caf\xE9|C%3A%5Cx.mp3||"},
      {"[sv:Song][sv:ImageUrl],[sv:imageurl];[/sv:Song]", "1", "http://i/y.jpg,http://i/y.jpg;_default.jpg,;"},
      {"[sv:Image_1.ContentType2] [sv:Image_1.Data2] [sv:Image_1.Description2]. [sv:Image_1.Data1]", "1",
       "image/jpeg QUJD . "},
      {"a[sv:Nothing]b[sv:Title]c[sv:ImageUrl]d", "1", "abcd"},
      {"[sv:Song][sv:Song][sv:Playing][/sv:Song]", "1", ""},
      {"x[sv:Title1", "1", "x[sv:Title1"},
      {"[sv:abc [sv:Title1]", "1", ""},
      {"[sv:Song]no end [sv:Title1]", "1", "no end Y"},
      {"[sv:IsPlaying]unclosed [sv:Title1]", "0", "unclosed Y"},
      {"[sv:Song][sv:IsPlaying][sv:Title][/sv:IsPlaying][/sv:Song]", "0", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Render(c.templateText, c.playing), c.expected) << c.templateText;
  SetAnsiCodePage("");
}

// Tags formed where a tag went, by values with the text around them, and across song copies
// give what a scan restarted at the beginning after every tag gives.
TEST(HtmlTemplate, TagsFormedAcrossRemovedTagsAndValues) {
  // Song 1 (newest): Title "[s", Comment "v:Title2]"; song 2: Title "Two", Comment "[sv", Album "]".
  const auto history = [](const std::string& playing) {
    return "<SVSongs><Playing>" + playing +
           "</Playing><Song Filename=\"a\"><Title>[s</Title><Comment>v:Title2]</Comment><Album/></Song>"
           "<Song Filename=\"b\"><Title>Two</Title><Comment>[sv</Comment><Album>]</Album></Song></SVSongs>";
  };
  const struct {
    std::string templateText, playing, expected;
  } cases[] = {
      {"[s[sv:Nothing]v:Title2]", "1", "Two"},
      {"[[sv:X]s[sv:Y]v[sv:Z]:Title2]", "1", "Two"},
      {"[sv:Comment2]:Title2]", "1", "Two"},
      {"[sv:Title1][sv:Comment1]", "1", "Two"},
      {"[sv:Title1][sv:Title1][sv:Comment1][sv:Comment1]", "1", "[sTwov:Title2]"},
      {"[sv:IsPlaying][s[/sv:IsPlaying]v:Title2]", "1", "Two"},
      {"[sv:IsPlaying][s[/sv:IsPlaying]v:Title2]", "0", "v:Title2]"},
      // Inside a song block a formed tag is looked up with the song's number.
      {"[sv:Song][s[sv:Nothing]v:Title][/sv:Song]", "1", "[sTwo"},
      {"[sv:Song][sv:Title]v:Title2][/sv:Song]", "1", "Twov:Title2]"},
      {"[sv:Song][sv:Comment]:Title][/sv:Song]", "1", "v:Title2]:Title]Two"},
      {"[sv:Song][sv:Comment][sv:Album]:Title2][/sv:Song]", "1", "v:Title2]:Title2][sv]:Title2]"},
      // Where copies meet, and after them.
      {"[sv:Song]v:Title2]x[s[/sv:Song]", "1", "v:Title2]xTwox[s"},
      {"[sv:Song]v:Title2][sv:Title][/sv:Song]v:Title1]", "1", "v:Title2]TwoTwov:Title1]"},
      {"[sv:Song]<li>[sv:Title</li>[/sv:Song]<p>]end", "1", "<li>end"},
      {"[sv:Song]v:Song]<[s[/sv:Song]>[sv:Title2][/sv:Song]", "1", "v:Song]<<[s><[s>"},
  };
  for (const auto& c : cases) EXPECT_EQ(Render(c.templateText, "", history(c.playing)), c.expected) << c.templateText;
}

// Titles without "[sv:" that form each other's tags for ever over adjacent tags.
TEST(HtmlTemplate, ValuesThatKeepFormingTheirTagsStillEnd) {
  const std::string history =
      "<SVSongs><Playing>1</Playing><Song Filename=\"a\"><Title>[s[s</Title></Song>"
      "<Song Filename=\"b\"><Title>v:Title1]v:Title2]</Title></Song></SVSongs>";
  EXPECT_FALSE(Render("<h1>[sv:Title1][sv:Title2]</h1>", "", history).empty());
}

TEST(HtmlTemplate, EmptyHistoryRemovesTheBlockAndLaterTagsStillResolve) {
  EXPECT_EQ(Render("[sv:Song]<li>[sv:Title]</li>[/sv:Song]after [sv:Playing]", "", "<SVSongs><Playing>0</Playing></SVSongs>"),
            "after 0");
}

TEST(HtmlTemplate, ValuesThatLookLikeTagsAreNotScannedAgain) {
  const std::string history =
      "<SVSongs><Playing>1</Playing><Song Filename=\"f\"><Title>[sv:Title1]</Title>"
      "<Comment>[sv:Song][sv:Title][/sv:Song]</Comment></Song></SVSongs>";
  EXPECT_EQ(Render("[sv:Title1] [sv:Song][sv:Comment][/sv:Song]", "", history),
            "[sv:Title1] [sv:Song][sv:Title][/sv:Song]");
}

}  // namespace
}  // namespace sonvira
