// The configuration dialog without its window, over an options file in a player folder of its
// own: what it shows, what "Apply" writes, and when the history files change.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "lib/xml/XmlValidation.h"
#include "options/OptionsFile.h"
#include "support/OptionsFixture.h"
#include "support/MemoryControl.h"
#include "support/MessageRecorder.h"
#include "support/XmlFixture.h"
#include "ui/Browser.h"
#include "ui/UpdateCheck.h"
#include "ui/dialogs/ConfigDialog.h"
#include "ui/dialogs/OptionPages.h"

namespace sonvira {
namespace {

// The saved file is expected to begin with exactly this prolog and DOCTYPE.
constexpr const char* kDocType =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE Sonvira PUBLIC \"-//Sonvira//DTD Config 2.0//EN\" "
    "\"http://sonvira.example.org/sonvira/dtd/config.dtd\">\n";

// The Options element a default file holds, and the one a default file must still have after an
// Apply.
constexpr const char* kDefaultOptions =
    "<Options><errors>true</errors><icon>true</icon><dialog>true</dialog><enabled>true</enabled>"
    "<updatetime>5</updatetime><image>small</image><amazon_id/>"
    "<proxy><address/><username/><password/><port/></proxy></Options>";

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Name and password are pasted in without escaping. The extensions mark "other" false and "mp3"
// and "ogg" true.
std::string Ftp(const std::string& name, const std::string& password = "secret") {
  return "<connection><method>FTP</method><name>" + name +
         "</name><host>ftp.example.org</host><port>21</port><passive>false</passive><username>me</username>"
         "<password>" +
         password +
         "</password><folder>/www</folder><filename>index.html</filename>"
         "<file format=\"html\"><template>default.html</template></file><history>10</history><frequency/>"
         "<extensions><extension name=\"other\">false</extension><extension name=\"mp3\">true</extension>"
         "<extension name=\"ogg\">true</extension></extensions></connection>";
}

class ConfigDialogTest : public test::TOptionsFixture {
 public:  // the table of edits below calls these
  void SetUp() override {
    TOptionsFixture::SetUp();
    // HistoryPath("x")'s parent is the connections folder, where every history file lives.
    std::filesystem::create_directories(HistoryPath("x").parent_path());
  }

  void Open() {
    // Fresh controls are made for every Open, and "image_medium" is checked before the dialog
    // exists. The first test then expects it unchecked, showing the dialog loads its values over
    // the controls.
    controls = std::make_unique<test::TMemoryControls>();
    options = {};
    amazon = {};
    proxy = {};
    controls->AddTo(options, OptionsPageControls());
    controls->AddTo(amazon, AmazonPageControls());
    controls->AddTo(proxy, ProxyPageControls());
    (*controls)["image_medium"].SetChecked(true);
    // The old dialog is destroyed before the retry control it was given is replaced.
    dialog.reset();
    retry = std::make_unique<test::TMemoryControl>(RetryControlSpec());
    dialog = std::make_unique<TConfigDialog>(TConfigPages{options, amazon, proxy, retry.get()}, shell);
  }
  void WriteConnections(const std::string& connections) {
    WriteOptions(std::string(kDocType) + "<Sonvira><Connections>" + connections + "</Connections>" + kDefaultOptions +
                 "</Sonvira>");
  }
  std::filesystem::path HistoryPath(const std::string& name) const {
    return host_ / "Plugins" / "Sonvira" / "connections" / (name + ".xml");
  }
  // A history file holds its own name, so "z.xml:a" in Histories shows that a's file was moved to
  // "z".
  void WriteHistory(const std::string& name) const { std::ofstream(HistoryPath(name)) << name; }
  std::vector<std::string> Histories() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(HistoryPath("x").parent_path()))
      names.push_back(entry.path().filename().string() + ":" + ReadAll(entry.path()));
    std::sort(names.begin(), names.end());
    return names;
  }
  // The saved file's element as compact XML.
  std::string Saved(const std::string& element) const {
    // The file is parsed again on every call; an absent element gives an empty string.
    const TXmlDocument document = ReadXmlFile(WindowsName(OptionsPath()));
    const xmlNode* node = FirstChildElement(xmlDocGetRootElement(document.get()), element);
    return node ? test::XmlText(node) : "";
  }
  std::vector<std::string> ValidationProblems() const {
    const TXmlDocument document = ReadXmlFile(WindowsName(OptionsPath()));
    const TXmlDtd dtd = ReadDtdFile(test::SourceFileName("dist/Plugins/Sonvira/dtd/sonvira.dtd"));
    std::vector<std::string> problems;
    // The public id is checked in addition to the DTD's own rules.
    if (DocumentPublicId(document.get()) != kOptionsPublicId) problems.push_back("public id");
    ValidateWithDtd(document.get(), dtd.get(),
                    [&](const TXmlProblem& problem) { problems.push_back(problem.Message); });
    return problems;
  }

