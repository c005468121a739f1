/*
 * Builds the simulated player's playlist, either with one entry per given file or from a "key:
 * value" playlist file. It also converts file names to the form the player hands to plug-ins.
 * ReadPlaylist attaches each key after the first "file:" to the last entry, and only version and
 * library may come before it. PlayerFileName asks Windows for the full path; on other systems it
 * builds a "Z:\" name with backslashes. Texts read from the file are converted from UTF-8 to the
 * 8-bit code page.
 */
#include "host/Playlist.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/CodePage.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace sonvira {

namespace fs = std::filesystem;

namespace {

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool IsAddress(const std::string& name) {
  const auto scheme = name.find("://");
  return scheme != std::string::npos && scheme > 0 &&
         name.find_first_of("/\\") == scheme + 1;  // no folder before the scheme
}

// "C:\..." or "\\server\...": already the player's name.
bool IsWindowsName(const std::string& name) {
  // "C:\music" and "\\server\share" qualify, but "C:music" does not, because a backslash must
  // follow the colon.
  return (name.size() > 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':' && name[2] == '\\') ||
         name.rfind("\\\\", 0) == 0;
}

// The file's name without folder and extension, whichever separator the name uses.
std::string Stem(const std::string& name) {
  const auto slash = name.find_last_of("/\\");
  std::string stem = slash == std::string::npos ? name : name.substr(slash + 1);
  const auto dot = stem.find_last_of('.');
  // A dot at the start belongs to the name, so ".hidden" stays ".hidden"; only the last extension
  // goes, so "a.b.mp3" gives "a.b".
  return dot == std::string::npos || dot == 0 ? stem : stem.substr(0, dot);
}

// A file name as this platform's file functions take it (UTF-8 on POSIX, the 8-bit code page on
// Windows), in the player's 8-bit code page.
std::string InCodePage(const std::string& name) {
#ifdef _WIN32
  // On Windows the name is already in the 8-bit code page, so it is returned unchanged.
  return name;
#else
  return Utf8ToAnsi(name);
#endif
}

}  // namespace

std::string PlayerFileName(const std::string& path) {
  if (IsAddress(path)) return path;
#ifdef _WIN32
  char full[MAX_PATH * 4];
  const DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
  // When the call fails (length 0) or the buffer is too small (length not below its size), the
  // path is returned as given.
  return length > 0 && length < sizeof full ? std::string(full, length) : path;
#else
  if (IsWindowsName(path)) return path;
  // For example, "/home/u/../m/a.mp3" is normalised and its slashes swapped, giving
  // "Z:\home\m\a.mp3".
  std::string name = "Z:" + fs::absolute(path).lexically_normal().string();
  for (char& c : name)
    if (c == '/') c = '\\';
  return Utf8ToAnsi(name);
#endif
}

TSimScript PlaylistOfFiles(const std::vector<std::string>& files) {
  TSimScript script;
  // Entries built from a list of files get a fixed length of 1 and a bitrate of 128.
  for (const std::string& file : files)
    script.Playlist.push_back(
        {.FileName = PlayerFileName(file), .Title = InCodePage(Stem(file)), .Length = 1, .Bitrate = 128});
  return script;
}

TSimScript ReadPlaylist(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the playlist " + fileName);
  const fs::path folder = fs::path(fileName).parent_path();
  TSimScript script;
  int lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    const std::string text = Trimmed(line);
    // Blank lines and lines starting with "#" are skipped, but they are still counted in
    // lineNumber, so error messages name the real line.
    if (text.empty() || text[0] == '#') continue;
    const auto colon = text.find(':');
    const auto fail = [&](const std::string& what) {
      throw std::runtime_error(fileName + " line " + std::to_string(lineNumber) + ": " + what);
    };
    if (colon == std::string::npos) fail("expected \"key: value\"");
    const std::string key = Trimmed(text.substr(0, colon));
    const std::string utf8 = Trimmed(text.substr(colon + 1));
    // The value is converted from UTF-8 once for every use; utf8 is kept because, off Windows, the
    // file path is built from it, since file functions there take UTF-8.
    const std::string value = Utf8ToAnsi(utf8);
    const auto number = [&]() -> std::int32_t {
      try {
        std::size_t used = 0;
        const int result = std::stoi(value, &used);
        // stoi must read the whole value: "12x" fails with the line's message, while "-1" passes.
        if (used == value.size()) return result;
      } catch (const std::exception&) {
      }
      fail("\"" + value + "\" is not a number");
      return 0;
    };
    const auto yes = [&]() {
      if (value == "yes" || value == "true") return true;
      if (value == "no" || value == "false") return false;
      fail("expected yes or no, not \"" + value + "\"");
      return false;
    };

    if (key == "file") {
      // Addresses and Windows names are kept as the file name; any other name is taken relative to
      // the playlist's folder.
      const bool named = IsAddress(value) || IsWindowsName(value);
#ifdef _WIN32
      const std::string path = (folder / value).string();
#else
      const std::string path = (folder / utf8).string();
#endif
      // An address is titled with itself and any other file with its stem, until a later "title:"
      // line replaces it.
      script.Playlist.push_back({.FileName = named ? value : PlayerFileName(path), .Title = IsAddress(value) ? value : Stem(value)});
      continue;
    }
    if (script.Playlist.empty()) {
      if (key == "version") {
        std::size_t used = 0;
        try {
          // The version is hexadecimal, so "2095" gives 0x2095. used stays 0 when stoul throws, so
          // the check below catches both an unreadable value and one that is only partly read.
          script.Version = static_cast<std::uint32_t>(std::stoul(value, &used, 16));
        } catch (const std::exception&) {
        }
        if (used == 0 || used != value.size()) fail("\"" + value + "\" is not a hexadecimal number");
      } else if (key == "library") {
        script.HasLibrary = yes();
      } else {
        fail("\"" + key + "\" before the first \"file:\"");
      }
      continue;
    }
    // Every key from here on applies to the entry of the most recent "file:" line.
    TSimEntry& entry = script.Playlist.back();
    if (key == "title") {
      entry.Title = value;
    } else if (key.rfind("info ", 0) == 0) {
      entry.Metadata.emplace_back(Trimmed(key.substr(5)), value);
    } else if (key == "length") {
      entry.Length = number();
    } else if (key == "bitrate") {
      entry.Bitrate = number();
    } else if (key == "position") {
      entry.PlayPosition = number();
    } else if (key == "rating") {
      entry.Rating = number();
    } else if (key == "playcount") {
      // The play count is kept as text under PLAYCOUNT in the library information; it is not
      // parsed as a number.
      entry.LibraryInfo.emplace_back("PLAYCOUNT", value);
    } else if (key == "inlibrary") {
      entry.InLibrary = yes();
    } else {
      fail("unknown key \"" + key + "\"");
    }
  }
  // The player starts at the play position given for the first entry.
  if (!script.Playlist.empty()) script.PlayPosition = script.Playlist.front().PlayPosition;
  return script;
}

}  // namespace sonvira
