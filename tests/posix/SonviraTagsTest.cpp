// sonvira-tags as a user runs it: one JSON object per file, errors per file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "support/TagBytes.h"
#include "support/TempFolder.h"

namespace sonvira {
namespace {

std::string RunTool(const std::string& arguments, int* status, const std::string& prefix = "") {
  const std::string command = prefix + SONVIRA_TAGS_TOOL + " " + arguments + " 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string output;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) output.append(buffer, n);
  *status = pclose(pipe.release());
  return output;
}

TEST(SonviraTags, PrintsTheRecordAsJsonAndGoesOnAfterAnError) {
  test::TTempFolder folder;
  // An ID3v1.1 tag in Windows-1252 ("Café", track 7, genre 17 "Rock") after a few MPEG frames.
  const std::string tag = test::Id3v1Tag(
      {.Title = "Caf\xE9", .Artist = "Artist", .Year = "2001", .Comment = std::string(29, '\0') + '\x07', .Genre = 0x11});
  folder.Write("a \"quoted\" name.mp3", test::SilentMpegFrames(4) + tag);

  int status = 0;
  const std::string output =
      RunTool("--code-page windows-1252 '" + folder.File("missing.mp3") + "' '" + folder.File("a \"quoted\" name.mp3") + "'",
          &status);
  EXPECT_NE(status, 0);
  const auto newline = output.find('\n');
  ASSERT_NE(newline, std::string::npos) << output;
  const std::string first = output.substr(0, newline), second = output.substr(newline + 1);
  EXPECT_NE(first.find("\"Error\":\"Cannot open file"), std::string::npos) << first;
  EXPECT_NE(second.find("a \\\"quoted\\\" name.mp3\""), std::string::npos) << second;
  EXPECT_NE(second.find("\"Title\":\"Caf\xC3\xA9\""), std::string::npos) << second;
  EXPECT_NE(second.find("\"Track\":\"7\""), std::string::npos) << second;
  EXPECT_NE(second.find("\"Genre\":\"Rock\""), std::string::npos) << second;
  EXPECT_NE(second.find("\"Images\":[]"), std::string::npos) << second;
  EXPECT_NE(second.find("\"Reader\":\"TId3v1Tag\""), std::string::npos) << second;
  EXPECT_EQ(second.find("\"Error\""), std::string::npos) << second;

  EXPECT_NE(RunTool("--code-page no-such-page x.mp3", &status).find("unknown code page"), std::string::npos);
  EXPECT_NE(status, 0);
}

TEST(SonviraTags, RefusesAFolderAndAFifoAtOnce) {
  test::TTempFolder folder;
  std::filesystem::create_directories(folder.Path() / "folder.mp3");
  ASSERT_EQ(::mkfifo(folder.File("pipe.mp3").c_str(), 0600), 0);
  int status = 0;
  // Should the FIFO's open wait for a writer after all, the tool is stopped instead of the test.
  const std::string output =
      RunTool("'" + folder.File("folder.mp3") + "' '" + folder.File("pipe.mp3") + "'", &status, "timeout 10 ");
  EXPECT_NE(status, 0);
  EXPECT_NE(output.find("\"Error\":\"Cannot open file \\\"" + folder.File("folder.mp3") + "\\\". Is a directory\"}"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("\"Error\":\"Cannot open file \\\"" + folder.File("pipe.mp3") + "\\\". Not a regular file\"}"),
            std::string::npos)
      << output;
}

}  // namespace
}  // namespace sonvira
