// The connection: its settings, its file-type filter, its history on disk and in memory, and
// when it delivers what.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "delivery/Connection.h"
#include "history/XmlText.h"
#include "platform/CodePage.h"
#include "platform/HostPaths.h"
#include "platform/Shell.h"
#include "support/LogRecorder.h"
#include "support/TempFolder.h"

namespace sonvira {
namespace {

using test::TTempFolder;

// Records "caption|text|flags" of each message box.
class TRecordingShell : public TShell {
 public:
  int MessageBox(const std::string& caption, const std::string& text, unsigned flags) override {
    boxes.push_back(caption + "|" + text + "|" + std::to_string(flags));
    return id::Ok;
  }
  bool OpenAddress(const std::string&) override { return false; }
  std::vector<std::string> boxes;
};

// Its output names the play state and the number of songs it saw at its last Build.
class TRecordingCreator : public TInfoCreator {
 public:
  void Build() override {
    const xmlNode* root = xmlDocGetRootElement(document_);
    int songs = 0;
    for (const xmlNode* song = FirstChildElement(root, "Song"); song; song = NextSiblingElement(song, "Song")) ++songs;
    output_ = "Playing " + NodeValue(FirstChildElement(root, "Playing")->children) + ", " + std::to_string(songs) +
              " songs";
  }
};

class TRecordingTransferrer : public TTransferrer {
 public:
  explicit TRecordingTransferrer(std::vector<std::string>& delivered) : delivered_(delivered) {}
  TDeliveryResult TransferContent(const std::string& text) override {
    delivered_.push_back(text);
    return {};
  }

 private:
  std::vector<std::string>& delivered_;
};

const char* KindName(TCreatorKind kind) {
  switch (kind) {
    case TCreatorKind::Html: return "Html";
    case TCreatorKind::Xml: return "Xml";
    case TCreatorKind::Http: return "Http";
  }
  return "?";
}

const char* KindName(TTransferrerKind kind) {
  switch (kind) {
    case TTransferrerKind::Http: return "Http";
    case TTransferrerKind::Ftp: return "Ftp";
    case TTransferrerKind::Local: return "Local";
  }
  return "?";
}

std::string WindowsName(const TTempFolder& folder, const std::string& name) {
#ifdef _WIN32
  return folder.File(name);
#else
  std::string path = "Z:" + folder.File(name);
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
#endif
}

TSongInfo Song(const std::string& fileName, const std::string& title = {}) {
  TSongInfo song;
  song.FileName = fileName;
  song.Title = title;
  return song;
}

// The root's child elements as "Playing 1" and "Song <title>".
std::vector<std::string> Outline(const xmlDoc* history) {
  std::vector<std::string> outline;
  for (const xmlNode* child = FirstChildElement(xmlDocGetRootElement(history)); child; child = NextSiblingElement(child)) {
    const std::string name = reinterpret_cast<const char*>(child->name);
    outline.push_back(name + " " + (name == "Song" ? NodeValue(FirstChildElement(child, "Title")->children)
                                                   : NodeValue(child->children)));
  }
  return outline;
}


class Connection : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SetAnsiCodePage("windows-1252"));
    OverrideHostExecutablePath(WindowsName(folder_, "winamp.exe"));
    std::filesystem::create_directories(folder_.Path() / "Plugins" / "Sonvira" / "connections");
    SetShell(&shell_);
  }
  void TearDown() override {
    SetShell(nullptr);
    OverrideHostExecutablePath("");
    SetAnsiCodePage("");
  }

  TConnectionParts RecordingParts() {
    TConnectionParts parts;
    parts.MakeInfoCreator = [this](TCreatorKind kind, const std::string& resourceName) {
      creators_.push_back(std::string(KindName(kind)) + ":" + resourceName);
      auto creator = std::make_unique<TRecordingCreator>();
      creator_ = creator.get();
      return creator;
    };
    parts.MakeTransferrer = [this](TTransferrerKind kind) {
      transferrers_.push_back(KindName(kind));
      auto transferrer = std::make_unique<TRecordingTransferrer>(delivered_);
      transferrer_ = transferrer.get();
      return transferrer;
    };
    return parts;
  }

  // A connection made from `element`; the options document is freed before it is returned.
  std::unique_ptr<TConnection> Load(const std::string& element) {
    TXmlDocument options = ParseXml(element, "sonvira.xml");
    auto connection = std::make_unique<TConnection>(RecordingParts());
    connection->OnMessage = [this](const std::string& message) { messages_.push_back(message); };
    connection->LoadConfig(xmlDocGetRootElement(options.get()));
    return connection;
  }

  static std::string HttpElement(const std::string& name, const std::string& rest) {
    return "<connection><method>HTTP Post</method><name>" + name + "</name><url>http://example.org/</url>" + rest +
           "</connection>";
  }

  static std::string ConnectionsFolder() { return HostFolder() + "Plugins\\Sonvira\\connections\\"; }
  static std::string HistoryFile(const std::string& name) { return ConnectionsFolder() + name + ".xml"; }
  // The same file as the test reads it.
  std::string HistoryPath(const std::string& name) const { return "Plugins/Sonvira/connections/" + name; }

  TTempFolder folder_;
  TRecordingShell shell_;
  test::TLogRecorder log_;
  std::vector<std::string> messages_, creators_, transferrers_, delivered_;
  TRecordingCreator* creator_ = nullptr;
  TRecordingTransferrer* transferrer_ = nullptr;
};

