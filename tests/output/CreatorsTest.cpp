// The three builders on one history: the page from the templates folder, the XML, the fields.
#include <gtest/gtest.h>

#include <filesystem>

#include "lib/xml/Xml.h"
#include "output/HtmlCreator.h"
#include "output/HttpCreator.h"
#include "output/XmlCreator.h"
#include "platform/HostPaths.h"
#include "support/TempFolder.h"

namespace sonvira {
namespace {

class Creators : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder_.Path() / "Plugins/Sonvira/templates");
    folder_.Write("Plugins/Sonvira/templates/page.html", "<h1>[sv:Title1]</h1>[sv:Playing]");
    OverrideHostExecutablePath(HostName("winamp.exe"));
  }
  void TearDown() override { OverrideHostExecutablePath(""); }
  std::string HostName(const std::string& name) const { return test::WindowsName(folder_.Path() / name); }

  test::TTempFolder folder_;
  TXmlDocument history_ = ParseXml("<SVSongs><Playing>1</Playing><Song Filename=\"f\"><Title>T</Title></Song></SVSongs>", "h");
};

TEST_F(Creators, HtmlPageFromTheTemplatesFolderAndAMissingTemplateKeepsTheLastPage) {
  THtmlCreator page("page.html");
  page.SetDocument(history_.get());
  page.Build();
  EXPECT_EQ(page.Output(), "<h1>T</h1>1");
  std::filesystem::remove(folder_.Path() / "Plugins/Sonvira/templates/page.html");
  EXPECT_THROW(page.Build(), std::runtime_error);
  EXPECT_EQ(page.Output(), "<h1>T</h1>1");
}

TEST_F(Creators, XmlAndFormFields) {
  TXMLCreator withStylesheet("any.xsl"), plain;
  THttpCreator fields;
  for (TInfoCreator* creator : std::initializer_list<TInfoCreator*>{&withStylesheet, &plain, &fields}) {
    creator->Build();  // no history yet: nothing
    EXPECT_EQ(creator->Output(), "");
    creator->SetDocument(history_.get());
    creator->Build();
  }
  EXPECT_NE(withStylesheet.Output().find("href=\"sonvira.xsl\""), std::string::npos);
  EXPECT_EQ(plain.Output().find("xml-stylesheet"), std::string::npos);
  EXPECT_EQ(fields.Output(), "Playing=1\r\nSong[0][Title]=T\r\nSong[0][Filename]=f\r\n");
}

}  // namespace
}  // namespace sonvira
