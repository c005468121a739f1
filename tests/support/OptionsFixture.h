#pragma once
// A player folder of its own for options file tests ("winamp.exe" in a fresh folder whose name
// holds a space), with the DTD installed and the root logger's lines recorded in log_.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/HostPaths.h"
#include "support/LogRecorder.h"
#include "support/TempFolder.h"

namespace sonvira::test {

class TOptionsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    host_ = folder_.Path() / "Win amp";
    std::filesystem::create_directories(host_ / "Plugins" / "Sonvira" / "dtd");
    std::filesystem::copy_file(SourceFile("dist/Plugins/Sonvira/dtd/sonvira.dtd"),
                               host_ / "Plugins" / "Sonvira" / "dtd" / "sonvira.dtd");
    OverrideHostExecutablePath(WindowsName(host_ / "winamp.exe"));
  }
  void TearDown() override { OverrideHostExecutablePath(""); }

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
  std::string ReadOptions() const { return ReadFile(OptionsPath()); }
  bool Logged(const std::string& line) const {
    for (const std::string& logged : log_.Lines())
      if (logged == line) return true;
    return false;
  }

  TTempFolder folder_;
  std::filesystem::path host_;
  TLogRecorder log_;  // goes first: the log file is closed before its folder is removed
};

}  // namespace sonvira::test
