// taglib-tags FILE...: the peer of sonvira-tags for the process benchmark. TagLib reads each
// file (tags, audio properties and the ID3v2 pictures) and one JSON object per file is
// printed with the same fields, so that both programs do the same work from start to end.
#include <openssl/evp.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/audioproperties.h>
#include <taglib/fileref.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tag.h>
#include <taglib/tdebuglistener.h>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

std::string JsonString(const std::string& utf8) {
  std::string out = "\"";
  // Taken as unsigned, so bytes of 0x80 and above compare above 0x20 and are copied rather than
  // escaped.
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

// to8Bit(true) gives UTF-8, which JsonString then quotes.
std::string Text(const TagLib::String& text) { return JsonString(text.to8Bit(true)); }

// The SHA-256 of the picture bytes through OpenSSL, with each digest byte written as two
// lower-case hex digits.
std::string Sha256(const TagLib::ByteVector& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
  std::string hex;
  char pair[3];
  for (unsigned i = 0; i < length; ++i) {
    std::snprintf(pair, sizeof pair, "%02x", digest[i]);
    hex += pair;
  }
  return hex;
}

// Pictures come only from MPEG files with an ID3v2 tag; for any other file the Images array stays
// empty. The objects are separated by commas.
void PrintPictures(TagLib::File* file) {
  auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(file);
  if (!mpeg || !mpeg->hasID3v2Tag()) return;
  bool first = true;
  for (TagLib::ID3v2::Frame* frame : mpeg->ID3v2Tag()->frameList("APIC")) {
    const auto* picture = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame*>(frame);
    // Only frames that really are attached pictures are printed; others are skipped without
    // leaving a comma behind.
    if (!picture) continue;
    std::cout << (first ? "" : ",") << "{\"ContentType\":" << Text(picture->mimeType())
              << ",\"ImageType\":" << static_cast<int>(picture->type())
              << ",\"Description\":" << Text(picture->description()) << ",\"Bytes\":" << picture->picture().size()
              << ",\"Sha256\":\"" << Sha256(picture->picture()) << "\"}";
    first = false;
  }
}

// One line per file. An unreadable file gets only an Error field; a missing tag or missing audio
// properties simply omits those fields, while Images is always written.
void PrintSong(const char* name) {
  const TagLib::FileRef file(name, true, TagLib::AudioProperties::Average);
  std::cout << "{\"FileName\":" << JsonString(name);
  if (file.isNull()) {
    std::cout << ",\"Error\":\"not read\"}\n";
    return;
  }
  if (const TagLib::Tag* tag = file.tag()) {
    std::cout << ",\"Title\":" << Text(tag->title()) << ",\"Artist\":" << Text(tag->artist())
              << ",\"Album\":" << Text(tag->album()) << ",\"Year\":\"" << tag->year() << "\",\"Track\":\""
              << tag->track() << "\",\"Genre\":" << Text(tag->genre()) << ",\"Comment\":" << Text(tag->comment());
  }
  if (const TagLib::AudioProperties* properties = file.audioProperties())
    std::cout << ",\"Bitrate\":" << properties->bitrate() << ",\"SongLength\":" << properties->length();
  std::cout << ",\"Images\":[";
  PrintPictures(file.file());
  std::cout << "]}\n";
}

// TagLib reports oddities of files on standard error; sonvira-tags does not either.
class TQuietListener : public TagLib::DebugListener {
 public:
  void printMessage(const TagLib::String&) override {}
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: taglib-tags FILE...\nPrints what TagLib reads from each file as one JSON object per line.\n";
    // Without any file named, the program prints its usage and exits with status 2.
    return 2;
  }
  TQuietListener quiet;
  TagLib::setDebugListener(&quiet);
  // The files are printed in the order they were given.
  for (int i = 1; i < argc; ++i) PrintSong(argv[i]);
  return 0;
}