  // An editor over controls of its own; `type` into its fields, then "Accept".
  struct TEditorWindow {
    TEditorWindow(test::TMessageRecorder& shell) {
      controls.AddTo(connection, TConnectionEditor::ConnectionControls());
      controls.AddTo(update, TConnectionEditor::UpdateControls());
      controls.AddTo(fileOptions, TConnectionEditor::FileOptionControls());
      controls.AddTo(fileTypes, TConnectionEditor::FileTypeControls());
      editor = std::make_unique<TConnectionEditor>(TEditorBoxes{connection, update, fileOptions, fileTypes}, shell, "");
    }
    test::TMemoryControls controls;
    TSVConfigGroupBox connection, update, fileOptions, fileTypes;
    std::unique_ptr<TConnectionEditor> editor;
  };
  void New(const std::string& type, const std::string& name, bool accept = true) {
    TEditorWindow window(shell);
    // The callback stands in for the editor's window: it types the name and accepts only when
    // `accept` is set.
    dialog->NewConnection(type, *window.editor, [&](TConnectionEditor& editor) {
      window.controls["name"].SetText(name);
      return accept && editor.Accept();
    });
  }
  void Rename(int row, const std::string& name, bool accept = true) {
    TEditorWindow window(shell);
    // A row is selected first because editing and removing act on the selection.
    dialog->Select(row);
    dialog->EditConnection(*window.editor, [&](TConnectionEditor& editor) {
      window.controls["name"].SetText(name);
      return accept && editor.Accept();
    });
  }
  void Remove(int row, int answer = id::Yes) {
    // The answer given to the removal confirmation box.
    shell.answer = answer;
    dialog->Select(row);
    dialog->RemoveConnection();
  }

  std::unique_ptr<test::TMemoryControls> controls;
  std::unique_ptr<test::TMemoryControl> retry;
  TSVConfigGroupBox options, amazon, proxy;
  test::TMessageRecorder shell;
  std::unique_ptr<TConfigDialog> dialog;
};

TEST_F(ConfigDialogTest, WithoutAFileItWritesTheDefaultAndShowsIt) {
  Open();
  EXPECT_TRUE(std::filesystem::exists(OptionsPath()));
  EXPECT_TRUE((*controls)["enabled"].Checked());
  EXPECT_TRUE((*controls)["image_small"].Checked());
  EXPECT_FALSE((*controls)["image_medium"].Checked());
  EXPECT_EQ((*controls)["updatetime"].Text(), "5");
  EXPECT_TRUE(dialog->Rows().empty());
  EXPECT_EQ(TConfigDialog::VersionText(), "Version: 2.1.2");
}

TEST_F(ConfigDialogTest, ListsEveryConnectionWithItsTypesIcon) {
  WriteConnections(Ftp("up") + "<connection><method>Local Save</method><name></name></connection>" +
                   "<connection><method>Gopher</method><name>odd</name></connection>" +
                   "<connection><method>HTTP Post</method><name>web</name></connection>");
  Open();
  std::string rows;
  for (const TConnectionRow& row : dialog->Rows())
    rows += row.Method + "/" + row.Name + "/" + std::to_string(row.Icon) + " ";
  // Icons by method: HTTP Post 0, FTP 1, Local Save 2, and -1 for the unknown "Gopher". Rows keep
  // the file's order, including an empty name.
  EXPECT_EQ(rows, "FTP/up/1 Local Save//2 Gopher/odd/-1 HTTP Post/web/0 ");
  EXPECT_FALSE(dialog->CanEditOrRemove());
  dialog->Select(3);
  EXPECT_TRUE(dialog->CanEditOrRemove());
  New("", "x", false);  // every refill clears the selection
  EXPECT_FALSE(dialog->CanEditOrRemove());
  EXPECT_EQ(TConfigDialog::PopupEntries(),
            (std::vector<std::string>{"Remove", "Edit", "New HTTP Post", "New FTP", "New Local Save"}));
}

