// The first read of the options file: the default file, validation against the installed DTD
// with each problem logged, and the connection elements taken whatever the validation said.
#include <gtest/gtest.h>

#include "lib/xml/Xml.h"
#include "options/ConnectionElements.h"
#include "options/OptionsFile.h"
#include "options/StartUpRead.h"
#include "support/OptionsFixture.h"

namespace sonvira {
namespace {

using test::TOptionsFixture;

const std::string kDocType =
    "<!DOCTYPE Sonvira PUBLIC \"-//Sonvira//DTD Config 2.0//EN\" "
    "\"http://sonvira.example.org/sonvira/dtd/config.dtd\">\n";
// "Options" as the configuration dialog writes it with no picture size chosen.
const std::string kOptions =
    "<Options><errors>true</errors><icon>false</icon><dialog>true</dialog><enabled>true</enabled>"
    "<updatetime>5</updatetime><amazon_id/><proxy><address/><username/><password/><port/></proxy></Options>";

// The 28 entries the connection editor writes.
std::string AllExtensions() {
  std::string text = "<extensions>";
  for (const char* name : {"other", "flac", "pls", "nsv", "au", "s3m", "wmv", "m2v", "wav", "aif",
                           "aac", "mp4", "mp1", "wma", "voc", "ogg", "avi", "asf", "amf", "mp2",
                           "cda", "mid", "mod", "mpeg", "mp3", "xm", "rmi", "mpg"})
    text += std::string("\n      <extension name=\"") + name + "\">" + (name == std::string("mp3") ? "true" : "false") +
            "</extension>";
  return text + "\n    </extensions>";
}

const std::string kHttp =
    "<connection>\n    <method>HTTP Post</method>\n    <name>Blog</name>\n    <url>http://example.org/np</url>\n"
    "    <extra>a=1&amp;b=2</extra>\n    <history>10</history>\n    <frequency>1</frequency>\n    " +
    AllExtensions() + "\n  </connection>";
// A new FTP connection stored with nothing typed but its name.
const std::string kFtp =
    "<connection><method>FTP</method><name>Site</name><host/><port>21</port><passive>false</passive>"
    "<username/><password/><folder/><filename/><file format=\"html\"><template/></file><history/><frequency/>" +
    AllExtensions() + "</connection>";
const std::string kLocalXsl =
    "<connection><method>Local Save</method><name>Disk</name><path>C:\\www</path><filename>np.xml</filename>"
    "<file format=\"xml\"><xsl>mine.xsl</xsl></file><history>5</history><frequency>2</frequency>"
    "<extensions/></connection>";
const std::string kLocalPlainXml =
    "<connection><method>Local Save</method><name>Plain</name><path>C:\\www</path><filename>np.xml</filename>"
    "<file format=\"xml\"/><history>5</history><frequency>2</frequency><extensions/></connection>";

std::string Document(const std::string& connections, const std::string& options = kOptions,
                     const std::string& docType = kDocType) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + docType + "<Sonvira>\n  <Connections>" + connections +
         "</Connections>\n  " + options + "\n</Sonvira>\n";
}

std::vector<std::string> Names(const std::vector<xmlNode*>& elements) {
  std::vector<std::string> names;
  for (const xmlNode* element : elements) {
    const xmlNode* name = FirstChildElement(element, "name");
    names.push_back(std::string(reinterpret_cast<const char*>(element->name)) + (name ? ":" + TextContent(name) : ""));
  }
  return names;
}

class StartUpRead : public TOptionsFixture {
 protected:
  // The lines of ConfigXmlError, in order.
  std::vector<std::string> ProblemLines() const {
    std::vector<std::string> found;
    for (const std::string& line : log_.Lines())
      if (line.starts_with("DEBUG XML error node: ") || line.starts_with("DEBUG Value: ") ||
          line.starts_with("DEBUG value: "))
        found.push_back(line.substr(6));
    return found;
  }
};

TEST_F(StartUpRead, DocumentsValidateOrNameWhatIsWrong) {
  struct Case {
    const char* name;
    std::string document;
    bool valid;
    std::vector<std::string> problems;
    std::vector<std::string> elements;
  };
  const Case cases[] = {
      {"every method", Document(kHttp + kFtp + kLocalXsl + kLocalPlainXml), true, {},
       {"connection:Blog", "connection:Site", "connection:Disk", "connection:Plain"}},
      {"no connections, picture size chosen",
       Document("", "<Options><errors>false</errors><icon>1</icon><dialog>0</dialog><enabled>TRUE</enabled>"
                    "<updatetime>x</updatetime><image>large</image><amazon_id>k</amazon_id><proxy><address>p"
                    "</address><username>u</username><password>s</password><port>80</port></proxy></Options>"),
       true, {}, {}},
      {"no extensions", Document("<connection><method>HTTP Post</method><name>Blog</name><url/><extra/>"
                                 "<history/><frequency/></connection>"),
       false, {"XML error node: connection", "Value: Blog"}, {"connection:Blog"}},
      {"FTP without file", Document("<connection><method>FTP</method><name>Site</name><host/><port>21</port>"
                                    "<passive>false</passive><username/><password/><folder/><filename/><history/>"
                                    "<frequency/><extensions/></connection>"),
       false, {"XML error node: connection", "Value: Site"}, {"connection:Site"}},
      {"no name", Document("<connection><method>HTTP Post</method><url/><extra/><history/><frequency/>"
                           "<extensions/></connection>"),
       false, {"XML error node: connection"}, {"connection"}},
      {"unknown format", Document("<connection><method>Local Save</method><name>Disk</name><path/><filename/>"
                                  "<file format=\"pdf\"/><history/><frequency/><extensions/></connection>"),
       false, {"XML error node: file"}, {"connection:Disk"}},
      {"retry after the proxy",
       Document("", "<Options><errors>true</errors><icon>true</icon><dialog>true</dialog><enabled>true</enabled>"
                    "<updatetime>5</updatetime><amazon_id/><proxy><address/><username/><password/><port/></proxy>"
                    "<retry>30</retry></Options>"),
       true, {}, {}},
      {"unknown option",
       Document("", "<Options><errors>true</errors><colour>blue</colour><icon>true</icon><dialog>true</dialog>"
                    "<enabled>true</enabled><updatetime>5</updatetime><amazon_id/>"
                    "<proxy><address/><username/><password/><port/></proxy></Options>"),
       false, {"XML error node: Options", "XML error node: colour", "value: blue"}, {}},
      // Taken as a connection all the same, though the DTD has no place for it.
      {"other element among connections", Document("<note>n</note>" + kLocalXsl + "<server><name>S</name></server>"),
       false, {"XML error node: Connections", "XML error node: note", "value: n", "XML error node: server"},
       {"connection:Disk", "server:S"}},
      // Passwords stay out of the log, in their element or in an address.
      {"secrets in elements the DTD refuses",
       Document("<connection><method>HTTP Post</method><name>Blog</name><url>http://me:s3cret@example.org/<b/></url>"
                "<extra/><history/><frequency/>" + AllExtensions() + "</connection>",
                "<Options><errors>true</errors><icon>false</icon><dialog>true</dialog><enabled>true</enabled>"
                "<updatetime>5</updatetime><amazon_id/><proxy><address>http://p:pr0xy@proxy/<b/></address>"
                "<username/><password>pr0xy<b/></password><port/></proxy></Options>"),
       false, {"XML error node: url", "value: http://me:****@example.org/", "XML error node: b",
               "XML error node: address", "value: http://p:****@proxy/", "XML error node: b",
               "XML error node: password", "value: ****", "XML error node: b"},
       {"connection:Blog"}},
      {"options first", "<?xml version=\"1.0\"?>\n" + kDocType + "<Sonvira>" + kOptions + "<Connections/></Sonvira>",
       false, {"XML error node: Sonvira"}, {}},
      {"another root", "<?xml version=\"1.0\"?>\n" + kDocType + "<Config><Connections/>" + kOptions + "</Config>",
       false, {"XML error node: Config"}, {}},
  };
  for (const Case& c : cases) {
    WriteOptions(c.document);
    log_.Clear();
    const TConnectionElements read = ReadConnectionElementsAtStartUp();
    EXPECT_TRUE(Logged(c.valid ? "DEBUG Config valid: True" : "DEBUG Config valid: False")) << c.name;
    EXPECT_EQ(ProblemLines(), c.problems) << c.name;
    EXPECT_EQ(Names(read.Elements), c.elements) << c.name;
    EXPECT_EQ(ReadOptions(), c.document) << c.name;
  }
}

TEST_F(StartUpRead, OtherDocumentTypesAreNeverFetched) {
  // A system identifier naming this very DTD on disk: fetching it would make the file valid.
  const std::string local = "file://" + (host_ / "Plugins" / "Sonvira" / "dtd" / "sonvira.dtd").generic_string();
  const std::string cases[] = {
      "<!DOCTYPE Sonvira PUBLIC \"-//Other//DTD Config 1.0//EN\" \"" + local + "\">\n",
      "<!DOCTYPE Sonvira SYSTEM \"" + local + "\">\n",
      "",
  };
  for (const std::string& docType : cases) {
    WriteOptions(Document(kHttp, kOptions, docType));
    log_.Clear();
    const TConnectionElements read = ReadConnectionElementsAtStartUp();
    EXPECT_TRUE(Logged("DEBUG Config valid: False")) << docType;
    EXPECT_TRUE(Logged("INFO Config not validated: its document type is not \"-//Sonvira//DTD Config 2.0//EN\""))
        << docType;
    EXPECT_EQ(read.Elements.size(), 1u) << docType;
  }
}

TEST_F(StartUpRead, FirstStartWritesTheDefaultFileWhichIsValid) {
  ASSERT_FALSE(std::filesystem::exists(OptionsPath()));
  const TConnectionElements read = ReadConnectionElementsAtStartUp();
  EXPECT_TRUE(std::filesystem::exists(OptionsPath()));
  EXPECT_NE(read.Document, nullptr);
  EXPECT_TRUE(read.Elements.empty());
  const std::vector<std::string> expected = {"DEBUG Dtd file: " + DtdFileAddress(DtdFileName()),
                                             "DEBUG Config valid: True"};
  EXPECT_EQ(log_.Lines(), expected);
  // The folder's space reaches the address escaped.
  EXPECT_NE(log_.Lines()[0].find("/Win%20amp/Plugins/Sonvira/dtd/sonvira.dtd"), std::string::npos) << log_.Lines()[0];
}

TEST_F(StartUpRead, NotWellFormedFileIsLeftAlone) {
  const std::string broken = "<?xml version=\"1.0\"?>\n<Sonvira>\n  <Connections>\n</Sonvira>\n";
  WriteOptions(broken);
  const TConnectionElements read = ReadConnectionElementsAtStartUp();
  EXPECT_EQ(ReadOptions(), broken);
  EXPECT_EQ(read.Document, nullptr);
  EXPECT_TRUE(read.Elements.empty());
  const std::vector<std::string> errors = log_.Starting("ERROR ");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("ERROR Cannot read the options: ", 0), 0u) << errors[0];
  EXPECT_NE(errors[0].find("(line 5, column"), std::string::npos) << errors[0];
  EXPECT_TRUE(Logged("DEBUG Config valid: False"));
  // The plain reread after the configuration dialog leaves it alone just as well.
  EXPECT_TRUE(ReadConnectionElements().Elements.empty());
  EXPECT_EQ(ReadOptions(), broken);
}

