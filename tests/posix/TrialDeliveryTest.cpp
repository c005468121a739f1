// The connection editor's trial delivery against real servers: what it reports is what
// happened, it delivers the saved history (a sample song without one) and writes no history.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "delivery/Connection.h"
#include "delivery/TrialDelivery.h"
#include "lib/xml/Xml.h"
#include "support/OptionsFixture.h"
#include "posix/PeerProcess.h"

namespace sonvira {
namespace {

namespace fs = std::filesystem;
using test::TPeerProcess;

constexpr char kFtpPassword[] = "tr1al-pw";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class TrialDelivery : public test::TOptionsFixture {
 protected:
  void SetUp() override {
    TOptionsFixture::SetUp();
    fs::create_directories(Connections());
    fs::create_directories(folder_.Path() / "ftproot");
  }
  fs::path Connections() const { return host_ / "Plugins" / "Sonvira" / "connections"; }
  TTrialOutcome Try(const std::string& element) {
    const TXmlDocument document = ParseXml(element, "connection");
    return TryDelivery(xmlDocGetRootElement(document.get()), TConnectionParts{});
  }
  static std::string Tail() {
    return "<history>5</history><frequency>1</frequency><extensions><extension name=\"other\">true</extension>"
           "</extensions></connection>";
  }
};

TEST_F(TrialDelivery, HttpReportsWhereItWentOrWhyNot) {
  fs::create_directories(folder_.Path() / "http");
  const TPeerProcess receiver({test::PeerPython(), test::PeerScript("http_receiver.py"), "--record",
                               (folder_.Path() / "http").string()},
                              (folder_.Path() / "http" / "stderr").string());
  const std::string url = "http://who:hush-pw@127.0.0.1:" + std::to_string(receiver.Port()) + "/form";
  const TTrialOutcome delivered =
      Try("<connection><method>HTTP Post</method><name>Web</name><url>" + url + "</url><extra/>" + Tail());
  EXPECT_TRUE(delivered.Delivered);
  EXPECT_EQ(delivered.Text, "Delivered to http://who:****@127.0.0.1:" + std::to_string(receiver.Port()) + "/form.");
  EXPECT_NE(ReadFile(folder_.Path() / "http" / "request-1").find("Song[0][Title]=Sonvira+test"), std::string::npos);

  const std::string refused = "http://127.0.0.1:" + std::to_string(test::FreePort()) + "/form";
  const TTrialOutcome failed =
      Try("<connection><method>HTTP Post</method><name>Web</name><url>" + refused + "</url><extra/>" + Tail());
  EXPECT_FALSE(failed.Delivered);
  EXPECT_EQ(failed.Text.rfind("The delivery to " + refused + " failed: ", 0), 0u) << failed.Text;
  EXPECT_TRUE(fs::is_empty(Connections())) << "a trial writes no history";
}

TEST_F(TrialDelivery, FtpDeliversTheSavedHistoryAndKeepsThePasswordOut) {
  const TPeerProcess ftp({test::PeerPython(), test::PeerScript("ftp_server.py"), "--root",
                          (folder_.Path() / "ftproot").string(), "--user", "dj", "--password", kFtpPassword, "--log", (folder_.Path() / "ftp.log").string()},
                         (folder_.Path() / "ftp.stderr").string());
  // A history the connection saved before: the trial delivers it, not the sample song.
  {
    TConnection saved;
    const TXmlDocument element = ParseXml("<connection><method>FTP</method><name>Site</name>" + Tail(), "c");
    saved.LoadConfig(xmlDocGetRootElement(element.get()));
    TSongInfo song;
    song.Title = "Saved Song";
    song.FileName = "C:\\Music\\saved.mp3";
    saved.AddSong(&song);
    saved.SaveHistory();
  }
  const std::string history = ReadFile(Connections() / "Site.xml");
  const auto element = [&](const std::string& password) {
    return "<connection><method>FTP</method><name>Site</name><host>127.0.0.1</host><port>" +
           std::to_string(ftp.Port()) + "</port><passive>true</passive><username>dj</username><password>" + password +
           "</password><folder/><filename>now.xml</filename><file format=\"xml\"/>" + Tail();
  };
  const TTrialOutcome delivered = Try(element(kFtpPassword));
  EXPECT_TRUE(delivered.Delivered) << delivered.Text;
  EXPECT_EQ(delivered.Text, "Delivered to ftp://dj@127.0.0.1:" + std::to_string(ftp.Port()) + "/now.xml.");
  EXPECT_NE(ReadFile(folder_.Path() / "ftproot" / "now.xml").find("<Title>Saved Song</Title>"), std::string::npos);

  const TTrialOutcome refused = Try(element("wrong-pw"));
  EXPECT_FALSE(refused.Delivered);
  EXPECT_EQ(refused.Text.rfind("The delivery to ftp://dj@127.0.0.1:", 0), 0u) << refused.Text;
  EXPECT_EQ(refused.Text.find("wrong-pw"), std::string::npos) << refused.Text;
  EXPECT_EQ(ReadFile(Connections() / "Site.xml"), history) << "a trial leaves the history as it was";
}

}  // namespace
}  // namespace sonvira
