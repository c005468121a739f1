// libFuzzer target: the HTML template engine on arbitrary templates over a two-song history
// whose titles and comments the input picks among pieces of tags ("[s", "v:", "]", ...), so
// that tags form across removed tags and across values. The first five bytes pick the four
// values and the play state; the rest is the template. When no value holds "[sv:", the page
// must be the one of the plain engine that restarts its scan at the text's beginning after
// every tag (unless that engine does not end: values can keep re-forming their tags).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lib/xml/Xml.h"
#include "output/HtmlTemplate.h"

namespace {

using Lines = std::vector<std::pair<std::string, std::string>>;

const char* const kPieces[] = {"",          "One",      "[sv",       "[s",          "[",
                               "v:",        "v",        ":",         "]",           "sv:",
                               "s",         "v:Title1]", "v:Title2]", ":Title1]",   "Title1]",
                               "Ti",        "tle1]",    "[/sv:Song]", "[/sv:IsPlaying]", "[/sv:NotPlaying]",
                               "[/sv:",     "Song]",    "[s[s",      "v:Title1]v:Title2]", "v:Comment1]",
                               "x]y",       "a [sv",    "IsPlaying]", "v:Song]",    "]]",
                               "[[",        "[sv:Title1]"};
constexpr std::size_t kPieceCount = sizeof(kPieces) / sizeof(kPieces[0]);

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

std::string Trim(const std::string& text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  return text.substr(begin, end - begin);
}

const std::string* Lookup(const Lines& lines, const std::string& name) {
  for (const auto& line : lines)
    if (Lower(line.first) == Lower(name)) return &line.second;
  return nullptr;
}

// The engine as first described: one tag per call, the scan always from the beginning. Gives
// up after a number of tags no page of this size needs, or when the text grows too long.
struct TPlainEngine {
  const Lines& values;
  int songs;
  bool inSongBlock = false;
  int songIndex = 0;
  int steps = 0;
  bool gaveUp = false;

  bool ProcessNextTag(std::string& text) {
    if (++steps > 20000 || text.size() > 65536) gaveUp = true;
    if (gaveUp) return false;
    const std::size_t start = text.find("[sv:");
    if (start == std::string::npos) return false;
    const std::size_t close = text.find(']', start);
    if (close == std::string::npos) return false;
    const std::string tag = text.substr(start + 4, close - start - 4);
    const std::string* found = Lookup(values, Trim(inSongBlock ? tag + std::to_string(songIndex + 1) : tag));
    text.erase(start, close - start + 1);
    std::string value = found ? *found : "";
    if (tag == "ImageUrl" && found && found->empty()) value = "_default.jpg";
    if (found) text.insert(start, value);
    const std::string* playing = Lookup(values, "Playing");
    for (const auto& [name, hidden] : {std::pair<std::string, std::string>{"IsPlaying", "0"}, {"NotPlaying", "1"}}) {
      if (tag != name) continue;
      const std::string closing = "[/sv:" + name + "]";
      const std::size_t end = text.find(closing, start);
      if (end == std::string::npos) continue;
      text.erase(end, closing.size());
      if (playing && *playing == hidden) text.erase(start, end - start);
    }
    if (tag == "Song" && !inSongBlock) {
      inSongBlock = true;
      const std::size_t end = text.find("[/sv:Song]", start);
      std::string block;
      if (end != std::string::npos) {
        block = text.substr(start, end - start);
        text.erase(end, 10);
        text.erase(start, block.size());
      }
      for (songIndex = songs - 1; songIndex >= 0; --songIndex) {
        std::string copy = block;
        while (ProcessNextTag(copy)) {
        }
        text.insert(start, copy);
      }
      inSongBlock = false;
    }
    return true;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  std::string title1 = kPieces[data[0] % kPieceCount], comment1 = kPieces[data[1] % kPieceCount];
  std::string title2 = kPieces[data[2] % kPieceCount], comment2 = kPieces[data[3] % kPieceCount];
  const std::string playing = data[4] & 1 ? "1" : "0";
  const std::string text(reinterpret_cast<const char*>(data) + 5, size - 5);

  // The pieces hold no character that XML escapes.
  const sonvira::TXmlDocument history = sonvira::ParseXml(
      "<SVSongs><Playing>" + playing + "</Playing><Song Filename=\"a\"><Title>" + title1 + "</Title><Comment>" +
          comment1 + "</Comment><ImageUrl/><Field1>x</Field1></Song><Song Filename=\"b\"><Title>" + title2 +
          "</Title><Comment>" + comment2 + "</Comment><Image><Data><![CDATA[QQ==]]></Data></Image></Song></SVSongs>",
      "history.xml");
  const sonvira::THtmlValues values = sonvira::BuildValues(history.get());
  const Lines lines = {{"Playing", playing}, {"Filename1", "a"},     {"Title1", title1}, {"Comment1", comment1},
                       {"ImageUrl1", ""},    {"Field11", "x"},       {"Filename2", "b"}, {"Title2", title2},
                       {"Comment2", comment2}, {"Image_1.Data2", "QQ=="}};
  const std::string page = sonvira::ExpandTemplate(text, values, values.SongCount());

  bool tagFree = true;
  for (const std::string* value : {&title1, &comment1, &title2, &comment2})
    if (value->find("[sv:") != std::string::npos) tagFree = false;
  if (text.size() <= 512 && tagFree) {
    std::string plain = text;
    TPlainEngine engine{lines, 2};
    while (engine.ProcessNextTag(plain)) {
    }
    if (!engine.gaveUp && plain != page) std::abort();
  }
  return 0;
}