TEST_F(StartUpRead, UnusableDtdStillGivesTheConnections) {
  const std::filesystem::path dtd = host_ / "Plugins" / "Sonvira" / "dtd" / "sonvira.dtd";
  WriteOptions(Document(kHttp));
  struct Case {
    const char* name;
    const char* dtd;  // null: no file
    const char* logged;
  };
  const Case cases[] = {
      {"missing", nullptr, "Cannot open file"},
      {"not well-formed", "<!ELEMENT Sonvira (Connections, Options>\n", "(line 1, column"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(dtd);
    if (c.dtd) std::ofstream(dtd, std::ios::binary) << c.dtd;
    log_.Clear();
    const TConnectionElements read = ReadConnectionElementsAtStartUp();
    const std::vector<std::string> errors = log_.Starting("ERROR Cannot read the DTD: ");
    ASSERT_EQ(errors.size(), 1u) << c.name;
    EXPECT_NE(errors[0].find(c.logged), std::string::npos) << errors[0];
    EXPECT_TRUE(Logged("DEBUG Config valid: False")) << c.name;
    EXPECT_EQ(Names(read.Elements), std::vector<std::string>{"connection:Blog"}) << c.name;
  }
}

TEST(StartUpDtdAddress, EscapesAllButTheKeptCharacters) {
  struct Case {
    const char* path;
    const char* address;
  };
  const Case cases[] = {
      {"C:\\Program Files\\Winamp\\Plugins\\Sonvira\\dtd\\sonvira.dtd",
       "file:///C:/Program%20Files/Winamp/Plugins/Sonvira/dtd/sonvira.dtd"},
      // Bytes of the 8-bit code page, one escape each ("\xEF" is i with diaeresis in 1252).
      {"Z:\\M\xEFsic (x86)\\a+b#c%d&e;f=g@h\\z.dtd", "file:///Z:/M%EFsic%20(x86)/a%2Bb%23c%25d%26e%3Bf%3Dg%40h/z.dtd"},
      {"C:\\!'()*-._~\\[x]", "file:///C:/!'()*-._~/%5Bx%5D"},
      {"", "file:///"},
  };
  for (const Case& c : cases) EXPECT_EQ(DtdFileAddress(c.path), c.address) << c.path;
}

}  // namespace
}  // namespace sonvira
