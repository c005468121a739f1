#pragma once
// A fresh folder for one test, removed with everything in it afterwards.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace sonvira::test {

// The core's name for a file: Windows-style, as the player would give it (on POSIX the way
// Wine shows the Unix root, "Z:\...").
inline std::string WindowsName(const std::filesystem::path& path) {
#ifdef _WIN32
  return path.string();
#else
  std::string name = "Z:" + path.string();
  for (char& c : name)
    if (c == '/') c = '\\';
  return name;
#endif
}

// The whole file; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class TTempFolder {
 public:
  TTempFolder() {
    static std::atomic<int> counter{0};
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
      path_ = base / ("sonvira-test-" + std::to_string(Seed()) + "-" + std::to_string(counter++));
      if (std::filesystem::create_directory(path_)) break;
    }
  }
  ~TTempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // A name inside the folder as the core writes names (ASCII file names only).
  std::string File(const std::string& name) const { return (path_ / name).string(); }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const { return ReadFile(path_ / name); }

 private:
  static long long Seed() {
    return static_cast<long long>(std::chrono::steady_clock::now().time_since_epoch().count() % 1000000007);
  }
  std::filesystem::path path_;
};

}  // namespace sonvira::test
