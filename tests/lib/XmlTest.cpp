// The libxml2 owners: errors with positions, no outside access, whole-file replacement.
#include <gtest/gtest.h>

#include "io/ReplaceFile.h"
#include "lib/xml/Xml.h"
#include "support/TempFolder.h"

namespace sonvira {
namespace {

TEST(Xml, BrokenDocumentsNameThePlace) {
  try {
    // The closing tag does not match, and the fault sits on the second line.
    ParseXml("<a>\n<b></a>", "doc.xml");
    FAIL() << "no error";
  } catch (const TXmlError& error) {
    const std::string message = error.what();
    EXPECT_EQ(message.rfind("doc.xml: ", 0), 0u) << message;
    EXPECT_NE(message.find("(line 2, column"), std::string::npos) << message;
  }
  // An empty text is refused too, not turned into an empty document.
  EXPECT_THROW(ParseXml("", "empty.xml"), TXmlError);
}

TEST(Xml, ExternalEntitiesAreNeverFetched) {
  test::TTempFolder folder;
  folder.Write("secret.txt", "secret");
  // The internal DTD declares an entity pointing at a real file. If the parser resolved it,
  // "secret" would appear between x and y.
  const std::string text = "<!DOCTYPE a [<!ENTITY e SYSTEM \"" + folder.File("secret.txt") + "\">]><a>x&e;y</a>";
  TXmlDocument document = ParseXml(text, "a.xml");
  EXPECT_EQ(TextContent(xmlDocGetRootElement(document.get())).find("secret"), std::string::npos);
}

TEST(Xml, ElementsAndTextsRoundTrip) {
  // The document is built with plain libxml2 calls, and TXmlDocument takes it over.
  TXmlDocument document(xmlNewDoc(BAD_CAST "1.0"));
  xmlNode* root = xmlNewNode(nullptr, BAD_CAST "Root");
  xmlDocSetRootElement(document.get(), root);
  // The text holds characters that XML must escape, plus non-ASCII bytes, so the round trip checks
  // both escaping and encoding.
  AddTextChild(root, "a", "Fish & Chips <\xC3\xA9>");
  AddTextChild(root, "empty", "");
  AddTextChild(root, "a", "second");
  const std::string text = SerializeXml(document.get());
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << text;
  EXPECT_NE(text.find("<empty/>"), std::string::npos) << text;

  TXmlDocument again = ParseXml(text, "again.xml");
  const xmlNode* first = FirstChildElement(xmlDocGetRootElement(again.get()), "a");
  EXPECT_EQ(TextContent(first), "Fish & Chips <\xC3\xA9>");
  EXPECT_EQ(TextContent(NextSiblingElement(first, "a")), "second");
  // Without a name, NextSiblingElement returns the very next element, here "empty".
  EXPECT_TRUE(HasName(NextSiblingElement(first), "empty"));
  EXPECT_EQ(NextSiblingElement(NextSiblingElement(first, "a")), nullptr);
}

TEST(ReplaceFile, NewContentsOrTheOldOnes) {
  test::TTempFolder folder;
  folder.Write("a.xml", "old");
  ReplaceFile(folder.File("a.xml"), "new");
  EXPECT_EQ(folder.Read("a.xml"), "new");
  // No a.xml.tmp may remain next to the replaced file.
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "a.xml.tmp"));
  EXPECT_THROW(ReplaceFile(folder.File("missing/a.xml"), "x"), TReplaceFileError);
}

}  // namespace
}  // namespace sonvira
