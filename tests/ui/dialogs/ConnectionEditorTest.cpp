// The connection editor without its window: layout per type, the checks on "Accept", the file
// type buttons and the connection elements it writes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "lib/xml/XmlValidation.h"
#include "support/MemoryControl.h"
#include "support/MessageRecorder.h"
#include "support/TempFolder.h"
#include "support/XmlFixture.h"
#include "ui/dialogs/ConnectionEditor.h"

namespace sonvira {
namespace {

using test::ParseElement;
using test::Root;
using test::XmlText;

// Builds the expected extensions element: one entry per file type control, in control order, named
// by the control name without its four-letter "ext_" prefix. Only the mp3 entry takes the given
// text and every other entry is "false", so Extensions("true") differs from Extensions() in that
// one entry only.
std::string Extensions(const std::string& mp3 = "false") {
  std::string list = "<extensions>";
  for (const TControlSpec& spec : TConnectionEditor::FileTypeControls())
    list +=
        "<extension name=\"" + spec.Name.substr(4) + "\">" + (spec.Name == "ext_mp3" ? mp3 : "false") + "</extension>";
  return list + "</extensions>";
}

// Each test gets in-memory controls placed in the editor's four group boxes, an editor built over
// them, and a shell that records every message box the editor shows.
class ConnectionEditorTest : public ::testing::Test {
 protected:
  // The controls are added to their boxes before the editor is constructed, so the editor finds
  // them already in place. The tests pass the templates folder as a Windows-style path ending in a
  // backslash.
  void Make(const std::string& templatesFolder = "") {
    controls.AddTo(connection, TConnectionEditor::ConnectionControls());
    controls.AddTo(update, TConnectionEditor::UpdateControls());
    controls.AddTo(fileOptions, TConnectionEditor::FileOptionControls());
    controls.AddTo(fileTypes, TConnectionEditor::FileTypeControls());
    editor = std::make_unique<TConnectionEditor>(TEditorBoxes{connection, update, fileOptions, fileTypes}, shell,
                                                 templatesFolder);
  }
  void SetUp() override { Make(); }
  test::TMemoryControl& operator[](const std::string& name) { return controls[name]; }

  // A fresh editor each time: controls keep what earlier steps typed.
  void Remake(const std::string& templatesFolder = "") {
    // The editor is released first, so it is gone before the boxes and controls it was built on
    // are replaced.
    editor.reset();
    controls = {};
    connection = {};
    update = {};
    fileOptions = {};
    fileTypes = {};
    Make(templatesFolder);
  }

  // Appends the editor's connection to a fresh Connections element and returns only the text of
  // that element's children, which is the new connection alone.
  std::string AppendNew() {
    const TXmlDocument document = ParseElement("<Connections/>");
    editor->AppendTo(Root(document));
    return XmlText(Root(document)->children);
  }

