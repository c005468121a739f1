// Windows-only file behaviour: sharing modes, UTF-16 names and the system's messages.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/CodePage.h"
#include "platform/Files.h"

namespace sonvira {
namespace {

class Win32Files : public ::testing::Test {
 protected:
  void SetUp() override {
    char temp[MAX_PATH];
    ASSERT_GT(GetTempPathA(MAX_PATH, temp), 0u);
    folder_ = std::string(temp) + "sonvira-files-" + std::to_string(GetCurrentProcessId()) + "\\";
    ASSERT_TRUE(CreateFolders(folder_));
    name_ = folder_ + "shared.txt";
    TFile file = TFile::Open(name_, FileMode::CreateAlways, FileShare::None);
    ASSERT_TRUE(file.IsOpen());
    ASSERT_EQ(file.Write("abc", 3), 3u);
  }
  void TearDown() override {
    for (const std::string& name : ListFiles(folder_, "*")) DeleteFileAt(folder_ + name);
    RemoveDirectoryA(folder_.c_str());
  }
  std::string folder_, name_;
};

TEST_F(Win32Files, SharingModesDecideWhetherASecondOpenSucceeds) {
  struct Case {
    FileMode firstMode;
    FileShare firstShare;
    FileMode secondMode;
    FileShare secondShare;
    bool secondOpens;
  };
  const Case cases[] = {
      // Readers that let others read meet.
      {FileMode::Read, FileShare::Read, FileMode::Read, FileShare::Read, true},
      // A reader that shares only reading refuses a writer.
      {FileMode::Read, FileShare::Read, FileMode::ReadWrite, FileShare::ReadWrite, false},
      // A reader that shares writing too lets a writer in...
      {FileMode::Read, FileShare::ReadWrite, FileMode::ReadWrite, FileShare::ReadWrite, true},
      // ...but a second reader must then share writing itself.
      {FileMode::ReadWrite, FileShare::Read, FileMode::Read, FileShare::Read, false},
      {FileMode::ReadWrite, FileShare::ReadWrite, FileMode::Read, FileShare::ReadWrite, true},
      // A writer that shares only reading refuses a second writer.
      {FileMode::ReadWrite, FileShare::Read, FileMode::ReadWrite, FileShare::ReadWrite, false},
      {FileMode::Read, FileShare::None, FileMode::Read, FileShare::ReadWrite, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "first " << int(c.firstMode) << "/" << int(c.firstShare) << ", second "
                                    << int(c.secondMode) << "/" << int(c.secondShare));
    TFile first = TFile::Open(name_, c.firstMode, c.firstShare);
    ASSERT_TRUE(first.IsOpen());
    std::string error;
    TFile second = TFile::Open(name_, c.secondMode, c.secondShare, &error);
    EXPECT_EQ(second.IsOpen(), c.secondOpens);
    EXPECT_EQ(error.empty(), c.secondOpens) << error;
  }
}

TEST_F(Win32Files, RefusedOpenReportsTheSystemMessageWithoutLineBreak) {
  TFile first = TFile::Open(name_, FileMode::Read, FileShare::Read);
  ASSERT_TRUE(first.IsOpen());
  std::string error;
  EXPECT_FALSE(TFile::Open(name_, FileMode::ReadWrite, FileShare::ReadWrite, &error).IsOpen());
  EXPECT_EQ(LastFileError(), error);
  ASSERT_FALSE(error.empty());
  EXPECT_EQ(error.find_first_of("\r\n"), std::string::npos) << error;
  // The message stays that of the failed call when later calls succeed.
  EXPECT_TRUE(FileExists(name_));
  EXPECT_EQ(LastFileError(), error);

  EXPECT_FALSE(TFile::Open(folder_ + "missing.txt", FileMode::Read, FileShare::ReadWrite, &error).IsOpen());
  EXPECT_NE(LastFileError(), std::string()) << "missing file";
}

// A named pipe, the console or another device would make a reader wait for input: reading
// takes disk files only, and refuses the rest at once.
TEST_F(Win32Files, ReadingRefusesPipesAndDevices) {
  const std::string pipe = "\\\\.\\pipe\\sonvira-files-" + std::to_string(GetCurrentProcessId());
  for (const std::string& name : {pipe, std::string("NUL")}) {
    SCOPED_TRACE(name);
    for (const bool wide : {false, true}) {
      // A server waits on its own instance of the pipe for each open.
      const HANDLE server = CreateNamedPipeA(pipe.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT,
                                             PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, nullptr);
      ASSERT_NE(server, INVALID_HANDLE_VALUE);
      std::string error;
      EXPECT_FALSE(wide ? TFile::OpenWide(AnsiToUtf16(name), FileMode::Read, FileShare::ReadWrite, &error).IsOpen()
                        : TFile::Open(name, FileMode::Read, FileShare::ReadWrite, &error).IsOpen());
      EXPECT_FALSE(error.empty());
      CloseHandle(server);
    }
  }
  // Writing opens what it always opened.
  EXPECT_TRUE(TFile::Open("NUL", FileMode::ReadWrite, FileShare::ReadWrite).IsOpen());
}

TEST_F(Win32Files, WildcardsNeverNameAnExistingFile) {
  EXPECT_TRUE(FileExists(name_));
  EXPECT_FALSE(FileExists(folder_ + "*.txt"));
  EXPECT_FALSE(FileExists(folder_ + "shared.tx?"));
  EXPECT_EQ(FindFileSize(folder_ + "*"), -1);
  EXPECT_EQ(FindFileSize(name_), 3);
  // A folder is not a file.
  EXPECT_FALSE(FileExists(folder_.substr(0, folder_.size() - 1)));
  EXPECT_EQ(ListFiles(folder_, "*.txt"), std::vector<std::string>{"shared.txt"});
}

TEST_F(Win32Files, OpenWideReachesNamesOutsideTheCodePage) {
  // "\u03a9\u4e2d.bin": Greek and Chinese, which no Western code page holds.
  const std::u16string name = u"\u03a9\u4e2d.bin";
  const std::u16string wideFolder = AnsiToUtf16(folder_);
  {
    TFile file = TFile::OpenWide(wideFolder + name, FileMode::CreateAlways, FileShare::None);
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(file.Write("\x01\x02\x03\x04", 4), 4u);
  }
  TFile file = TFile::OpenWide(wideFolder + name, FileMode::Read, FileShare::Read);
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(file.Size(), 4);
  char bytes[8] = {};
  EXPECT_EQ(file.Read(bytes, sizeof bytes), 4u);
  EXPECT_EQ(std::string(bytes, 4), "\x01\x02\x03\x04");
  file.Close();
  EXPECT_TRUE(DeleteFileW(reinterpret_cast<const wchar_t*>((wideFolder + name).c_str())));
}

}  // namespace
}  // namespace sonvira