TEST_F(Connection, SettingsOfTheConnectionElement) {
  struct Case {
    std::string element;
    std::string name;
    std::int32_t historyLength;
    std::int32_t frequency;
    std::vector<std::string> creators = {}, transferrers = {}, messages = {}, boxes = {}, errors = {};
  };
  const std::string box = "Config error|Missing name in config.\r\nUsing default name.|0";
  const std::string noHistory = "Missing song history in config.\r\nUse default 10.";
  const std::string noFrequency = "Missing update frequency in config.\r\nUse default 1.";
  const auto local = [](const std::string& name, const std::string& file) {
    return "<connection><method>Local Save</method><name>" + name + "</name><path>C:\\www</path>"
           "<filename>now.html</filename>" + file + "<history>3</history><frequency>1</frequency></connection>";
  };
  const auto ftp = [](const std::string& name, const std::string& file) {
    return "<connection><method>FTP</method><name>" + name + "</name><host>ftp.example.org</host><port>21</port>"
           "<passive>true</passive><username>u</username><password>p</password><folder>www</folder>"
           "<filename>now.xml</filename>" + file + "<history>3</history><frequency>1</frequency></connection>";
  };
  const Case cases[] = {
      {HttpElement("Radio", "<extra>a=1</extra><history>5</history><frequency>2</frequency>"), "Radio", 5, 2,
       {"Http:"}, {"Http"}, {}, {}, {}},
      {local("Page", "<file format=\"html\"><template>page.html</template></file>"), "Page", 3, 1,
       {"Html:page.html"}, {"Local"}, {}, {}, {}},
      {local("Page", "<file format=\"html\"><template/></file>"), "Page", 3, 1, {"Html:template.html"}, {"Local"}},
      {ftp("Up", "<file format=\"html\"/>"), "Up", 3, 1, {"Html:template.html"}, {"Ftp"}},
      {local("Xml", "<file format=\"xml\"><xsl>my.xsl</xsl></file>"), "Xml", 3, 1, {"Xml:my.xsl"}, {"Local"}},
      {local("Xml", "<file format=\"xml\"/>"), "Xml", 3, 1, {"Xml:"}, {"Local"}},
      {local("Xml", "<file format=\"xml\">\n  </file>"), "Xml", 3, 1, {"Xml:"}, {"Local"}},
      {local("Xml", "<file format=\"XML\"><xsl>my.xsl</xsl></file>"), "Xml", 3, 1, {"Xml:my.xsl"}, {"Local"}},
      // FTP never reads the stylesheet.
      {ftp("Up", "<file format=\"xml\"><xsl>my.xsl</xsl></file>"), "Up", 3, 1, {"Xml:"}, {"Ftp"}},
      {local("Bare", ""), "Bare", 3, 1, {"Xml:"}, {"Local"}, {}, {},
       {"ERROR Bare: no output format in config; the history is delivered as XML"}},
      {"<connection><method>Carrier Pigeon</method><name>Pigeon</name></connection>", "Pigeon", 10, 1, {}, {},
       {noHistory, noFrequency}, {},
       {"ERROR Pigeon: unknown delivery method \"Carrier Pigeon\" in config; nothing will be delivered"}},
      {"<connection><name>Nothing</name><history>4</history><frequency>3</frequency></connection>", "Nothing", 4, 3,
       {}, {}, {}, {}, {"ERROR Nothing: no delivery method in config; nothing will be delivered"}},
      {HttpElement("Zero", "<history>0</history><frequency>0</frequency>"), "Zero", 10, 0, {"Http:"}, {"Http"}},
      {HttpElement("Negative", "<history>-3</history><frequency>-2</frequency>"), "Negative", 10, -2, {"Http:"}, {"Http"}},
      {HttpElement("Words", "<history>ten</history><frequency/>"), "Words", 10, 1, {"Http:"}, {"Http"},
       {noHistory, noFrequency}},
      {HttpElement("Missing", ""), "Missing", 10, 1, {"Http:"}, {"Http"}, {noHistory, noFrequency}},
      // Without a name: "Connection" and the element's text, without what a file name cannot hold.
      {"<connection>\n  <method>HTTP Post</method>\n  <url>http://example.org/post</url>\n"
       "  <history>5</history>\n  <frequency>1</frequency>\n</connection>",
       "ConnectionHTTP Post httpexample.orgpost 5 1", 5, 1, {"Http:"}, {"Http"}, {}, {box}},
      {"<connection><method>HTTP Post</method><name/><history>5</history><frequency>1</frequency></connection>",
       "ConnectionHTTP Post51", 5, 1, {"Http:"}, {"Http"}, {}, {box}},
      // ... but never a password: the FTP password is left out, an address's password masked.
      {"<connection><method>HTTP Post</method><url>http://me:pa55@example.org:8080/post?a=b:c@d</url>"
       "<history>5</history><frequency>1</frequency></connection>",
       "ConnectionHTTP Posthttpme@example.org8080postabc@d51", 5, 1, {"Http:"}, {"Http"}, {}, {box}},
      {"<connection><method>FTP</method><host>ftp.example.org</host><port>21</port><passive>true</passive>"
       "<username>u</username><password>pa55</password><folder>www</folder><filename>now.xml</filename>"
       "<file format=\"xml\"/><history>3</history><frequency>1</frequency></connection>",
       "ConnectionFTPftp.example.org21trueuwwwnow.xml31", 3, 1, {"Xml:"}, {"Ftp"}, {}, {box}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    log_.Clear(), messages_.clear(), creators_.clear(), transferrers_.clear(), shell_.boxes.clear();
    const auto connection = Load(c.element);
    EXPECT_EQ(connection->Name(), c.name);
    EXPECT_EQ(connection->HistoryFileName(), HistoryFile(c.name));
    EXPECT_TRUE(std::filesystem::exists(folder_.Path() / HistoryPath(c.name + ".xml")));
    EXPECT_EQ(connection->HistoryLength(), c.historyLength);
    EXPECT_EQ(connection->UpdateFrequency(), c.frequency);
    EXPECT_EQ(creators_, c.creators);
    EXPECT_EQ(transferrers_, c.transferrers);
    EXPECT_EQ(messages_, c.messages);
    EXPECT_EQ(shell_.boxes, c.boxes);
    std::vector<std::string> errors;
    for (const std::string& line : log_.Lines())
      if (line.rfind("ERROR ", 0) == 0) errors.push_back(line);
    EXPECT_EQ(errors, c.errors);
  }
}

TEST_F(Connection, TheHistoryFileStaysInTheConnectionsFolderWhateverTheName) {
  const struct {
    std::string name, file;
  } cases[] = {{"..\\..\\up", "....up.xml"}, {"a/b:c", "abc.xml"}, {"..", "Connection...xml"}};
  for (const auto& c : cases) {
    const auto connection = Load(HttpElement(c.name, ""));
    EXPECT_EQ(connection->Name(), c.name);
    EXPECT_EQ(connection->HistoryFileName(), ConnectionsFolder() + c.file);
    EXPECT_TRUE(std::filesystem::exists(folder_.Path() / HistoryPath(c.file))) << c.file;
  }
}

TEST_F(Connection, BuilderAndTransferrerBorrowHistoryAndSettings) {
  const auto connection = Load(HttpElement("Radio", "<history>5</history><frequency>1</frequency>"));
  ASSERT_NE(creator_, nullptr);
  ASSERT_NE(transferrer_, nullptr);
  EXPECT_EQ(creator_->Document(), connection->HistoryDocument());
  // The options document is gone; the settings live on in the connection's own copy.
  EXPECT_EQ(transferrer_->Settings(), connection->ConfigDocument());
  const xmlNode* settings = xmlDocGetRootElement(transferrer_->Settings());
  EXPECT_TRUE(HasName(settings, "connection"));
  EXPECT_EQ(TextContent(FirstChildElement(settings, "url")), "http://example.org/");
}

TEST_F(Connection, FileTypeFilter) {
  struct Case {
    const char* entries;  // null: no extensions element
    std::string fileName;
    bool accepted;
  };
  const Case cases[] = {
      {"<extension name=\"mp3\">true</extension>", "D:\\Track01.MP3", true},
      {"<extension name=\"MP3\">true</extension>", "D:\\a.MP3", false},  // only lower-case entries match
      {"<extension name=\"MP3\">true</extension>", "D:\\a.mp3", false},
      {"<extension name=\"mp3\">true</extension>", "D:\\noextension", false},
      {"<extension name=\"other\">true</extension>", "D:\\noextension", true},
      {"<extension name=\"other\">true</extension>", "http://radio.example/live", true},
      {"<extension name=\"other\">true</extension><extension name=\"mp3\">false</extension>", "x.mp3", false},
      {"<extension name=\"other\">true</extension><extension name=\"mp3\">false</extension>", "x.ogg", true},
      {"<extension name=\"other\">true</extension><extension name=\"other\">false</extension>", "x.ogg", false},
      {"<extension>true</extension><extension name=\"mp3\">true</extension>", "x.mp3", false},
      {"<extension name=\"mp3\"/>", "x.mp3", false},
      {"<extension name=\"other\"><![CDATA[true]]></extension>", "x.ogg", false},
      {"<extension name=\"ogg\">false</extension><type name=\"mp3\">true</type>", "x.mp3", true},
      {"<type name=\"mp3\">true</type>", "x.mp3", false},
      {"\n  <extension name=\"ogg\">false</extension>\n  <extension name=\"mp3\">true</extension>\n", "x.mp3", true},
      {"<extension name=\"mp\xC3\xA9\">true</extension>", "x.MP\xC9", true},  // lowered by the code page
      {nullptr, "x.mp3", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.entries ? c.entries : "(none)") + " " + c.fileName);
    const auto connection =
        Load(HttpElement("Filter", c.entries ? "<extensions>" + std::string(c.entries) + "</extensions>" : ""));
    const TSongInfo song = Song(c.fileName, "T");
    connection->AddSong(&song);
    EXPECT_EQ(connection->SongCounter(), c.accepted ? 1 : 0);
    EXPECT_EQ(Outline(connection->HistoryDocument()), c.accepted ? std::vector<std::string>{"Song T"}
                                                                 : std::vector<std::string>{});
  }
}