TEST_F(ConfigDialogTest, ARowsTipListsItsSettingsWithThePasswordHidden) {
  WriteConnections(Ftp("up") + Ftp("blank", "") +
                   "<connection><method>Local Save</method><name>one</name><extensions>"
                   "<extension name=\"mp3\">true</extension></extensions></connection>");
  Open();
  // The password is masked, and the type block lists only extensions set to true.
  EXPECT_EQ(dialog->RowTip(0),
            "Method: FTP\r\nName: up\r\nHost: ftp.example.org\r\nPort: 21\r\nPassive: false\r\nUsername: me\r\n"
            "Password: ********\r\nFolder: /www\r\nFilename: index.html\r\nHistory: 10\r\n"
            "File types:\r\nmp3, ogg");
  EXPECT_EQ(dialog->RowTip(1).find("Password"), std::string::npos);     // empty: not listed
  EXPECT_EQ(dialog->RowTip(2), "Method: Local Save\r\nName: one\r\n");  // a single type: no block
}

TEST_F(ConfigDialogTest, ApplyWritesTheOptionsAgainAfterTheConnections) {
  // Non-canonical values: "0" is saved as false, and "TRUE" and "1" as true. "abc" stays as the
  // update time. The unknown element and the invalid image "huge" are not written.
  WriteOptions(std::string(kDocType) +
               "<Sonvira><Options><errors>0</errors><icon>TRUE</icon><dialog>1</dialog><enabled>true</enabled>"
               "<updatetime>abc</updatetime><image>huge</image><amazon_id>key</amazon_id><unknown>x</unknown>"
               "<proxy><address>proxy.lan</address><username>u</username><password>p w</password><port/></proxy>"
               "</Options>\n<Connections>" +
               Ftp("up") + "</Connections></Sonvira>");
  Open();
  ASSERT_TRUE(dialog->Apply());
  EXPECT_EQ(
      Saved("Options"),
      "<Options><errors>false</errors><icon>true</icon><dialog>true</dialog><enabled>true</enabled>"
      "<updatetime>abc</updatetime><amazon_id>key</amazon_id>"
      "<proxy><address>proxy.lan</address><username>u</username><password>p w</password><port/></proxy></Options>");
  const TXmlDocument document = ReadXmlFile(WindowsName(OptionsPath()));
  const xmlNode* root = xmlDocGetRootElement(document.get());
  // Apply writes Options as the root's last element, after Connections.
  EXPECT_EQ(NextSiblingElement(FirstChildElement(root, "Options")), nullptr);  // last
  EXPECT_EQ(Saved("Connections"), "<Connections>" + Ftp("up") + "</Connections>");
}

// The check box stands for the seconds before the first retry: off writes no element (as files
// from before retries), on keeps the file's own wait or proposes 30.
TEST_F(ConfigDialogTest, RetryFailedDeliveriesWritesTheWaitAfterTheProxy) {
  const auto retryOf = [&] {
    const std::string saved = Saved("Options");
    // 8 is the length of "</proxy>"; the remainder is whatever the Options element holds after the
    // proxy.
    std::string after = saved.substr(saved.find("</proxy>") + 8);
    std::erase_if(after, [](char c) { return c == ' ' || c == '\n'; });  // the file's layout
    return after.substr(0, after.size() - std::string("</Options>").size());
  };
  WriteConnections("");
  Open();
  EXPECT_FALSE(retry->Checked());
  ASSERT_TRUE(dialog->Apply());
  EXPECT_EQ(retryOf(), "");
  retry->SetChecked(true);
  ASSERT_TRUE(dialog->Apply());
  EXPECT_EQ(retryOf(), "<retry>30</retry>");
  EXPECT_TRUE(ValidationProblems().empty());

  WriteOptions(std::string(kDocType) + "<Sonvira><Connections/>" +
               std::string(kDefaultOptions).replace(std::string(kDefaultOptions).find("</Options>"), 10,
                                                    "<retry>45</retry></Options>") +
               "</Sonvira>");
  Open();
  EXPECT_TRUE(retry->Checked());
  ASSERT_TRUE(dialog->Apply());
  EXPECT_EQ(retryOf(), "<retry>45</retry>");
  retry->SetChecked(false);
  ASSERT_TRUE(dialog->Apply());
  EXPECT_EQ(retryOf(), "");
}

