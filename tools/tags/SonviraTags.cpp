// sonvira-tags FILE...: what Sonvira publishes for a file, read by the file part of the
// refill (no player), one JSON object per file.
#include <openssl/evp.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "images/FolderImage.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "songinfo/SongInfo.h"
#include "songinfo/TagChain.h"

namespace {

using namespace sonvira;

std::string JsonString(const std::string& utf8) {
  std::string out = "\"";
  // Read as unsigned char, so bytes from 0x80 up are not negative and never reach the control-byte
  // branch.
  for (unsigned char c : utf8) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", c);
          out += escape;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

// Texts of the record are in the 8-bit code page; JSON is UTF-8.
std::string Text(const std::string& ansi) { return JsonString(AnsiToUtf8(ansi)); }

std::string Sha256(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // EVP_Digest sets length to 32 for SHA-256, which gives 64 hex digits.
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
  std::string hex;
  // Holds two hex digits and the terminating zero.
  char pair[3];
  for (unsigned i = 0; i < length; ++i) {
    std::snprintf(pair, sizeof pair, "%02x", digest[i]);
    hex += pair;
  }
  return hex;
}

// The name as the plug-in sees it under Wine: "Z:\folder\file.mp3".
std::string WindowsName(const std::string& argument) {
  // Relative names are resolved against the current directory, and "." and ".." are dropped. For
  // example, "../b.mp3" run from /home/x becomes "Z:\home\b.mp3".
  std::string path = std::filesystem::absolute(argument).lexically_normal().string();
  for (char& c : path)
    if (c == '/') c = '\\';
  // Converted to the 8-bit code page, the form the core takes file names in.
  return Utf8ToAnsi("Z:" + path);
}

void PrintSong(const TSongInfo& song, const std::string& reader, const std::string& error) {
  // Keys come in a fixed order. Texts are quoted, numbers are not.
  std::cout << "{\"FileName\":" << Text(song.FileName);
  const std::pair<const char*, const std::string*> texts[] = {
      {"Title", &song.Title},       {"Artist", &song.Artist},     {"Album", &song.Album},
      {"Year", &song.Year},         {"Track", &song.Track},       {"Genre", &song.Genre},
      {"Comment", &song.Comment},   {"Composer", &song.Composer}, {"Encoder", &song.Encoder},
      {"Copyright", &song.Copyright}, {"Language", &song.Language}, {"Link", &song.Link},
      {"Size", &song.Size},         {"ImageUrl", &song.ImageUrl}, {"StartTime", &song.StartTime},
  };
  for (const auto& [name, value] : texts) std::cout << ",\"" << name << "\":" << Text(*value);
  const std::pair<const char*, std::int32_t> numbers[] = {
      {"Bitrate", song.Bitrate},         {"SongLength", song.SongLength}, {"SongPosition", song.SongPosition},
      {"PlaylistIndex", song.PlaylistIndex}, {"Rating", song.Rating},     {"PlayCount", song.PlayCount},
  };
  for (const auto& [name, value] : numbers) std::cout << ",\"" << name << "\":" << value;
  std::cout << ",\"Images\":[";
  for (int i = 0; i < song.ImageCount(); ++i) {
    const TWAImage& image = song.GetImage(i);
    std::cout << (i ? "," : "") << "{\"ContentType\":" << Text(image.ContentType)
              << ",\"ImageType\":" << Text(image.ImageType) << ",\"Description\":" << Text(image.Description)
              << ",\"Bytes\":" << image.Data.size() << ",\"Sha256\":\"" << Sha256(image.Data) << "\"}";
  }
  std::cout << "],\"Reader\":" << JsonString(reader);
  // The "Error" key appears only when there was an error.
  if (!error.empty()) std::cout << ",\"Error\":" << Text(error);
  std::cout << "}\n";
}

int Usage() {
  std::cerr << "usage: sonvira-tags [--code-page NAME] FILE...\n"
               "Prints, for each file, what Sonvira reads from it as one JSON object per line.\n"
               "  --code-page NAME  the 8-bit code page of the texts (e.g. windows-1252); default: the system's\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--code-page") {
      // A --code-page with no name after it is a usage error.
      if (++i >= argc) return Usage();
      if (!sonvira::SetAnsiCodePage(argv[i])) {
        std::cerr << "sonvira-tags: unknown code page \"" << argv[i] << "\"\n";
        return 2;
      }
    } else if (argument == "-h" || argument == "--help") {
      // The usage text goes to standard error, but asking for help exits 0.
      Usage();
      return 0;
    } else {
      files.push_back(argument);
    }
  }
  if (files.empty()) return Usage();

  int failures = 0;
  for (const std::string& file : files) {
    sonvira::TSongInfo song;
    song.SetFileName(WindowsName(file));
    std::string openError;
    // A file that cannot be opened still gets a line, with an empty reader and the error, and
    // counts toward the exit code.
    if (!sonvira::TFile::Open(song.FileName, sonvira::FileMode::Read, sonvira::FileShare::ReadWrite, &openError)
             .IsOpen()) {
      PrintSong(song, "", "Cannot open file \"" + Utf8ToAnsi(file) + "\". " + openError);
      ++failures;
      continue;
    }
    // The returned name is printed as "Reader".
    const std::string reader = sonvira::FillNamingCreator(song);
    std::string error;
    try {
      sonvira::FillFolderImage(song);
    } catch (const sonvira::TImageError& imageError) {
      // An image error is only reported in the file's line. It does not count as a failure.
      error = imageError.what();
    }
    PrintSong(song, reader, error);
  }
  // Exit code 1 when any file could not be opened, else 0.
  return failures ? 1 : 0;
}