TEST_F(Connection, HistoryKeepsTheNewestSongsFirst) {
  const auto connection = Load(HttpElement(
      "Radio", "<history>3</history><extensions><extension name=\"mp3\">true</extension></extensions>"));
  connection->SetStatus(1);
  for (const char* title : {"A", "B", "C", "D"}) {
    const TSongInfo song = Song("D:\\x.mp3", title);
    connection->AddSong(&song);
  }
  connection->AddSong(nullptr);
  EXPECT_EQ(Outline(connection->HistoryDocument()),
            (std::vector<std::string>{"Playing 1", "Song D", "Song C", "Song B"}));
}

TEST_F(Connection, WhenItDelivers) {
  const auto connection = Load(HttpElement(
      "Radio", "<frequency>2</frequency><extensions><extension name=\"mp3\">true</extension></extensions>"));
  const TSongInfo accepted = Song("D:\\a.mp3", "A"), rejected = Song("D:\\a.ogg", "R");

  connection->Transfer();  // no SetStatus yet: nothing built
  EXPECT_EQ(delivered_, std::vector<std::string>{""});

  EXPECT_TRUE(connection->SetStatus(1));  // the brand-new history has no state
  EXPECT_FALSE(connection->SetStatus(1));
  EXPECT_TRUE(connection->SetStatus(0));

  connection->AddSong(&accepted);
  connection->AddSong(&rejected);
  EXPECT_FALSE(connection->IsUpdateDue());
  connection->AddSong(&accepted);
  EXPECT_TRUE(connection->IsUpdateDue());
  EXPECT_TRUE(connection->SetStatus(1));
  connection->Transfer();
  EXPECT_EQ(connection->SongCounter(), 0);
  EXPECT_FALSE(connection->IsUpdateDue());
  EXPECT_EQ(delivered_.back(), "Playing 1, 2 songs");  // the output of the last SetStatus

  const auto always = Load(HttpElement("Always", "<frequency>0</frequency>"));
  EXPECT_TRUE(always->IsUpdateDue());

  // An unknown method keeps a history but never delivers.
  delivered_.clear();
  const auto pigeon = Load("<connection><method>Pigeon</method><name>Pigeon</name><frequency>1</frequency>"
                           "<extensions><extension name=\"other\">true</extension></extensions></connection>");
  pigeon->AddSong(&accepted);
  EXPECT_TRUE(pigeon->IsUpdateDue());
  EXPECT_TRUE(pigeon->SetStatus(1));
  pigeon->Transfer();
  EXPECT_EQ(pigeon->SongCounter(), 0);
  EXPECT_TRUE(delivered_.empty());
  EXPECT_EQ(Outline(pigeon->HistoryDocument()), (std::vector<std::string>{"Playing 1", "Song A"}));
}

