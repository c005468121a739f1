#pragma once
// A player folder of its own for options file tests ("winamp.exe" in a fresh folder whose name
// holds a space), with the DTD installed and the root logger's lines recorded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "logging/Logging.h"
#include "platform/HostPaths.h"
#include "support/TempFolder.h"

namespace sonvira::test {

// Records "LEVEL:message" for each event.
class TLineRecorder : public TAppender {
 public:
  explicit TLineRecorder(std::vector<std::string>& lines) : lines_(lines) {}
  void WriteEvent(const TLoggingEvent& event) override { lines_.push_back(event.Level().Name() + ":" + event.Message()); }

 private:
  std::vector<std::string>& lines_;
};

class TOptionsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    host_ = folder_.Path() / "Win amp";
    std::filesystem::create_directories(host_ / "Plugins" / "Sonvira" / "dtd");
    std::filesystem::copy_file(SourceFile("dist/Plugins/Sonvira/dtd/sonvira.dtd"),
                               host_ / "Plugins" / "Sonvira" / "dtd" / "sonvira.dtd");
    OverrideHostExecutablePath(WindowsName(host_ / "winamp.exe"));
    InitLogging();
    RootLogger().AttachAppender(std::make_unique<TLineRecorder>(lines_));
  }
  void TearDown() override {
    InitLogging();
    OverrideHostExecutablePath("");
  }

  static std::string WindowsName(const std::filesystem::path& path) { return test::WindowsName(path); }
  static std::filesystem::path SourceFile(const std::string& relative) {
#ifdef _WIN32
    return std::filesystem::path("Z:" SONVIRA_SOURCE_DIR) / relative;  // Wine's Z: is the Unix root
#else
    return std::filesystem::path(SONVIRA_SOURCE_DIR) / relative;
#endif
  }

  std::filesystem::path OptionsPath() const { return host_ / "Plugins" / "Sonvira" / "config" / "sonvira.xml"; }
  void WriteOptions(const std::string& bytes) const {
    std::filesystem::create_directories(OptionsPath().parent_path());
    std::ofstream(OptionsPath(), std::ios::binary) << bytes;
  }
  std::string ReadOptions() const {
    std::ifstream in(OptionsPath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Logged(const std::string& line) const {
    for (const std::string& logged : lines_)
      if (logged == line) return true;
    return false;
  }
  // The recorded lines that start with `prefix`.
  std::vector<std::string> LinesStarting(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& line : lines_)
      if (line.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
  }

  TTempFolder folder_;
  std::filesystem::path host_;
  std::vector<std::string> lines_;
};

}  // namespace sonvira::test
