#include "output/HtmlTemplate.h"

#include <string_view>

namespace sonvira {

namespace {

constexpr std::string_view kOpen = "[sv:";

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

class TExpansion {
 public:
  TExpansion(const THtmlValues& values, int songCount) : values_(values), songCount_(songCount) {}

  // Expands `text` onto the end of `out`; `songIndex` is -1 outside a song block.
  void Expand(std::string text, int songIndex, std::string& out) {
    std::size_t pos = 0;
    for (;;) {
      const std::size_t start = text.find(kOpen, pos);
      const std::size_t close = start == std::string::npos ? std::string::npos : text.find(']', start);
      if (close == std::string::npos) {
        out.append(text, pos);
        return;
      }
      out.append(text, pos, start - pos);
      const std::string_view tag(text.data() + start + kOpen.size(), close - start - kOpen.size());
      key_.assign(tag);
      if (songIndex >= 0) key_ += std::to_string(songIndex + 1);
      const std::string* found = values_.Find(Trimmed(key_));
      std::string_view value = found ? std::string_view(*found) : std::string_view();
      if (found && value.empty() && tag == "ImageUrl") value = "_default.jpg";

      const std::string tagName(tag);
      pos = close + 1;
      if (tagName == "IsPlaying" || tagName == "NotPlaying") {
        const std::string closing = "[/sv:" + tagName + "]";
        const std::size_t end = text.find(closing, pos);
        if (end != std::string::npos) {
          if (PlayState() == (tagName == "IsPlaying" ? "0" : "1")) {
            pos = end + closing.size();  // the block goes, and with it the inserted value
            continue;
          }
          text.erase(end, closing.size());
        }
      }
      out.append(value);

      if (tagName == "Song" && songIndex < 0) {
        const std::size_t end = text.find("[/sv:Song]", pos);
        if (end == std::string::npos) continue;  // no block: the rest is ordinary text
        const std::string block = text.substr(pos, end - pos);
        pos = end + 10;
        for (int index = 0; index < songCount_; ++index) Expand(block, index, out);
      }
    }
  }

 private:
  std::string_view PlayState() const {
    const std::string* state = values_.Find("Playing");
    return state ? std::string_view(*state) : std::string_view();
  }

  const THtmlValues& values_;
  int songCount_;
  std::string key_;  // reused: one lookup key per tag
};

}  // namespace

std::string ExpandTemplate(std::string templateText, const THtmlValues& values, int songCount) {
  std::string out;
  out.reserve(templateText.size());
  TExpansion(values, songCount).Expand(std::move(templateText), -1, out);
  return out;
}

}  // namespace sonvira