TEST_F(Connection, LogLinesOfAPass) {
  const auto connection = Load(HttpElement(
      "Radio", "<frequency>2</frequency><extensions><extension name=\"mp3\">true</extension></extensions>"));
  const TSongInfo song = Song("D:\\a.mp3");
  connection->AddSong(&song);
  connection->SetStatus(1);
  connection->IsUpdateDue();
  connection->Transfer();
  const std::vector<std::string> expected = {
      "DEBUG Adding config node for Radio",
      "INFO Radio: created song history file " + HistoryFile("Radio"),
      "INFO Radio accepted D:\\a.mp3",
      "DEBUG Status changed to: 1",
      "DEBUG Radio oldStatus: ",
      "DEBUG Radio newStatus: 1",
      "DEBUG Radio update frequency: 2",
      "DEBUG Radio song counter: 1",
      "DEBUG Radio transferring...",
      "DEBUG Radio transferred",
  };
  EXPECT_EQ(log_.Lines(), expected);
}

TEST_F(Connection, HistorySurvivesARestart) {
  const std::string element =
      HttpElement("Radio", "<history>2</history><extensions><extension name=\"other\">true</extension></extensions>");
  TSongInfo first = Song("D:\\M\xFAsica\\a b.mp3", "Rock & Roll");
  first.Artist = "Bj\xF6rk \x80";
  first.SongLength = 225;
  first.AddImage("image/jpeg", std::string("\xFF\xD8\x00\xFF", 4), "Cover (front)", "Front \xE9");
  first.AddImage("image/png", "", "Cover", "");
  const TSongInfo second = Song("http://radio.example/live", "Live");

  std::string saved;
  {
    const auto connection = Load(element);
    connection->AddSong(&first);
    connection->AddSong(&second);
    connection->SetStatus(1);
    connection->SaveHistory();
    saved = folder_.Read(HistoryPath("Radio.xml"));
    EXPECT_EQ(SerializeXml(connection->HistoryDocument()), saved);
  }
  EXPECT_EQ(saved.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE SVSongs PUBLIC "
                        "\"-///Sonvira//DTD SVSongs 2.0//EN\" \"http://sonvira.org/dtd/svsongs.dtd\">\n<SVSongs>",
                        0),
            0u)
      << saved;
  EXPECT_NE(saved.find("<Title>Rock &amp;amp; Roll</Title>"), std::string::npos);
  EXPECT_NE(saved.find("<Artist>Bj\xC3\xB6rk \xE2\x82\xAC</Artist>"), std::string::npos);  // UTF-8
  EXPECT_NE(saved.find("Filename=\"D%3A%5CM%FAsica%5Ca%20b.mp3\""), std::string::npos);
  EXPECT_NE(saved.find("<Data><![CDATA[/9gA/w==]]></Data>"), std::string::npos);
  EXPECT_NE(saved.find("<Data><![CDATA[]]></Data>"), std::string::npos);

  // Read back it is the same document.
  const auto again = Load(element);
  EXPECT_EQ(SerializeXml(again->HistoryDocument()), saved);
  const xmlNode* song = FirstChildElement(xmlDocGetRootElement(again->HistoryDocument()), "Song");
  EXPECT_EQ(NodeValue(FirstChildElement(NextSiblingElement(song, "Song"), "Artist")->children), "Bj\xF6rk \x80");
  EXPECT_FALSE(again->SetStatus(1));  // the state stored at the last save

  // Songs come and go without the file's layout piling up.
  for (int i = 0; i < 3; ++i) again->AddSong(&second);
  again->SetStatus(0);
  again->SaveHistory();
  const std::string resaved = folder_.Read(HistoryPath("Radio.xml"));
  const auto third = Load(element);
  EXPECT_EQ(SerializeXml(third->HistoryDocument()), resaved);
  EXPECT_FALSE(std::regex_search(resaved, std::regex("\n[ \t]*\n"))) << resaved;  // no blank lines
  EXPECT_EQ(Outline(third->HistoryDocument()), (std::vector<std::string>{"Playing 0", "Song Live", "Song Live"}));
}

