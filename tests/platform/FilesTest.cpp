/*
 * Tests the file layer against a temporary folder. TFile is covered through open modes and
 * sharing, sequential reads and writes with seeking, and positioned ReadAt. The free functions for
 * existence, size, listing, moving, deleting and folder creation are covered too. Paths use
 * backslashes and are given both as UTF-16 and as code-page text.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/CodePage.h"
#include "platform/Files.h"
#include "support/TempFolder.h"

namespace sonvira {
namespace {

using test::TTempFolder;

TEST(Files, WriteSeekReadAndSize) {
  TTempFolder folder;
  const std::string name = folder.File("a.bin");
  {
    // The inner scope closes this handle by destruction before the file is reopened, because this
    // handle shares nothing.
    TFile file = TFile::Open(name, FileMode::CreateAlways, FileShare::None);
    ASSERT_TRUE(file.IsOpen());
    // A length of 11 includes the embedded NUL, so the write is binary rather than stopping at the
    // first zero byte.
    EXPECT_EQ(file.Write("hello\0world", 11), 11u);
  }
  TFile file = TFile::Open(name, FileMode::ReadWrite, FileShare::Read);
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(file.Size(), 11);
  // Seek returns the new absolute offset: 11 bytes minus 5 from the end gives 6, where "world"
  // starts.
  EXPECT_EQ(file.Seek(-5, SeekOrigin::End), 6);
  char buffer[16] = {};
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 5u);  // short read at the end
  EXPECT_EQ(std::string(buffer, 5), "world");
  EXPECT_EQ(file.Seek(0, SeekOrigin::End), 11);
  // Seeking to the end first makes this an append, so the file grows to 12 bytes, which
  // FindFileSize confirms by name after Close.
  EXPECT_EQ(file.Write("!", 1), 1u);
  file.Close();
  EXPECT_EQ(folder.Read("a.bin"), std::string("hello\0world!", 12));
  EXPECT_EQ(FindFileSize(name), 12);
}

TEST(Files, ReadAtReadsWhereAskedWhateverThePosition) {
  TTempFolder folder;
  folder.Write("a.bin", std::string("hello\0world", 11));
  TFile file = TFile::Open(folder.File("a.bin"), FileMode::Read, FileShare::ReadWrite);
  ASSERT_TRUE(file.IsOpen());
  char buffer[16] = {};
  EXPECT_EQ(file.ReadAt(6, buffer, sizeof buffer), 5u);  // short read at the end
  EXPECT_EQ(std::string(buffer, 5), "world");
  EXPECT_EQ(file.ReadAt(1, buffer, 4), 4u);
  EXPECT_EQ(std::string(buffer, 4), "ello");
  // Offsets at the end, far past it (2^40) and negative all read 0 bytes.
  for (const std::int64_t beyond : {std::int64_t{11}, std::int64_t{1} << 40, std::int64_t{-1}})
    EXPECT_EQ(file.ReadAt(beyond, buffer, sizeof buffer), 0u) << beyond;
  // The read of its own position moved nothing that the next read depends on.
  EXPECT_EQ(file.ReadAt(0, buffer, 5), 5u);
  EXPECT_EQ(std::string(buffer, 5), "hello");
}

TEST(Files, MissingFilesAreReportedNotCreated) {
  TTempFolder folder;
  const std::string name = folder.File("missing.txt");
  std::string error;
  EXPECT_FALSE(TFile::Open(name, FileMode::Read, FileShare::ReadWrite, &error).IsOpen());
  EXPECT_FALSE(error.empty());
  // ReadWrite opens existing files and does not create a missing one, as FileExists below
  // confirms.
  EXPECT_FALSE(TFile::Open(name, FileMode::ReadWrite, FileShare::Read).IsOpen());
  EXPECT_FALSE(FileExists(name));
  EXPECT_EQ(FindFileSize(name), -1);
  EXPECT_FALSE(DeleteFileAt(name));
  EXPECT_FALSE(LastFileError().empty());
}

TEST(Files, FindListDeleteAndMove) {
  TTempFolder folder;
  folder.Write("one.xml", "1");
  folder.Write("two.XML", "22");
  folder.Write("three.txt", "333");
  // A folder whose name matches the pattern checks that FileExists and ListFiles leave folders
  // out.
  std::filesystem::create_directory(folder.Path() / "sub.xml");

  EXPECT_TRUE(FileExists(folder.File("one.xml")));
  EXPECT_FALSE(FileExists(folder.File("sub.xml")));  // a folder is not a file
  EXPECT_TRUE(FolderExists(folder.File("sub.xml")));
  // "two.XML" is expected too, so the pattern match ignores case; sorting keeps the check
  // independent of listing order.
  auto names = ListFiles(folder.Path().string(), "*.xml");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"one.xml", "two.XML"}));

  // With overwrite false the move fails on an existing target and leaves it intact; with true it
  // replaces the target and removes the source.
  EXPECT_FALSE(MoveFileTo(folder.File("one.xml"), folder.File("three.txt"), false));
  EXPECT_EQ(folder.Read("three.txt"), "333");
  EXPECT_TRUE(MoveFileTo(folder.File("one.xml"), folder.File("three.txt"), true));
  EXPECT_EQ(folder.Read("three.txt"), "1");
  EXPECT_FALSE(FileExists(folder.File("one.xml")));

  EXPECT_TRUE(DeleteFileAt(folder.File("two.XML")));
  EXPECT_FALSE(FileExists(folder.File("two.XML")));

  const std::string deep = folder.File("a") + "\\b\\c";
  // Three missing levels are made in one call.
  EXPECT_TRUE(CreateFolders(deep));
  EXPECT_TRUE(FolderExists(deep));
}

TEST(Files, WideAndCodePageNamesMeetTheSameFile) {
  ASSERT_TRUE(SetAnsiCodePage("windows-1252"));
  TTempFolder folder;
  // The file is created under a UTF-16 name containing é and then found under the code-page name
  // with byte E9, so both forms reach the same file.
  const std::u16string wide = Utf8ToUtf16(folder.Path().string()) + u"\\caf\u00E9.txt";
  {
    TFile file = TFile::OpenWide(wide, FileMode::CreateAlways, FileShare::None);
    ASSERT_TRUE(file.IsOpen());
    file.Write("x", 1);
  }
  EXPECT_TRUE(FileExists(folder.Path().string() + "\\caf\xE9.txt"));
  EXPECT_EQ(ListFiles(folder.Path().string(), "caf*"), std::vector<std::string>{"caf\xE9.txt"});
  // This test has no fixture, so it unpins the code page itself for later tests.
  SetAnsiCodePage("");
}

}  // namespace
}  // namespace sonvira
