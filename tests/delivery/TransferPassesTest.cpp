// The walks over the connections: which connection delivers what, what the song window is told,
// and what a failing connection ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "delivery/TransferPasses.h"
#include "lib/xml/Xml.h"
#include "platform/HostPaths.h"
#include "support/LogRecorder.h"
#include "support/TempFolder.h"

namespace sonvira {
namespace {

// Its output is the play state of its last Build.
class TStateCreator : public TInfoCreator {
 public:
  // Builds its output from the text of the root's Playing child, so each delivery line shows the
  // play state the pass handed to the builder: "state 1" while playing, "state 0" after a stop.
  void Build() override { output_ = "state " + TextContent(FirstChildElement(xmlDocGetRootElement(document_), "Playing")); }
};

// Records "<connection>: <text>"; a connection named "Broken" fails.
class TRecordingTransferrer : public TTransferrer {
 public:
  TRecordingTransferrer(std::vector<std::string>& delivered) : delivered_(delivered) {}
  TDeliveryResult TransferContent(const std::string& text) override {
    // Reads the connection's name from its settings root, so one transferrer class can tell the
    // connections apart and record which one delivered.
    const std::string name = TextContent(FirstChildElement(xmlDocGetRootElement(Settings()), "name"));
    // Throwing here lets the tests check that a pass catches the failure, logs "ERROR Broken: no
    // such folder" and goes on with the next connection.
    if (name == "Broken") throw std::runtime_error("no such folder");
    delivered_.push_back(name + ": " + text);
    return {};
  }

 private:
  // Every transferrer appends to the fixture's single list, so the tests can check the order of
  // deliveries across connections.
  std::vector<std::string>& delivered_;
};

// Records each view call as a string, so a test can compare the whole sequence of one pass at
// once.
class TRecordingView : public TPassView {
 public:
  void StartProgress(int maximum) override { calls.push_back("progress 0/" + std::to_string(maximum)); }
  void SetProgress(int position) override { calls.push_back("progress " + std::to_string(position)); }
  void ShowConnection(const std::string& name) override { calls.push_back("label " + name); }
  void ShowSong(const TSongInfo& song, std::int32_t playState) override {
    calls.push_back("song " + song.Title + " " + std::to_string(playState));
  }
  void PassEnded() override { calls.push_back("ended"); }
  // Counts exact matches, for example how many passes reported "ended".
  int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
  std::vector<std::string> calls;
};

class TransferPasses : public ::testing::Test {
 protected:
  // Creates the plugin's connections folder in the temporary folder and points the host executable
  // path at a winamp.exe next to it, so connection files resolve inside the temporary folder.
  void SetUp() override {
    std::filesystem::create_directories(folder_.Path() / "Plugins/Sonvira/connections");
    OverrideHostExecutablePath(test::WindowsName(folder_.Path() / "winamp.exe"));
  }
  // Clears the override so later tests don't inherit this test's path.
  void TearDown() override { OverrideHostExecutablePath(""); }

  // A Local Save connection for .mp3 files that delivers every `frequency` songs.
  TConnection* Add(const std::string& name, int frequency = 1) {
    // Only mp3 is enabled, so a .wma song is refused; frequency sets how many counted songs make a
    // delivery due.
    const TXmlDocument element = ParseXml(
        "<connection><method>Local Save</method><name>" + name + "</name><path>x</path><filename>y</filename>"
        "<file format=\"xml\"/><history>5</history><frequency>" + std::to_string(frequency) +
        "</frequency><extensions><extension name=\"mp3\">true</extension></extensions></connection>", "c.xml");
    TConnectionParts parts;
    // Every builder kind gets the same state creator, whatever file format the configuration
    // names.
    parts.MakeInfoCreator = [](TCreatorKind, const std::string&) { return std::make_unique<TStateCreator>(); };
    parts.MakeTransferrer = [this](TTransferrerKind) { return std::make_unique<TRecordingTransferrer>(delivered_); };
    // owned_ keeps the connections alive while list_ holds plain pointers in the order they were
    // added, which is the order every pass walks.
    owned_.push_back(std::make_unique<TConnection>(parts));
    owned_.back()->LoadConfig(xmlDocGetRootElement(element.get()));
    list_.push_back(owned_.back().get());
    return owned_.back().get();
  }
  static TSongInfo Song(const std::string& fileName, const std::string& title) {
    TSongInfo song;
    song.FileName = fileName;
    song.Title = title;
    return song;
  }

