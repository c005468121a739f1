// sonvira-render as a user runs it: a history file and a template in, the page out.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "support/TempFolder.h"

namespace sonvira {
namespace {

std::string RunRender(const std::string& arguments, int* status) {
  const std::string command = std::string(SONVIRA_RENDER_TOOL) + " " + arguments + " 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string output;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) output.append(buffer, n);
  *status = pclose(pipe.release());
  return output;
}

TEST(SonviraRender, EachFormatFromAHistoryFile) {
  test::TTempFolder folder;
  folder.Write("h.xml",
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SVSongs><Playing>0</Playing>"
               "<Song Filename=\"a\"><Title>Caf\xC3\xA9 &amp;amp; Bar</Title></Song></SVSongs>");
  folder.Write("t.html", "[sv:NotPlaying]stopped: [/sv:NotPlaying][sv:Song]<b>[sv:Title]</b>[/sv:Song]");
  const std::string history = "--history '" + folder.File("h.xml") + "'";
  int status = 0;
  EXPECT_EQ(RunRender("--code-page windows-1252 " + history + " --template '" + folder.File("t.html") + "'", &status),
            "stopped: <b>Caf\xE9 &amp; Bar</b>");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(RunRender("--code-page windows-1252 " + history + " --form", &status),
            "Playing=0\r\nSong[0][Title]=Caf%E9+%26amp%3B+Bar\r\nSong[0][Filename]=a\r\n");
  EXPECT_NE(RunRender(history + " --xml --stylesheet", &status).find("<?xml-stylesheet"), std::string::npos);

  EXPECT_NE(RunRender("--history '" + folder.File("none.xml") + "' --xml", &status).find("Cannot open file"),
            std::string::npos);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(RunRender(history, &status).find("usage:"), std::string::npos);
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
}  // namespace sonvira