  test::TMemoryControls controls;
  TSVConfigGroupBox connection, update, fileOptions, fileTypes;
  test::TMessageRecorder shell;
  // Declared last, so it is destroyed before the boxes, the shell and the controls it refers to.
  std::unique_ptr<TConnectionEditor> editor;
};

// Flattens a layout to one line: the caption; each field as name@Top/LabelTop; each box as its
// letter with Top+Height, or its letter and "-" when hidden; then panel bottom, buttons top and
// window height. For example, "C92+130" is the connection box at 92 with height 130.
std::string Describe(const TEditorLayout& layout) {
  std::string text = layout.ConnectionCaption + "|";
  for (const TFieldPlace& field : layout.Fields)
    text += field.Name + "@" + std::to_string(field.Top) + "/" + std::to_string(field.LabelTop) + " ";
  const auto box = [](const char* letter, const TBoxPlace& place) {
    return place.Shown ? std::string(letter) + std::to_string(place.Top) + "+" + std::to_string(place.Height) + " "
                       : std::string(letter) + "- ";
  };
  text += "|" + box("C", layout.Connection) + box("U", layout.Update) + box("F", layout.FileOptions) +
          box("T", layout.FileTypes);
  return text + "|" + std::to_string(layout.PanelBottom) + " " + std::to_string(layout.ButtonsTop) + " " +
         std::to_string(layout.WindowHeight);
}

TEST_F(ConnectionEditorTest, EachTypeShowsItsFieldsInItsPlaces) {
  // Field rows are 24 apart (19, 43, 67, …), and each label sits 5 below its field. The buttons
  // sit 5 below the panel bottom, and the window height is the buttons top plus 65: 96+65=161,
  // 461+65=526. Type 0 has an empty caption and all boxes hidden. The passive check box reports a
  // label top of -1.
  const std::pair<int, std::string> cases[] = {
      {0, "||C- U- F- T- |91 96 161"},
      {1, "HTTP Post Connection|name@19/24 url@43/48 extra@67/72 |C92+130 U226+72 F- T301+150 |456 461 526"},
      {2,
       "FTP Connection|name@19/24 host@43/48 port@67/72 folder@91/96 filename@115/120 username@139/144 "
       "password@163/168 passive@192/-1 |C92+220 U315+72 F391+72 T466+150 |621 626 691"},
      {3, "Local save|name@19/24 path@43/48 filename@67/72 |C92+100 U195+72 F271+72 T346+150 |501 506 571"},
  };
  for (const auto& [type, layout] : cases) {
    // A new editor for each case, so visibility left over from the previous type cannot decide
    // what this case shows.
    Remake();
    editor->ChooseType(type);
    EXPECT_EQ(Describe(editor->Layout()), layout) << type;
    std::string visible;
    for (const TControlSpec& spec : TConnectionEditor::ConnectionControls())
      if (controls[spec.Name].Visible()) visible += spec.Name + " ";
    for (const char* name : {"file_html", "file_xml", "template"})
      if (controls[name].Visible()) visible += std::string(name) + " ";
    // The placed fields, and only they, are shown.
    std::string expected;
    // Builds the expected list from the layout's own fields, in control order. Every type except
    // 1, including type 0, also expects the two format radio buttons and the template list to be
    // visible.
    for (const TControlSpec& spec : TConnectionEditor::ConnectionControls())
      for (const TFieldPlace& field : editor->Layout().Fields)
        if (field.Name == spec.Name) expected += spec.Name + " ";
    if (type != 1) expected += "file_html file_xml template ";
    EXPECT_EQ(visible, expected) << type;
  }
  // Checked after the loop: choosing types leaves the title of a new connection as it was.
  EXPECT_EQ(editor->Title(), "NEW CONNECTION");
}

// HTTP Post proposes port 80. A port typed under FTP survives a switch to type 1, where the port
// is hidden. Choosing FTP again overwrites that port with 21.
TEST_F(ConnectionEditorTest, ChoosingFtpProposesPort21Again) {
  editor->ChooseType(1);
  EXPECT_EQ(controls["port"].Text(), "80");
  editor->ChooseType(2);
  controls["port"].SetText("2121");
  editor->ChooseType(1);
  EXPECT_EQ(controls["port"].Text(), "2121");  // hidden, kept
  editor->ChooseType(2);
  EXPECT_EQ(controls["port"].Text(), "21");
}

// Types 0 and -1 fail on the type before the name is looked at. An empty name fails with the focus
// on the name. A name of spaces only, and names with ':', '*' or non-ASCII letters, are accepted.
// A successful Accept shows no box and sets no focus.
TEST_F(ConnectionEditorTest, AcceptingChecksTypeThenNameThenItsCharacters) {
  struct TCase {
    int type;
    std::string name;
    std::string warning;  // empty: the editor closes
    TEditorFocus focus;
  };
  // The message quotes the same characters the loop below tries one at a time.
  const std::string illegal = "Warning|Connection name contains illegal characters (;,=,+,<,>,|,\",[,],\\,/,')";
  std::vector<TCase> cases = {
      {0, "named", "Warning|Specify connection type", TEditorFocus::TypeList},
      {-1, "named", "Warning|Specify connection type", TEditorFocus::TypeList},
      {1, "", "Warning|Specify connection name", TEditorFocus::Name},
      {2, "   ", "", TEditorFocus::None},
      {3, "a:b*c", "", TEditorFocus::None},
      {3, "Radio – ä", "", TEditorFocus::None},
  };
  // Each forbidden character goes in the middle of a name; for example, ';' gives "up;load".
  for (const char c : std::string(";=+<>|\"[]\\/'"))
    cases.push_back({2, std::string("up") + c + "load", illegal, TEditorFocus::Name});
  for (const TCase& test : cases) {
    // Cleared for each case, so each case sees only its own message box.
    shell.boxes.clear();
    editor->ChooseType(test.type);
    controls["name"].SetText(test.name);
    EXPECT_EQ(editor->Accept(), test.warning.empty()) << test.name;
    EXPECT_EQ(shell.boxes, test.warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{test.warning})
        << test.name;
    EXPECT_EQ(editor->Focus(), test.focus) << test.name;
  }
  // Only the flags of the last box are checked. Since the last case is an illegal-character
  // warning, these flags belong to a warning.
  EXPECT_EQ(shell.lastFlags, mb::Ok | mb::IconWarning);
}

// The expected strings follow the box's control order, which is not alphabetical. Of the 28
// extensions, audio-only checks 20 and video-only checks 7, so "other" is checked by neither.
TEST_F(ConnectionEditorTest, TheFileTypeButtonsCheckTheirGroups) {
  struct TCase {
    void (TConnectionEditor::*button)();
    std::string checked;  // the checked extensions, in box order
  };
  const TCase cases[] = {
      {&TConnectionEditor::CheckAll,
       "other flac pls nsv au s3m wmv m2v wav aif aac mp4 mp1 wma voc ogg avi asf amf mp2 "
       "cda mid mod mpeg mp3 xm rmi mpg "},
      {&TConnectionEditor::CheckNone, ""},
      {&TConnectionEditor::CheckAudioOnly,
       "flac pls au s3m wav aif aac mp4 mp1 wma voc ogg amf mp2 cda mid mod mp3 xm rmi "},
      {&TConnectionEditor::CheckVideoOnly, "nsv wmv m2v avi asf mpeg mpg "},
  };
  for (const TCase& test : cases) {
    // Everything is checked first, so CheckNone and the two single-group buttons must also clear
    // the boxes outside their group.
    editor->CheckAll();
    (editor.get()->*test.button)();
    std::string checked;
    for (const TControlSpec& spec : TConnectionEditor::FileTypeControls())
      if (controls[spec.Name].Checked()) checked += spec.Name.substr(4) + " ";
    EXPECT_EQ(checked, test.checked);
  }
}

TEST_F(ConnectionEditorTest, ANewConnectionHoldsTheElementsOfItsType) {
  // Starting with the type name in lower case still selects FTP, at index 2. Port 21 is proposed,
  // untouched fields become empty elements, the '&' in the name is escaped, and the HTML format
  // with an empty template is the default.
  editor->StartNew("ftp");
  EXPECT_EQ(editor->TypeIndex(), 2);
  controls["name"].SetText("up & away");
  EXPECT_TRUE(editor->Accept());
  EXPECT_EQ(AppendNew(),
            "<connection><method>FTP</method><name>up &amp; away</name><host/><port>21</port>"
            "<passive>false</passive><username/><password/><folder/><filename/>"
            "<file format=\"html\"><template/></file><history/><frequency/>" +
                Extensions() + "</connection>");

  Remake();
  editor->StartNew("HTTP Post");
  controls["name"].SetText("web");
  controls["url"].SetText("http://example.org/post");
  // Path is not one of the HTTP Post fields, so this typed text must not reach the element. HTTP
  // Post also writes no file element.
  controls["path"].SetText("typed before, hidden");
  controls["ext_mp3"].SetChecked(true);
  EXPECT_EQ(AppendNew(),
            "<connection><method>HTTP Post</method><name>web</name><url>http://example.org/post</url>"
            "<extra/><history/><frequency/>" +
                Extensions("true") + "</connection>");

  Remake();
  editor->StartNew("Local Save");
  controls["name"].SetText("page");
  controls["path"].SetText("C:\\www");
  controls["filename"].SetText("index.xml");
  // With the XML format selected, the file element holds the xsl field instead of a template.
  fileOptions.SelectRadio(controls["file_xml"]);
  controls["xsl"].SetText("sonvira.xsl");
  controls["history"].SetText("20");
  controls["frequency"].SetText("2");
  EXPECT_EQ(AppendNew(),
            "<connection><method>Local Save</method><name>page</name><path>C:\\www</path>"
            "<filename>index.xml</filename><file format=\"xml\"><xsl>sonvira.xsl</xsl></file>"
            "<history>20</history><frequency>2</frequency>" +
                Extensions() + "</connection>");
}

// Six new connections, one for each type in each format, are added to a complete document holding
// the Options elements. The document is then validated against the DTD in the source tree. Every
// problem message is collected, so a failure lists them all.
TEST_F(ConnectionEditorTest, NewConnectionsOfEveryTypeMatchTheShippedDtd) {
  const TXmlDtd dtd = ReadDtdFile(test::SourceFileName("dist/Plugins/Sonvira/dtd/sonvira.dtd"));
  const TXmlDocument document = ParseElement(
      "<Sonvira><Connections/><Options><errors/><icon/><dialog/><enabled/><updatetime/><amazon_id/>"
      "<proxy><address/><username/><password/><port/></proxy></Options></Sonvira>");
  xmlNode* connections = FirstChildElement(Root(document), "Connections");
  for (const char* type : {"HTTP Post", "FTP", "Local Save"}) {
    for (const bool xml : {false, true}) {
      // Remade for each connection, so every one starts from empty controls.
      Remake();
      editor->StartNew(type);
      if (xml) fileOptions.SelectRadio(controls["file_xml"]);
      editor->AppendTo(connections);
    }
  }
  std::vector<std::string> problems;
  EXPECT_TRUE(ValidateWithDtd(document.get(), dtd.get(), [&](const TXmlProblem& p) { problems.push_back(p.Message); }));
  EXPECT_EQ(problems, std::vector<std::string>{});
}

TEST_F(ConnectionEditorTest, EditingLoadsTheConnectionAndWritesItBackInTheSameOrder) {
  const std::string stored =
      "<connection><method>FTP</method><name>up</name><host>ftp.example.org</host><port>2121</port>"
      "<passive>true</passive><username>me</username><password>secret</password><folder>/www</folder>"
      "<filename>index.html</filename><file format=\"html\"><template>Other.html</template></file>"
      "<history>10</history><frequency>1</frequency>" +
      Extensions("true") + "</connection>";
  test::TTempFolder templates;
  templates.Write("default.html", "");
  templates.Write("Other.html", "");
  // Both template files exist, so the list holds Other.html and the stored template can be
  // selected.
  Remake(test::WindowsName(templates.Path()) + "\\");

  // The method's letter case does not matter; the element's order does not either.
  std::string loaded = stored;
  // Only the method text is lower-cased. StoreInto must write it back as "FTP", so that the
  // written text equals the stored text.
  loaded.replace(loaded.find("FTP"), 3, "ftp");
  const TXmlDocument document = ParseElement(loaded);
  editor->StartEdit(Root(document));
  EXPECT_EQ(editor->TypeIndex(), 2);
  EXPECT_EQ(editor->Title(), "EDIT CONNECTION");
  EXPECT_EQ(editor->LoadedName(), "up");
  EXPECT_EQ(controls["port"].Text(), "2121");
  EXPECT_TRUE(controls["passive"].Checked());
  // Reads the item at the selected index, which must be the stored template.
  EXPECT_EQ(controls["template"].Items()[static_cast<std::size_t>(controls["template"].ItemIndex())], "Other.html");
  EXPECT_TRUE(controls["ext_mp3"].Checked());

  // An unchanged name makes StoreInto return nothing. Rewriting the same element must reproduce
  // the stored text exactly.
  EXPECT_EQ(editor->StoreInto(Root(document)), std::nullopt);
  EXPECT_EQ(XmlText(Root(document)), stored);

  // A new name, even in letter case only, hands back the one loaded.
  for (const char* name : {"Up", "down"}) {
    controls["name"].SetText(name);
    // "Up" differs from "up" only in letter case, yet it is reported just like "down".
    EXPECT_EQ(editor->StoreInto(Root(document)), std::optional<std::string>("up")) << name;
  }
}

// The HTTP Post element has no file element. After the switch to FTP, storing must add the default
// HTML one with an empty template.
TEST_F(ConnectionEditorTest, AnHttpPostConnectionTurnedIntoFtpGetsAFormat) {
  const TXmlDocument document = ParseElement(
      "<connection><method>HTTP Post</method><name>web</name><url>u</url><extra/><history/><frequency/></connection>");
  editor->StartEdit(Root(document));
  editor->ChooseType(2);
  editor->StoreInto(Root(document));
  EXPECT_NE(XmlText(Root(document)).find("<file format=\"html\"><template/></file>"), std::string::npos)
      << XmlText(Root(document));
}

// An unknown method gives index -1 and a hidden connection box. Accept then refuses, just as it
// does when no type has been chosen.
TEST_F(ConnectionEditorTest, EditingAConnectionOfNoKnownTypeShowsNoType) {
  const TXmlDocument document = ParseElement("<connection><method>Gopher</method><name>old</name></connection>");
  editor->StartEdit(Root(document));
  EXPECT_EQ(editor->TypeIndex(), -1);
  EXPECT_FALSE(editor->Layout().Connection.Shown);
  EXPECT_FALSE(editor->Accept());
  EXPECT_EQ(shell.boxes, std::vector<std::string>{"Warning|Specify connection type"});
}

// ReadBoolean rejects "maybe", so the exception leaves StartEdit rather than the value being set
// to true or false.
TEST_F(ConnectionEditorTest, AStoredValueThatIsNoBooleanStopsTheEdit) {
  const TXmlDocument document =
      ParseElement("<connection><method>FTP</method><name>n</name><passive>maybe</passive></connection>");
  EXPECT_THROW(editor->StartEdit(Root(document)), TBooleanError);
}

TEST_F(ConnectionEditorTest, TheTemplateListHoldsTheFolderHtmlFiles) {
  test::TTempFolder templates;
  // Only .html files are listed, with the extension matched in any letter case, so notes.txt is
  // left out. The items are sorted because their order is not fixed, and nothing is selected at
  // first.
  for (const char* name : {"default.html", "index.HTML", "notes.txt"}) templates.Write(name, "");
  Remake(test::WindowsName(templates.Path()) + "\\");
  std::vector<std::string> items = controls["template"].Items();
  std::sort(items.begin(), items.end());
  EXPECT_EQ(items, (std::vector<std::string>{"default.html", "index.HTML"}));
  EXPECT_EQ(controls["template"].ItemIndex(), -1);

  // A folder that does not exist leaves the list empty and does not throw.
  Remake(test::WindowsName(templates.Path() / "missing") + "\\");
  EXPECT_TRUE(controls["template"].Items().empty());
}

TEST_F(ConnectionEditorTest, PasswordsAreTypedBlind) {
  // The password must be masked, and every other connection control must not be.
  for (const TControlSpec& spec : TConnectionEditor::ConnectionControls())
    EXPECT_EQ(spec.Masked, spec.Name == "password") << spec.Name;
}

// "Test" delivers for real with the values as typed and says in a box what became of it.
TEST_F(ConnectionEditorTest, TestDeliversAsTypedAndShowsWhatHappened) {
  // With no type chosen, Test delivers nothing and asks for a type instead.
  editor->Test(TConnectionParts{});
  EXPECT_EQ(shell.boxes, (std::vector<std::string>{"Test|Select connection type"}));

  test::TTempFolder folder;
  editor->StartNew("Local Save");
  controls["name"].SetText("disk");
  controls["path"].SetText(test::WindowsName(folder.Path()));
  controls["filename"].SetText("now.xml");
  fileOptions.SelectRadio(controls["file_xml"]);
  shell.boxes.clear();
  editor->Test(TConnectionParts{});
  EXPECT_EQ(shell.boxes,
            (std::vector<std::string>{"Test|Delivered to " + test::WindowsName(folder.Path() / "now.xml") + "."}));
  // Only the bits under 0xF0 are compared with the icon flag.
  EXPECT_EQ(shell.lastFlags & 0xF0, mb::IconInformation);
  // Reads the delivered file whole and looks for the test page's title.
  std::ifstream page(folder.Path() / "now.xml", std::ios::binary);
  EXPECT_NE(std::string(std::istreambuf_iterator<char>(page), {}).find("<Title>Sonvira test</Title>"),
            std::string::npos);

  // Points the path at a subfolder that does not exist, so the file cannot be created. rfind at
  // position 0 checks that the box text starts with the quoted part, and the rest of the text is
  // not compared.
  controls["path"].SetText(test::WindowsName(folder.Path() / "gone"));
  shell.boxes.clear();
  editor->Test(TConnectionParts{});
  ASSERT_EQ(shell.boxes.size(), 1u);
  EXPECT_EQ(shell.boxes[0].rfind("Test|The delivery to " + test::WindowsName(folder.Path() / "gone" / "now.xml") +
                                     " failed: Cannot create file",
                                 0),
            0u)
      << shell.boxes[0];
  EXPECT_EQ(shell.lastFlags & 0xF0, mb::IconError);
}

}  // namespace
}  // namespace sonvira
