// The tools under the C locales most Linux machines and containers run with: texts keep their
// letters outside ASCII, in JSON, pages and histories, as on a Western Windows.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "support/OptionsDocument.h"
#include "support/TagBytes.h"
#include "support/TempFolder.h"

namespace sonvira {
namespace {

namespace fs = std::filesystem;

std::string RunCommand(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
  std::string output;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) output.append(buffer, n);
  return output;
}

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// An ID3v2.3 tag, the title in ISO-8859-1 and the artist in UTF-16, before a second of MPEG audio.
std::string SongBytes() {
  const std::string frames = test::Id3v2Frame(3, "TIT2", test::Latin("\xDC" "ber")) +
                             test::Id3v2Frame(3, "TPE1", std::string("\x01\xFF\xFE\xDC\0m\0i\0t\0", 11));
  return test::Id3v2Tag(3, frames) + test::SilentMpegFrames(38);
}

// A player folder with the plug-in and one Local Save connection "Page" that fills t.html.
void InstallPlugin(const fs::path& host, const fs::path& out) {
  const fs::path plugin = host / "Plugins" / "Sonvira";
  fs::create_directories(plugin);
  fs::copy(fs::path(SONVIRA_SOURCE_DIR) / "dist" / "Plugins" / "Sonvira", plugin, fs::copy_options::recursive);
  std::ofstream(plugin / "templates" / "t.html", std::ios::binary) << "[sv:Song][sv:Title] by [sv:Artist];[/sv:Song]";
  std::ofstream(plugin / "config" / "sonvira.xml", std::ios::binary) << test::OptionsDocument(
      test::LocalSaveConnection("Page", test::WindowsName(out), "index.html", 10, "t.html"), 1);
}

TEST(ToolsUnderTheCLocale, ShowUberAsUber) {
  test::TTempFolder folder;
  const fs::path song = folder.Path() / "\xC3\x9C" "ber.mp3";
  std::ofstream(song, std::ios::binary) << SongBytes();

  for (const char* locale : {"C", "C.UTF-8"}) {
    SCOPED_TRACE(locale);
    const std::string json = RunCommand(std::string("LC_ALL=") + locale + " " + SONVIRA_TAGS_TOOL + " " + Quoted(song));
    EXPECT_NE(json.find("\\\\\xC3\x9C" "ber.mp3\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"Title\":\"\xC3\x9C" "ber\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"Artist\":\"\xC3\x9Cmit\""), std::string::npos) << json;
  }

  // The plug-in in the simulated player publishes a page in Windows-1252 and keeps its history
  // in UTF-8; the host names the song as the terminal shows it.
  const fs::path host = folder.Path() / "host";
  const fs::path out = folder.Path() / "out";
  fs::create_directories(out);
  InstallPlugin(host, out);
  const std::string played = RunCommand(std::string("LC_ALL=C.UTF-8 ") + SONVIRA_HOST_TOOL + " --host " + Quoted(host) +
                                 " --play " + Quoted(song) + " --script 'play;wait 2;quit'");
  EXPECT_NE(played.find("for \"\xC3\x9C" "ber\" by \xC3\x9Cmit"), std::string::npos) << played;
  EXPECT_EQ(folder.Read("out/index.html"), "\xDC" "ber by \xDCmit;");
  const fs::path history = host / "Plugins" / "Sonvira" / "connections" / "Page.xml";
  EXPECT_NE(folder.Read("host/Plugins/Sonvira/connections/Page.xml").find("<Title>\xC3\x9C" "ber</Title>"),
            std::string::npos);

  const std::string render = std::string("LC_ALL=C.UTF-8 ") + SONVIRA_RENDER_TOOL + " --history " + Quoted(history);
  EXPECT_EQ(RunCommand(render + " --template " + Quoted(host / "Plugins" / "Sonvira" / "templates" / "t.html")),
            "\xDC" "ber by \xDCmit;");
  EXPECT_NE(RunCommand(render + " --xml").find("<Artist>\xC3\x9Cmit</Artist>"), std::string::npos);
}

}  // namespace
}  // namespace sonvira
