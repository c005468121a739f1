// sonvira-host as a user runs it: the plug-in in the simulated player, delivering to real servers
// on 127.0.0.1, and what the host prints about each delivery.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "posix/PeerProcess.h"
#include "support/OptionsDocument.h"
#include "support/TagBytes.h"
#include "support/TempFolder.h"

namespace sonvira {
namespace {

namespace fs = std::filesystem;
using test::TPeerProcess;
using TLines = std::vector<std::string>;

constexpr char kFtpPassword[] = "s3cret-pw";

class SonviraHost : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(Plugins());
    fs::copy(fs::path(SONVIRA_SOURCE_DIR) / "dist" / "Plugins" / "Sonvira", Plugins(), fs::copy_options::recursive);
    fs::create_directories(folder_.Path() / "out");
    fs::create_directories(folder_.Path() / "ftproot" / "taken");  // a folder where the page should go
    folder_.Write("Alpha.mp3", test::SilentMpegFrames(4) + test::Id3v1Tag({.Title = "Alpha"}));
    ftp_ = std::make_unique<TPeerProcess>(
        TLines{test::PeerPython(), test::PeerScript("ftp_server.py"), "--root", (folder_.Path() / "ftproot").string(),
               "--user", "sonvira", "--password", kFtpPassword, "--log", (folder_.Path() / "ftp.commands").string()},
        (folder_.Path() / "ftp.stderr").string());
  }

  fs::path Host() const { return folder_.Path() / "winamp"; }
  fs::path Plugins() const { return Host() / "Plugins" / "Sonvira"; }
  std::string Log() const { return folder_.Read("winamp/Plugins/Sonvira/sv_plug_in.log"); }

  static std::string Common() {
    return "<history>5</history><frequency>1</frequency><extensions><extension name=\"mp3\">true</extension>"
           "</extensions>";
  }
  // `name` empty: no name element.
  static std::string HttpConnection(const std::string& name, const std::string& url) {
    return "<connection><method>HTTP Post</method>" + Name(name) + "<url>" + url + "</url><extra></extra>" + Common() +
           "</connection>";
  }
  std::string FtpConnection(const std::string& name, const std::string& filename) const {
    return "<connection><method>FTP</method>" + Name(name) + "<host>127.0.0.1</host><port>" +
           std::to_string(ftp_->Port()) + "</port><passive>true</passive><username>sonvira</username><password>" +
           kFtpPassword + "</password><folder></folder><filename>" + filename + "</filename><file format=\"xml\"/>" +
           Common() + "</connection>";
  }
  std::string LocalConnection(const std::string& name) const {
    return "<connection><method>Local Save</method>" + Name(name) + "<path>" + test::WindowsName(folder_.Path() / "out") +
           "</path><filename>page.xml</filename><file format=\"xml\"/>" + Common() + "</connection>";
  }

  // Plays the song with these connections until the first pass and the final one are done; the
  // host's output, one line each.
  TLines Play(const std::string& connections) const {
    std::ofstream(Plugins() / "config" / "sonvira.xml", std::ios::binary) << test::OptionsDocument(connections, 1);
    const std::string command = std::string(SONVIRA_HOST_TOOL) + " --host '" + Host().string() + "' --play '" +
                                folder_.File("Alpha.mp3") + "' --script 'play;wait 2;quit' 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string output;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) output.append(buffer, n);
    TLines lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // The lines that start with `start`.
  static TLines Starting(const TLines& lines, const std::string& start) {
    TLines found;
    for (const std::string& line : lines)
      if (line.starts_with(start)) found.push_back(line);
    return found;
  }

  test::TTempFolder folder_;
  std::unique_ptr<TPeerProcess> ftp_;

 private:
  static std::string Name(const std::string& name) { return name.empty() ? "" : "<name>" + name + "</name>"; }
};

TEST_F(SonviraHost, ARefusedDeliveryIsShownAsFailedWithItsReason) {
  const auto refusing = std::make_unique<TPeerProcess>(
      TLines{test::PeerPython(), test::PeerScript("http_receiver.py"), "--record", folder_.Path().string(), "--status",
             "500"},
      (folder_.Path() / "http.stderr").string());
  const std::string refusingUrl = "http://127.0.0.1:" + std::to_string(refusing->Port()) + "/form";
  const std::string closed = "127.0.0.1:" + std::to_string(test::FreePort());
  const TLines output = Play(HttpConnection("Refusing", refusingUrl) +
                             HttpConnection("Closed", "http://me:pa55word@" + closed + "/form") +
                             FtpConnection("Upload", "taken") + LocalConnection("Page"));

  const std::string all = testing::PrintToString(output);
  // Once for the song, once more at quit.
  EXPECT_EQ(Starting(output, "failed to publish " + refusingUrl + " for \"Alpha\": HTTP 500 Internal Server Error").size(),
            2u) << all;
  const TLines closedLines = Starting(output, "failed to publish http://me:****@" + closed + "/form for \"Alpha\": ");
  ASSERT_EQ(closedLines.size(), 2u) << all;
  EXPECT_TRUE(closedLines[0].ends_with("(connection refused)")) << closedLines[0];
  EXPECT_EQ(Starting(output, "failed to publish ftp://127.0.0.1/taken for \"Alpha\": FTP 550 ").size(), 2u) << all;
  EXPECT_EQ(Starting(output, "published " + (folder_.Path() / "out" / "page.xml").string() + " for ").size(), 2u)
      << all;
  EXPECT_EQ(Starting(output, "published").size(), 2u) << all;
  EXPECT_EQ(all.find("pa55word"), std::string::npos) << all;
  EXPECT_EQ(Log().find("pa55word"), std::string::npos);
}

// A connection without a name is named after its element's texts: never after a password.
TEST_F(SonviraHost, NoPasswordShowsForNamelessConnections) {
  const auto receiver = std::make_unique<TPeerProcess>(
      TLines{test::PeerPython(), test::PeerScript("http_receiver.py"), "--record", folder_.Path().string()},
      (folder_.Path() / "http.stderr").string());
  const std::string at = "127.0.0.1:" + std::to_string(receiver->Port()) + "/form";
  const TLines output = Play(HttpConnection("", "http://me:pa55word@" + at) + FtpConnection("", "now.xml"));

  const std::string all = testing::PrintToString(output);
  EXPECT_EQ(Starting(output, "published http://me:****@" + at + " for \"Alpha\"").size(), 2u) << all;
  EXPECT_EQ(Starting(output, "published ftp://127.0.0.1/now.xml for \"Alpha\"").size(), 2u) << all;
  const std::string log = Log();
  EXPECT_NE(log.find("ConnectionHTTP Post"), std::string::npos) << "the default names are in use";
  EXPECT_NE(log.find("ConnectionFTP"), std::string::npos);
  TLines names;
  for (const auto& entry : fs::recursive_directory_iterator(folder_.Path())) names.push_back(entry.path().string());
  EXPECT_GE(names.size(), 2u);
  for (const std::string secret : {"pa55word", kFtpPassword}) {
    EXPECT_EQ(all.find(secret), std::string::npos) << all;
    EXPECT_EQ(log.find(secret), std::string::npos) << log;
    for (const std::string& name : names) EXPECT_EQ(name.find(secret), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace sonvira
