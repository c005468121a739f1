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