TEST_F(ConfigDialogTest, AFileWrittenByThePlugInComesBackTheSameAndValid) {
  // The default file and the options loaded from it are compared with the state after three new
  // connections and an Apply.
  CreateDefaultOptions();
  TWatcherOptions before;
  LoadOptions(before);
  Open();
  New("FTP", "up");
  New("HTTP Post", "web");
  New("Local Save", "page");
  ASSERT_TRUE(dialog->Apply());
  EXPECT_EQ(Saved("Options"), kDefaultOptions);
  EXPECT_EQ(ValidationProblems(), std::vector<std::string>{});
  TWatcherOptions after;
  LoadOptions(after);
  EXPECT_EQ(after, before);
  EXPECT_EQ(ReadOptions().rfind(kDocType, 0), 0u);
}

TEST_F(ConfigDialogTest, NoImageSizeChosenWritesNoImage) {
  CreateDefaultOptions();
  Open();
  (*controls)["image_small"].SetChecked(false);
  ASSERT_TRUE(dialog->Apply());
  EXPECT_EQ(Saved("Options").find("<image>"), std::string::npos);
  EXPECT_EQ(ValidationProblems(), std::vector<std::string>{});
}

TEST_F(ConfigDialogTest, HistoryFilesChangeOnlyWhenApplySavesTheConnections) {
  struct TCase {
    std::string what;
    std::function<void(ConfigDialogTest&)> edit;
    bool apply;
    std::string connections;  // the names saved, in order
    std::vector<std::string> histories;
  };
  // The fourth connection's history is "Connection.xml"; no case changes it, including removing
  // that connection.
  const std::vector<std::string> untouched = {"Connection.xml:Connection", "a.xml:a", "b.xml:b", "c.xml:c"};
  // The fourth connection has no name: the names end in a blank.
  const TCase cases[] = {
      {"remove, cancel", [](ConfigDialogTest& t) { t.Remove(0); }, false, "a b c ", untouched},
      {"remove, apply",
       [](ConfigDialogTest& t) { t.Remove(0); },
       true,
       "b c ",
       {"Connection.xml:Connection", "b.xml:b", "c.xml:c"}},
      {"remove answered no", [](ConfigDialogTest& t) { t.Remove(0, id::No); }, true, "a b c ", untouched},
      {"rename, cancel", [](ConfigDialogTest& t) { t.Rename(0, "z"); }, false, "a b c ", untouched},
      {"rename, apply",
       [](ConfigDialogTest& t) { t.Rename(0, "z"); },
       true,
       "z b c ",
       {"Connection.xml:Connection", "b.xml:b", "c.xml:c", "z.xml:a"}},
      {"rename declined", [](ConfigDialogTest& t) { t.Rename(0, "z", false); }, true, "a b c ", untouched},
      {"rename onto an existing file", [](ConfigDialogTest& t) { t.Rename(0, "b"); }, true, "b b c ", untouched},
      // In the user's order: the file moved to "d" is the one removed under that name.
      {"rename then remove",
       [](ConfigDialogTest& t) {
         t.Rename(0, "d");
         t.Remove(0);
       },
       true,
       "b c ",
       {"Connection.xml:Connection", "b.xml:b", "c.xml:c"}},
      {"remove then rename another to its name",
       [](ConfigDialogTest& t) {
         t.Remove(0);
         t.Rename(1, "a");
       },
       true,
       "b a ",
       {"Connection.xml:Connection", "a.xml:c", "b.xml:b"}},
      {"remove a connection without a name",
       [](ConfigDialogTest& t) { t.Remove(3); },
       true,
       "a b c",
       {"Connection.xml:Connection", "a.xml:a", "b.xml:b", "c.xml:c"}},
      {"rename without a history",
       [](ConfigDialogTest& t) {
         t.Rename(2, "e");
         // The history is deleted after the rename but before Apply, so no "e.xml" appears.
         std::filesystem::remove(t.HistoryPath("c"));
       },
       true,
       "a b e ",
       {"Connection.xml:Connection", "a.xml:a", "b.xml:b"}},
  };
  for (const TCase& test : cases) {
    // Each case starts from the same file and the same four histories.
    WriteConnections(Ftp("a") + Ftp("b") + Ftp("c") + "<connection><method>FTP</method><name/></connection>");
    for (const char* name : {"a", "b", "c", "Connection"}) WriteHistory(name);
    const std::string before = ReadOptions();
    Open();
    test.edit(*this);
    if (test.apply) {
      EXPECT_TRUE(dialog->Apply()) << test.what;
    }
    // The dialog is destroyed before the file is read, so an unapplied edit has had every chance
    // to leave a trace.
    dialog.reset();
    if (!test.apply) {
      EXPECT_EQ(ReadOptions(), before) << test.what;
    }
    std::string names;
    const TXmlDocument document = ReadXmlFile(WindowsName(OptionsPath()));
    // Names are joined by blanks, so a saved empty name leaves a trailing blank.
    for (const xmlNode* c = FirstChildElement(FirstChildElement(xmlDocGetRootElement(document.get()), "Connections"));
         c; c = NextSiblingElement(c))
      names += (names.empty() ? "" : " ") + TextContent(FirstChildElement(c, "name"));
    EXPECT_EQ(names, test.connections) << test.what;
    EXPECT_EQ(Histories(), test.histories) << test.what;
    // The history folder is emptied so the next case starts from its own files only.
    for (const auto& entry : std::filesystem::directory_iterator(HistoryPath("x").parent_path()))
      std::filesystem::remove(entry.path());
  }
  // The first box comes from the first case's Remove(0).
  EXPECT_EQ(shell.boxes.front(), "Confirm|Do you really want to remove connection a?");
}