  test::TTempFolder folder_;
  test::TLogRecorder log_;
  std::vector<std::unique_ptr<TConnection>> owned_;
  TConnectionList list_;
  std::vector<std::string> delivered_;
  TRecordingView view_;
};

TEST_F(TransferPasses, SongsStatesAndDueDeliveries) {
  TConnection* every = Add("Every");
  TConnection* third = Add("Third", 3);
  // Both deliver, even Third with frequency 3, because the play state changed; the view sees
  // label, song and progress for each connection, then one "ended".
  TransferAll(list_, Song("C:\\a.mp3", "A"), true, 1, view_);
  EXPECT_EQ(view_.calls, (std::vector<std::string>{"progress 0/2", "label Every", "song A 1", "progress 1", "label Third",
                                                   "song A 1", "progress 2", "ended"}));
  EXPECT_EQ(delivered_, (std::vector<std::string>{"Every: state 1", "Third: state 1"})) << "the state changed";
  delivered_.clear();

  // For b.mp3, Every reaches its frequency of 1 and delivers, which resets its counter to 0, while
  // Third counts to 1 of 3; c.wma is then refused and adds to neither counter.
  TransferAll(list_, Song("C:\\b.mp3", "B"), true, 1, view_);
  TransferAll(list_, Song("C:\\c.wma", "C"), true, 1, view_);  // refused: not counted, history still saved
  EXPECT_EQ(delivered_, (std::vector<std::string>{"Every: state 1"}));
  EXPECT_EQ(third->SongCounter(), 1);
  EXPECT_EQ(every->SongCounter(), 0);
  delivered_.clear();

  TransferAll(list_, Song("C:\\b.mp3", "B"), false, 0, view_);  // a stop adds nothing, delivers once
  TransferAll(list_, Song("C:\\b.mp3", "B"), false, 0, view_);
  EXPECT_EQ(delivered_, (std::vector<std::string>{"Every: state 0", "Third: state 0"}));
  // Five deliveries were logged: two on the first pass, one for b.mp3 and two for the first stop.
  EXPECT_EQ(log_.Starting("DEBUG Transferred").size(), 5u);
}

TEST_F(TransferPasses, WithoutConnectionsThePassStillEnds) {
  // With an empty list, neither kind of pass starts progress, but each still reports "ended".
  TransferAll(list_, Song("C:\\a.mp3", "A"), true, 1, view_);
  ManualUpdate(list_, kUpdateAll, view_);
  EXPECT_EQ(view_.calls, (std::vector<std::string>{"ended", "ended"}));
}

TEST_F(TransferPasses, ManualUpdatesByName) {
  Add("One");
  Add("Two");
  Add("Two");
  TransferAll(list_, Song("C:\\a.mp3", "A"), true, 1, view_);
  delivered_.clear(), view_.calls.clear();

  ManualUpdate(list_, "Two", view_);
  EXPECT_EQ(delivered_, (std::vector<std::string>{"Two: state 1"})) << "only the first of that name";
  // The progress maximum is 1 for a single name, while the position reported is 2, the place of
  // the first "Two" in the list.
  EXPECT_EQ(view_.calls, (std::vector<std::string>{"progress 0/1", "label Two", "progress 2", "ended"}));
  delivered_.clear(), view_.calls.clear();

  ManualUpdate(list_, "two", view_);
  EXPECT_TRUE(delivered_.empty()) << "names compare exactly";
  // An unmatched name still starts and ends the pass, but shows no label.
  EXPECT_EQ(view_.calls, (std::vector<std::string>{"progress 0/1", "ended"}));

  ManualUpdate(list_, kUpdateAll, view_);
  EXPECT_EQ(delivered_, (std::vector<std::string>{"One: state 1", "Two: state 1", "Two: state 1"}));
  EXPECT_EQ(log_.Starting("DEBUG Manual update:").size(), 4u);
}

TEST_F(TransferPasses, AFailureEndsOnlyItsConnectionsPart) {
  Add("Broken");
  Add("Last");
  TransferAll(list_, Song("C:\\a.mp3", "A"), true, 1, view_);
  EXPECT_EQ(delivered_, (std::vector<std::string>{"Last: state 1"}));
  // The failing connection still gets its label, song and progress step, so the view's sequence is
  // the same as for a working one.
  EXPECT_EQ(view_.calls, (std::vector<std::string>{"progress 0/2", "label Broken", "song A 1", "progress 1", "label Last",
                                                   "song A 1", "progress 2", "ended"}));
  EXPECT_EQ(log_.Starting("ERROR").size(), 1u);
  EXPECT_EQ(log_.Starting("ERROR Broken: no such folder").size(), 1u);
  delivered_.clear(), view_.calls.clear();

  ManualUpdate(list_, kUpdateAll, view_);
  EXPECT_EQ(delivered_, (std::vector<std::string>{"Last: state 1"}));
  // A manual update shows no song, only the labels and progress.
  EXPECT_EQ(view_.calls, (std::vector<std::string>{"progress 0/2", "label Broken", "progress 1", "label Last",
                                                   "progress 2", "ended"}));
  delivered_.clear();

  FinishAll(list_);  // everyone delivers once more, stopped, whatever its counter says
  EXPECT_EQ(delivered_, (std::vector<std::string>{"Last: state 0"}));
  // Broken fails once more in each of the manual and final passes, three errors in all.
  EXPECT_EQ(log_.Starting("ERROR Broken: no such folder").size(), 3u);
  EXPECT_EQ(log_.Starting("DEBUG Destroying... Transfer all...").size(), 1u);
}

// The real builders and transferrers: a page whose template is missing and a Local Save whose
// folder is gone, listed before a working one, through every kind of pass.
TEST_F(TransferPasses, ABrokenConnectionDoesNotSilenceTheOthers) {
  const std::filesystem::path out = folder_.Path() / "out";
  std::filesystem::create_directories(out);
  const auto add = [&](const std::string& name, const std::filesystem::path& path, const std::string& file) {
    const TXmlDocument element = ParseXml("<connection><method>Local Save</method><name>" + name + "</name><path>" +
                                              test::WindowsName(path) + "</path><filename>" + name + "</filename>" + file +
                                              "<history>5</history><frequency>1</frequency><extensions>"
                                              "<extension name=\"mp3\">true</extension></extensions></connection>",
                                          "c.xml");
    // The default constructor uses the real builders and transferrers rather than the recording
    // ones.
    owned_.push_back(std::make_unique<TConnection>());
    owned_.back()->LoadConfig(xmlDocGetRootElement(element.get()));
    list_.push_back(owned_.back().get());
  };
  add("No template", out, "<file format=\"html\"><template>gone.html</template></file>");
  add("No folder", out / "gone", "<file format=\"xml\"/>");
  add("Works", out, "<file format=\"xml\"/>");
  const auto songsIn = [](const TConnection* connection) {
    // Each connection keeps its own history file; songsIn lists its titles in file order.
    const TXmlDocument history = ReadXmlFile(connection->HistoryFileName());
    std::vector<std::string> titles;
    for (const xmlNode* song = FirstChildElement(xmlDocGetRootElement(history.get()), "Song"); song;
         song = NextSiblingElement(song, "Song"))
      titles.push_back(TextContent(FirstChildElement(song, "Title")));
    return titles;
  };

  for (const std::string title : {"A", "B", "C"}) {
    TransferAll(list_, Song("C:\\" + title + ".mp3", title), true, 1, view_);
    EXPECT_NE(folder_.Read("out/Works").find("<Title>" + title + "</Title>"), std::string::npos) << title;
  }
  for (const TConnection* connection : list_)
    EXPECT_EQ(songsIn(connection), (std::vector<std::string>{"C", "B", "A"})) << connection->Name();
  EXPECT_EQ(view_.Count("ended"), 3);

  ManualUpdate(list_, kUpdateAll, view_);
  FinishAll(list_);
  // The final pass writes a stopped state into the working connection's file.
  EXPECT_NE(folder_.Read("out/Works").find("<Playing>0</Playing>"), std::string::npos);
  EXPECT_EQ(view_.Count("ended"), 4);

  const auto errors = log_.Starting("ERROR");
  ASSERT_FALSE(errors.empty());
  // Every error must come from one of the two broken connections; the working one never logs an
  // error.
  for (const std::string& error : errors) {
    const bool template_ = error.starts_with("ERROR No template: Cannot open file") &&
                           error.find("gone.html") != std::string::npos;
    const bool folder = error.starts_with("ERROR No folder: ") && error.find("gone") != std::string::npos;
    EXPECT_TRUE(template_ || folder) << error;
  }
  // The manual update does not rebuild the page, so the missing template is reported only four
  // times.
  EXPECT_EQ(log_.Starting("ERROR No template").size(), 4u) << "three passes and the final one rebuild the page";
  EXPECT_EQ(log_.Starting("ERROR No folder").size(), 5u) << "every delivery: three passes, the manual and the final";
}

}  // namespace
}  // namespace sonvira
