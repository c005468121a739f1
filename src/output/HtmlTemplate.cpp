#include "output/HtmlTemplate.h"

#include <string_view>
#include <variant>
#include <vector>

namespace sonvira {

namespace {

constexpr std::string_view kOpen = "[sv:";
constexpr std::string_view kSongClose = "[/sv:Song]";

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

// What the scan of a text yields, in order: text kept as it stands, tags to look up, and (at
// the top level) song blocks.
struct TLiteral {
  std::string_view text;
};
struct TTag {
  std::string_view name;
};
using TPiece = std::variant<TLiteral, TTag>;

// Scans `text` (which it may change: closing tags are deleted) left to right. Values are never
// part of the scanned text, so the pieces of a song block are the same for every song: a block
// is scanned once and filled once per song.
template <class Emit, class SongBlock>
void Scan(std::string& text, std::string_view playState, bool inSongBlock, Emit&& emit, SongBlock&& songBlock) {
  std::size_t pos = 0;
  for (;;) {
    const std::size_t start = text.find(kOpen, pos);
    const std::size_t close = start == std::string::npos ? std::string::npos : text.find(']', start);
    if (close == std::string::npos) {
      emit(TLiteral{std::string_view(text).substr(pos)});
      return;
    }
    emit(TLiteral{std::string_view(text).substr(pos, start - pos)});
    const std::string tag = text.substr(start + kOpen.size(), close - start - kOpen.size());
    pos = close + 1;

    if (tag == "IsPlaying" || tag == "NotPlaying") {
      const std::string closing = "[/sv:" + tag + "]";
      const std::size_t end = text.find(closing, pos);
      if (end != std::string::npos) {
        if (playState == (tag == "IsPlaying" ? "0" : "1")) {
          pos = end + closing.size();  // the block goes, and with it the tag's own value
          continue;
        }
        text.erase(end, closing.size());
      }
    }
    emit(TTag{std::string_view(text).substr(start + kOpen.size(), tag.size())});

    if (tag == "Song" && !inSongBlock) {
      const std::size_t end = text.find(kSongClose, pos);
      if (end == std::string::npos) continue;  // no block: the rest is ordinary text
      songBlock(text.substr(pos, end - pos));
      pos = end + kSongClose.size();
    }
  }
}

class TExpansion {
 public:
  TExpansion(const THtmlValues& values, int songCount, std::string& out)
      : values_(values), songCount_(songCount), out_(out) {
    const std::string_view* state = values_.Find("Playing");
    playState_ = state ? *state : std::string_view();
  }

  void Expand(std::string text) {
    // Tags of the top level are looked up as they are found: what follows them is scanned
    // after the text was changed, and the tag's view must not outlive that change.
    Scan(
        text, playState_, false,
        [this](const TPiece& piece) {
          if (const auto* literal = std::get_if<TLiteral>(&piece)) {
            out_.append(literal->text);
          } else {
            const std::string_view name = std::get<TTag>(piece).name;
            Append(name, values_.Find(Trimmed(name)));
          }
        },
        [this](std::string block) { ExpandSongBlock(std::move(block)); });
  }

 private:
  void ExpandSongBlock(std::string block) {
    std::vector<TPiece> pieces;
    std::string scanned = block;
    Scan(scanned, playState_, true, [&](const TPiece& piece) { pieces.push_back(piece); }, [](std::string) {});
    // The views point into `scanned`, which no longer changes: the scan ended.
    for (int number = 1; number <= songCount_; ++number) {
      const std::size_t before = out_.size();
      for (const TPiece& piece : pieces) {
        if (const auto* literal = std::get_if<TLiteral>(&piece)) {
          out_.append(literal->text);
        } else {
          const std::string_view name = std::get<TTag>(piece).name;
          Append(name, values_.FindForSong(name, number));
        }
      }
      // Songs are much alike: room for the others, as large as the first, saves the copies
      // of a growing page.
      if (number == 1) out_.reserve(out_.size() + (out_.size() - before) * static_cast<std::size_t>(songCount_) * 9 / 8);
    }
  }

  void Append(std::string_view tag, const std::string_view* found) {
    if (!found) return;
    out_.append(found->empty() && tag == "ImageUrl" ? std::string_view("_default.jpg") : *found);
  }

  const THtmlValues& values_;
  int songCount_;
  std::string& out_;
  std::string_view playState_;
};

}  // namespace

std::string ExpandTemplate(std::string templateText, const THtmlValues& values, int songCount) {
  std::string out;
  out.reserve(templateText.size());
  TExpansion(values, songCount, out).Expand(std::move(templateText));
  return out;
}

}  // namespace sonvira
