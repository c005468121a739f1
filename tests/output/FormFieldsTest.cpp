// The HTTP form fields of a history and the XML output around it.
#include <gtest/gtest.h>

#include "lib/xml/Xml.h"
#include "output/FormFields.h"
#include "output/XmlOutput.h"
#include "platform/CodePage.h"

namespace sonvira {
namespace {

const char kDoctype[] =
    "<!DOCTYPE SVSongs PUBLIC \"-///Sonvira//DTD SVSongs 2.0//EN\" \"http://sonvira.example/dtd/svsongs.dtd\">";

TEST(FormEncode, BytesByClass) {
  ASSERT_TRUE(SetAnsiCodePage("windows-1252"));
  const struct {
    std::string text, expected;
  } cases[] = {
      {"Don't Stop", "Don't+Stop"},     {"a/b", "a%2Fb"},  {"Caf\xE9", "Caf%E9"},
      {"!$'()*-.@_az09", "!$'()*-.@_az09"}, {"&amp;;", "%26amp%3B%3B"}, {std::string("ab\0cd", 5), "ab"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormEncode(c.text), c.expected) << c.text;
  SetAnsiCodePage("");
}

TEST(FormFields, SongsNewestFirstWithImagesBeforeTheFileName) {
  ASSERT_TRUE(SetAnsiCodePage("windows-1252"));
  const TXmlDocument history = ParseXml(
      std::string(kDoctype) +
          "<SVSongs><Playing>1</Playing>"
          "<Song Filename=\"D%3A%5Ca%20b.mp3\"><Album></Album><Title>Rock &amp;amp; Roll</Title><Language/>"
          "<Image><ContentType>image/jpeg</ContentType><Data><![CDATA[QUJD]]></Data></Image>"
          "<Image><Data/></Image><Image><Data><![CDATA[REVG]]></Data></Image></Song>"
          "<Song Filename=\"x\"><Title>Caf\xC3\xA9</Title></Song></SVSongs>",
      "h.xml");
  EXPECT_EQ(BuildFormFields(history.get()),
            "Playing=1\r\n"
            "Song[0][Album]=\r\nSong[0][Title]=Rock+%26amp%3B+Roll\r\nSong[0][Language]=\r\n"
            "Song[0][Image]=QUJD\r\nSong[0][Image]=REVG\r\nSong[0][Filename]=D%3A%5Ca%20b.mp3\r\n"
            "Song[1][Title]=Caf%E9\r\nSong[1][Filename]=x\r\n");
  EXPECT_EQ(BuildFormFields(ParseXml("<SVSongs><Playing>0</Playing></SVSongs>", "e.xml").get()), "Playing=0\r\n");
  SetAnsiCodePage("");
}

TEST(XmlOutput, StylesheetInstructionOnlyInTheOutput) {
  const TXmlDocument history = ParseXml(
      std::string(kDoctype) + "<SVSongs><Playing>1</Playing><Song Filename=\"f\"><Title>A &amp;amp; B</Title></Song></SVSongs>",
      "h.xml");
  const std::string before = SerializeXml(history.get());
  for (int i = 0; i < 2; ++i) {
    const std::string output = BuildXmlOutput(history.get(), true);
    const std::size_t declarationEnd = output.find("?>");
    const std::size_t instruction = output.find("<?xml-stylesheet type=\"text/xsl\" href=\"sonvira.xsl\"?>");
    const std::size_t doctype = output.find("<!DOCTYPE SVSongs PUBLIC \"-///Sonvira//DTD SVSongs 2.0//EN\"");
    EXPECT_LT(declarationEnd, instruction);
    EXPECT_LT(instruction, doctype) << output;
    EXPECT_NE(output.find("<Title>A &amp;amp; B</Title>"), std::string::npos) << output;
  }
  EXPECT_EQ(SerializeXml(history.get()), before);
  EXPECT_EQ(BuildXmlOutput(history.get(), false), before);
}

}  // namespace
}  // namespace sonvira