TEST_F(ConfigDialogTest, AFailedSaveKeepsTheOldFileAndTheHistories) {
  WriteConnections(Ftp("a"));
  WriteHistory("a");
  Open();
  Remove(0);
  // With the folder gone, Apply cannot write the options file.
  std::filesystem::remove_all(OptionsPath().parent_path());  // nowhere to write
  EXPECT_FALSE(dialog->Apply());
  // The first box is the removal confirmation; the second is the write error.
  ASSERT_EQ(shell.boxes.size(), 2u);
  EXPECT_EQ(shell.boxes[1].rfind("Error|Cannot create file \"" + WindowsName(OptionsPath().parent_path()), 0), 0u)
      << shell.boxes[1];
  // The removal was never saved, so a's history stays.
  EXPECT_EQ(Histories(), std::vector<std::string>{"a.xml:a"});
}

TEST_F(ConfigDialogTest, AnUnreadableFileIsReportedAndKept) {
  WriteOptions("<Sonvira><Connections>");
  // The failure surfaces as a TXmlError from the dialog's construction, and the file is left byte
  // for byte as it was.
  EXPECT_THROW(Open(), TXmlError);
  EXPECT_EQ(ReadOptions(), "<Sonvira><Connections>");
}

TEST_F(ConfigDialogTest, AnOptionThatIsNoBooleanIsShownAndTheOtherPagesLoad) {
  WriteOptions(std::string(kDocType) +
               "<Sonvira><Connections/><Options><errors>perhaps</errors><image>large</image>"
               "<proxy><address>p</address></proxy></Options></Sonvira>");
  Open();
  // One invalid boolean gives one error box, while the image and proxy values are still loaded.
  EXPECT_EQ(shell.boxes, std::vector<std::string>{"Error|'perhaps' is not a valid boolean value"});
  EXPECT_TRUE((*controls)["image_large"].Checked());
  EXPECT_EQ((*controls)["proxy_address"].Text(), "p");
}

TEST_F(ConfigDialogTest, ADocumentOfAnotherRootGetsASonviraRoot) {
  WriteOptions("<Other><Connections>" + Ftp("a") + "</Connections></Other>");
  Open();
  // Connections under another root are not listed. After Apply, the file has a "Sonvira" root
  // holding the new connection.
  EXPECT_TRUE(dialog->Rows().empty());
  New("Local Save", "page");
  ASSERT_TRUE(dialog->Apply());
  EXPECT_EQ(dialog->Rows().size(), 1u);
  const TXmlDocument document = ReadXmlFile(WindowsName(OptionsPath()));
  EXPECT_TRUE(HasName(xmlDocGetRootElement(document.get()), "Sonvira"));
}

TEST_F(ConfigDialogTest, TheLinksOpenTheWebPageAndANewMail) {
  CreateDefaultOptions();
  Open();
  std::string started;
  const TBrowserLauncher launcher{
      [] { return std::string("browse.exe %1"); },
      [&](const std::string& program, const std::string& parameters) { started = program + " " + parameters; }};
  SetBrowserLauncher(&launcher);
  dialog->OpenWebPage();
  SetBrowserLauncher(nullptr);
  EXPECT_EQ(started, std::string("browse.exe ") + kHomePageAddress);
  // Feedback goes through the shell as a mailto address, not through the launcher.
  dialog->WriteFeedback();
  EXPECT_EQ(shell.opened, std::vector<std::string>{std::string("mailto:") + TConfigDialog::kFeedbackAddress});
}

}  // namespace
}  // namespace sonvira
