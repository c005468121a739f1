// Song files that are no regular files: a FIFO's open would wait for a writer, a device's
// read for input, both on the player's thread. They are refused at once, like a missing file.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "platform/Files.h"
#include "songinfo/SongInfo.h"
#include "songinfo/TagChain.h"
#include "support/OptionsDocument.h"
#include "support/TagBytes.h"
#include "support/TempFolder.h"

namespace sonvira {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Should an open wait for a writer after all, this one comes after a few seconds: the test
// then fails on its time instead of hanging.
class TFifoRescuer {
 public:
  explicit TFifoRescuer(std::string fifo)
      : thread_([this, fifo = std::move(fifo)] {
          const auto start = std::chrono::steady_clock::now();
          while (!done_) {
            std::this_thread::sleep_for(50ms);
            if (std::chrono::steady_clock::now() - start < 5s) continue;
            // Opens only while a reader is waiting in its own open.
            const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
          }
        }) {}
  ~TFifoRescuer() {
    done_ = true;
    thread_.join();
  }

 private:
  std::atomic<bool> done_{false};
  std::thread thread_;
};

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(NonRegularSong, IsRefusedAtOnceByTheOpenAndTheTagChain) {
  test::TTempFolder folder;
  const std::string fifo = folder.File("pipe.mp3");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directories(folder.Path() / "folder.mp3");
  TFifoRescuer rescuer(fifo);
  const struct {
    std::string name;
    const char* error;
  } cases[] = {
      {fifo, "Not a regular file"},
      {folder.File("folder.mp3"), "Is a directory"},
      {"/dev/zero", "Not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    EXPECT_FALSE(TFile::Open(c.name, FileMode::Read, FileShare::ReadWrite, &error).IsOpen());
    EXPECT_EQ(error, c.error);
    TSongInfo song;
    song.SetFileName(c.name);
    EXPECT_FALSE(FillFromFileTags(song));
    EXPECT_LT(SecondsSince(start), 2.0);
  }
  // Writing still opens what it always opened.
  EXPECT_TRUE(TFile::Open("/dev/null", FileMode::ReadWrite, FileShare::ReadWrite).IsOpen());
}

// The whole host, a FIFO first in its playlist: the song after it is published and the host
// quits as the script says.
TEST(NonRegularSong, InThePlaylistLetsTheHostGoOnAndQuit) {
  test::TTempFolder folder;
  const fs::path host = folder.Path() / "host";
  const fs::path plugins = host / "Plugins" / "Sonvira";
  fs::create_directories(plugins);
  fs::copy(fs::path(SONVIRA_SOURCE_DIR) / "dist" / "Plugins" / "Sonvira", plugins, fs::copy_options::recursive);
  fs::create_directories(folder.Path() / "out");
  std::ofstream(plugins / "config" / "sonvira.xml", std::ios::binary) << test::OptionsDocument(
      test::LocalSaveConnection("Page", test::WindowsName(folder.Path() / "out"), "index.html", 10), 1);
  const std::string fifo = folder.File("pipe.mp3");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // An ID3v2.3 tag with the title "After".
  folder.Write("after.mp3", test::Id3v2Tag(3, test::Id3v2Frame(3, "TIT2", test::Latin("After"))) + std::string(512, '\0'));

  // A host that waits for the FIFO after all is stopped after 20 seconds, and fails.
  const std::string command = "timeout 20 " + std::string(SONVIRA_HOST_TOOL) + " --host '" + host.string() + "' --play '" + fifo +
                              "' '" + folder.File("after.mp3") + "' --script 'play;wait 2;next;wait 2;quit' 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string output;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) output.append(buffer, n);
  const int status = pclose(pipe.release());
  EXPECT_EQ(status, 0) << output;
  // The FIFO's song has no title but the player's (none here); the next one is read.
  EXPECT_NE(output.find("published " + (folder.Path() / "out" / "index.html").string() + " for \"\"\n"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find(" for \"After\"\n"), std::string::npos) << output;
}

}  // namespace
}  // namespace sonvira
