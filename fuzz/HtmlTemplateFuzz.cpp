// libFuzzer target: the HTML template engine on arbitrary templates over a fixed history. For
// templates whose every "[" opens a complete tag, the result must be the one of the plain
// engine that restarts its scan at the text's beginning after every tag (values here hold no
// tags, so the two ways must agree).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "lib/xml/Xml.h"
#include "output/HtmlTemplate.h"

namespace {

using Lines = std::vector<std::pair<std::string, std::string>>;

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

// The engine as first described: one tag per call, the scan always from the beginning.
struct TPlainEngine {
  const Lines& values;
  int songs;
  bool inSongBlock = false;
  int songIndex = 0;

  bool ProcessNextTag(std::string& text) {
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

// Every "[" opens a tag ("[sv:" or "[/sv:") that its "]" closes before the next "[".
bool OnlyCompleteTags(std::string_view text) {
  for (std::size_t at = text.find('['); at != std::string_view::npos; at = text.find('[', at + 1)) {
    const std::string_view rest = text.substr(at);
    if (rest.substr(0, 4) != "[sv:" && rest.substr(0, 5) != "[/sv:") return false;
    const std::size_t close = rest.find(']'), next = rest.find('[', 1);
    if (close == std::string_view::npos || (next != std::string_view::npos && next < close)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const sonvira::TXmlDocument history = sonvira::ParseXml(
      "<SVSongs><Playing>1</Playing><Song Filename=\"a\"><Title>One</Title><ImageUrl/><Field1>x</Field1></Song>"
      "<Song Filename=\"b\"><Title>Two</Title><Image><Data><![CDATA[QQ==]]></Data></Image></Song></SVSongs>",
      "history.xml");
  static const sonvira::THtmlValues values = sonvira::BuildValues(history.get());
  static const Lines lines = {{"Playing", "1"},  {"Filename1", "a"},    {"Title1", "One"}, {"ImageUrl1", ""},
                              {"Field11", "x"},  {"Filename2", "b"},    {"Title2", "Two"},
                              {"Image_1.Data2", "QQ=="}};
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string page = sonvira::ExpandTemplate(text, values, values.SongCount());
  if (size <= 512 && OnlyCompleteTags(text)) {
    std::string plain = text;
    TPlainEngine engine{lines, 2};
    for (int steps = 0; engine.ProcessNextTag(plain) && steps < 10000; ++steps) {
    }
    if (plain != page) std::abort();
  }
  return 0;
}