TEST_F(Connection, AFailedSaveLeavesThePreviousFileIntact) {
  const auto connection = Load(HttpElement("Radio", "<extensions><extension name=\"other\">true</extension></extensions>"));
  const TSongInfo song = Song("C:\\a.mp3", "A");
  connection->AddSong(&song);
  connection->SaveHistory();
  const std::string saved = folder_.Read(HistoryPath("Radio.xml"));
  // The temporary file cannot be made: as if the disk were full or the folder locked.
  std::filesystem::create_directory(folder_.Path() / HistoryPath("Radio.xml.tmp"));
  connection->AddSong(&song);
  EXPECT_THROW(connection->SaveHistory(), TXmlError);
  EXPECT_EQ(folder_.Read(HistoryPath("Radio.xml")), saved);
}

TEST_F(Connection, UnreadableHistoryIsKeptAside) {
  struct Case {
    std::vector<std::string> taken;  // names already there
    std::string bytes;
    std::string keptAs;
    std::string problem;
  };
  const Case cases[] = {
      {{}, "<SVSongs><Song>", "Radio.xml.bad", "(line 1"},
      {{"Radio.xml.bad"}, "<SVSongs><Song>", "Radio.xml.bad.1", "(line 1"},
      {{"Radio.xml.bad", "Radio.xml.bad.1"}, "garbage", "Radio.xml.bad.2", "(line 1"},
      {{}, "<options><connection/></options>", "Radio.xml.bad", "(the root element is not SVSongs)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keptAs);
    std::filesystem::remove_all(folder_.Path() / HistoryPath(""));
    std::filesystem::create_directories(folder_.Path() / HistoryPath(""));
    for (const std::string& name : c.taken) folder_.Write(HistoryPath(name), "taken");
    folder_.Write(HistoryPath("Radio.xml"), c.bytes);
    log_.Clear();

    const auto connection = Load(HttpElement("Radio", ""));
    EXPECT_EQ(folder_.Read(HistoryPath(c.keptAs)), c.bytes);
    for (const std::string& name : c.taken) EXPECT_EQ(folder_.Read(HistoryPath(name)), "taken");
    TXmlDocument empty = ParseXml(folder_.Read(HistoryPath("Radio.xml")), "Radio.xml");
    EXPECT_EQ(Outline(empty.get()), std::vector<std::string>{});
    const std::vector<std::string> lines = log_.Lines();
    ASSERT_EQ(lines.size(), 2u);
    const std::string line = "INFO Radio: created song history file " + HistoryFile("Radio") +
                             "; the unreadable one is kept as " + ConnectionsFolder() + c.keptAs + " (";
    EXPECT_EQ(lines[1].rfind(line, 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find(c.problem), std::string::npos) << lines[1];
  }
}

TEST_F(Connection, HistoryNeverFetchesEntities) {
  folder_.Write("secret.txt", "SECRET");
  folder_.Write(HistoryPath("Radio.xml"),
                "<!DOCTYPE SVSongs [<!ENTITY e SYSTEM \"" + folder_.File("secret.txt") + "\">]>"
                "<SVSongs><Song Filename=\"x\"><Title>a&e;b</Title></Song></SVSongs>");
  const auto connection = Load(HttpElement("Radio", ""));
  EXPECT_EQ(SerializeXml(connection->HistoryDocument()).find("SECRET"), std::string::npos);
  const xmlNode* song = FirstChildElement(xmlDocGetRootElement(connection->HistoryDocument()), "Song");
  EXPECT_EQ(TextContent(FirstChildElement(song, "Title")), "ab");
}

TEST_F(Connection, MissingConnectionsFolderReachesTheCaller) {
  std::filesystem::remove_all(folder_.Path() / "Plugins");
  EXPECT_THROW(Load(HttpElement("Radio", "")), TXmlError);
}

}  // namespace
}  // namespace sonvira
