#include "output/HtmlTemplate.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace sonvira {

namespace {

constexpr std::string_view kOpen = "[sv:";
constexpr std::string_view kSongClose = "[/sv:Song]";
constexpr std::string_view kDefaultImage = "_default.jpg";
constexpr std::size_t kNone = std::string_view::npos;

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

std::string_view Last(std::string_view text, std::size_t count) {
  return text.substr(text.size() - std::min(count, text.size()));
}

// Whether a "[sv:" begins in `text` before `limit`.
bool OpensBefore(std::string_view text, std::size_t limit) { return text.find(kOpen) < limit; }

// The text still to be scanned. What must be scanned again (values that join with their
// neighbours, the end of the output that a tag reaches back into, song copies) goes in front
// of it, so it keeps room there.
class TRest {
 public:
  explicit TRest(std::string_view text) : head_(kRoom) {
    buf_.reserve(kRoom + text.size());
    buf_.append(kRoom, '\0').append(text);
  }
  std::string_view View() const { return std::string_view(buf_).substr(head_); }
  void Drop(std::size_t count) { head_ += count; }
  void Prepend(std::string_view text) {
    if (text.size() > head_) {
      std::string bigger;
      bigger.reserve(text.size() + kRoom + buf_.size() - head_);
      bigger.append(text.size() + kRoom, '\0').append(View());
      buf_.swap(bigger);
      head_ = text.size() + kRoom;
    }
    head_ -= text.size();
    std::copy(text.begin(), text.end(), buf_.begin() + static_cast<std::ptrdiff_t>(head_));
  }
  // Removes `count` characters `at` characters from the front.
  void Erase(std::size_t at, std::size_t count) {
    const auto front = buf_.begin() + static_cast<std::ptrdiff_t>(head_);
    std::copy_backward(front, front + static_cast<std::ptrdiff_t>(at), front + static_cast<std::ptrdiff_t>(at + count));
    head_ += count;
  }

 private:
  static constexpr std::size_t kRoom = 64;
  std::string buf_;
  std::size_t head_;
};

// Values can be arranged so that the tags they form keep forming again (a title "[s[s" and one
// "v:Title1]v:Title2]" over "[sv:Title1][sv:Title2]"): the scan would never end. Text put back
// in front of the scan is therefore limited; past the limit the rest stays as it stands. Pages
// without tags formed across values never come near it.
struct TContext {
  const THtmlValues& values;
  int songCount;
  std::string_view playState;
  std::size_t rescanLeft;  // values and output ends scanned again
  std::size_t copiesLeft;  // song copies scanned again
  bool stopped = false;

  bool Take(std::size_t& left, std::size_t count) {
    if (count > left) stopped = true;
    if (stopped) return false;
    left -= count;
    return true;
  }
};

// A tag of a song block as recorded once for all songs: the text before it ends at
// `literalEnd` of the recording.
struct TSlot {
  std::size_t literalEnd;
  std::string name;
  bool mustBeEmpty;  // a play-state tag: recorded as if it had no value
};

// A song block scanned once with every value taken as a wall.
struct TRecording {
  std::string text;  // the block's text between and around its tags
  std::vector<TSlot> slots;
  bool bracket = false;  // the text holds a "["
};

struct TCopy {
  std::size_t start;
  std::size_t open;    // where a "[sv:" left unprocessed begins, or kNone
  std::size_t frozen;  // end of the last value holding "[sv:", or 0
};

// The scan of one text: the page, or one song's copy of a song block. It finds the first "[sv:"
// that has a "]" after it, replaces the tag and goes on from where the tag began, as if it
// started again at the beginning: a tag can be formed of the text around one that went.
class TScan {
 public:
  // `number` 0: the page's own text; n: the copy for song n. With `slots`, a song block is
  // recorded: each tag becomes a slot and nothing is looked up.
  TScan(TContext& context, std::string& out, int number, std::vector<TSlot>* slots = nullptr)
      : c_(context), out_(out), number_(number), inBlock_(number > 0 || slots), slots_(slots), floor_(out.size()) {}

  void Run(TRest& rest) {
    for (;;) {
      if (c_.stopped) break;
      std::size_t at = 0;
      if (const std::size_t reach = Straddle(rest.View())) {
        if (!c_.Take(c_.rescanLeft, reach)) break;
        rest.Prepend(std::string_view(out_).substr(out_.size() - reach));
        out_.resize(out_.size() - reach);
      } else if ((at = rest.View().find(kOpen)) == kNone) {
        break;
      }
      const std::string_view text = rest.View();
      const std::size_t close = text.find(']', at + kOpen.size());
      if (close == kNone) {
        open_ = out_.size() + at;
        break;
      }
      out_.append(text.substr(0, at));
      rest.Drop(at);
      Tag(rest, close - at);
    }
    out_.append(rest.View());
  }

  std::size_t Open() const { return open_; }
  std::size_t Frozen() const { return frozen_; }

 private:
  // How many of the output's last characters begin a "[sv:" that the rest completes; 0 when none.
  std::size_t Straddle(std::string_view rest) const {
    for (std::size_t reach = std::min<std::size_t>(3, out_.size() - floor_); reach > 0; --reach) {
      if (rest.size() >= kOpen.size() - reach && Last(out_, reach) == kOpen.substr(0, reach) &&
          rest.substr(0, kOpen.size() - reach) == kOpen.substr(reach))
        return reach;
    }
    return 0;
  }

  bool TailHasBracket(std::size_t floor) const {
    const std::string_view tail = Last(out_, std::min<std::size_t>(3, out_.size() - floor));
    return std::find(tail.begin(), tail.end(), '[') != tail.end();
  }

  // `number` 0: a tag of the page's own text.
  std::string_view Lookup(std::string_view name, int number) const {
    const std::string_view* found = number > 0 ? c_.values.FindForSong(name, number) : c_.values.Find(Trimmed(name));
    if (!found) return {};
    return found->empty() && name == "ImageUrl" ? kDefaultImage : *found;
  }

  // The tag takes the first `end` + 1 characters of the rest.
  void Tag(TRest& rest, std::size_t end) {
    const std::string_view name = rest.View().substr(kOpen.size(), end - kOpen.size());
    const bool isPlaying = name == "IsPlaying", notPlaying = name == "NotPlaying";
    const bool song = name == "Song" && !inBlock_;
    std::string_view value;
    if (slots_) {
      slots_->push_back({out_.size(), std::string(name), isPlaying || notPlaying});
      if (!isPlaying && !notPlaying) {
        rest.Drop(end + 1);
        floor_ = out_.size();  // a value stands here; each song's is checked for joins
        return;
      }
    } else {
      value = Lookup(name, number_);
    }
    rest.Drop(end + 1);
    if (!isPlaying && !notPlaying && !song) return Insert(rest, value);

    if (!value.empty() && !Freeze(value) && c_.Take(c_.rescanLeft, value.size())) rest.Prepend(value);
    if (song) return SongBlock(rest);
    const std::string_view closing = isPlaying ? "[/sv:IsPlaying]" : "[/sv:NotPlaying]";
    const std::size_t closeAt = rest.View().find(closing);
    if (closeAt == kNone) return;
    rest.Erase(closeAt, closing.size());
    if (c_.playState == (isPlaying ? "0" : "1")) rest.Drop(closeAt);
  }

  // A value holding "[sv:" is never scanned again, nor anything before it: a value naming its
  // own tag would be replaced without end.
  bool Freeze(std::string_view value) {
    if (value.find(kOpen) == kNone) return false;
    out_.append(value);
    frozen_ = floor_ = out_.size();
    return true;
  }

  void Insert(TRest& rest, std::string_view value) {
    if (value.empty() || Freeze(value)) return;
    if (!Joins(value, rest.View())) {
      out_.append(value);
      return;
    }
    if (c_.Take(c_.rescanLeft, value.size())) rest.Prepend(value);
  }

  // Whether a "[sv:" would begin before the end of `value` (which holds none) put between the
  // output and `rest`.
  bool Joins(std::string_view value, std::string_view rest) const {
    const std::string_view tail = Last(out_, std::min<std::size_t>(3, out_.size() - floor_));
    const std::string_view valueTail = Last(value, 3);
    if (tail.find('[') == kNone && valueTail.find('[') == kNone) return false;
    std::string before(tail);
    before.append(value.substr(0, 3)).append(rest.substr(0, 3 - std::min<std::size_t>(3, value.size())));
    std::string after(valueTail);
    after.append(rest.substr(0, 3));
    return OpensBefore(before, tail.size()) || OpensBefore(after, valueTail.size());
  }

  void SongBlock(TRest& rest) {
    const std::string_view text = rest.View();
    const std::size_t closeAt = text.find(kSongClose);
    const std::string_view block = closeAt == kNone ? std::string_view() : text.substr(0, closeAt);
    const std::vector<TCopy> copies = Copies(block);
    if (closeAt != kNone) rest.Drop(closeAt + kSongClose.size());
    if (c_.stopped) return;

    // Each copy was scanned on its own; this scan goes on from where the tag was: a tag may be
    // formed where copies meet, or begin with a "[sv:" a copy left open.
    for (const TCopy& copy : copies)
      if (copy.frozen > floor_) frozen_ = floor_ = copy.frozen;
    std::size_t first = kNone;
    for (const TCopy& copy : copies) {
      const std::size_t from = std::max(floor_, copy.start >= 3 ? copy.start - 3 : 0);
      if (from < copy.start) {
        const std::size_t at = std::string_view(out_).substr(from, copy.start + 3 - from).find(kOpen);
        if (at < copy.start - from) first = from + at;
      }
      if (first == kNone && copy.open != kNone && copy.open >= floor_) first = copy.open;
      if (first != kNone) break;
    }
    if (first == kNone || !c_.Take(c_.copiesLeft, out_.size() - first)) return;
    rest.Prepend(std::string_view(out_).substr(first));
    out_.resize(first);
  }

  // Appends the block's copy for each song, newest first.
  std::vector<TCopy> Copies(std::string_view block) {
    std::vector<TCopy> copies;
    if (block.empty() || c_.songCount <= 0) return copies;
    TRecording recording;
    recording.slots.reserve(static_cast<std::size_t>(std::count(block.begin(), block.end(), '[')));
    TRest recordedRest(block);
    TScan recorder(c_, recording.text, 0, &recording.slots);
    recorder.Run(recordedRest);
    recording.bracket = recording.text.find('[') != kNone;
    const std::size_t openFromEnd = recorder.Open() == kNone ? kNone : recording.text.size() - recorder.Open();
    copies.reserve(static_cast<std::size_t>(c_.songCount));
    for (int number = 1; number <= c_.songCount && !c_.stopped; ++number) {
      TCopy copy{out_.size(), kNone, 0};
      if (Fill(recording, number, copy.frozen)) {
        if (openFromEnd != kNone) copy.open = out_.size() - openFromEnd;
      } else {
        // A value joins with its neighbours here: this song's copy is scanned in full.
        out_.resize(copy.start);
        TRest rest(block);
        TScan scan(c_, out_, number);
        scan.Run(rest);
        copy.open = scan.Open();
        copy.frozen = scan.Frozen();
      }
      copies.push_back(copy);
      // Songs are much alike: room for the others, as large as the first, saves the copies
      // of a growing page.
      if (number == 1)
        out_.reserve(out_.size() + (out_.size() - copy.start) * static_cast<std::size_t>(c_.songCount) * 9 / 8);
    }
    return copies;
  }

  // Writes song `number`'s copy from the recording, as long as no value joins with what
  // surrounds it (the recording took every value as a wall); false when one does.
  bool Fill(const TRecording& recording, int number, std::size_t& frozen) {
    const std::size_t start = out_.size();
    // Mostly neither the block's text nor any value holds a "[": one look at the copy tells.
    if (!recording.bracket) {
      if (FillUnchecked(recording, number) && !std::memchr(out_.data() + start, '[', out_.size() - start)) return true;
      out_.resize(start);
    }
    std::size_t from = 0, floor = start;
    for (const TSlot& slot : recording.slots) {
      out_.append(recording.text, from, slot.literalEnd - from);
      from = slot.literalEnd;
      const std::string_view value = Lookup(slot.name, number);
      if (slot.mustBeEmpty) {
        if (!value.empty()) return false;
        continue;
      }
      if (TailHasBracket(floor)) return false;
      if (value.find(kOpen) != kNone) {
        out_.append(value);
        frozen = floor = out_.size();
        continue;
      }
      if (Last(value, 3).find('[') != kNone) return false;
      out_.append(value);
    }
    out_.append(recording.text, from);
    return true;
  }

  bool FillUnchecked(const TRecording& recording, int number) {
    std::size_t from = 0;
    for (const TSlot& slot : recording.slots) {
      out_.append(recording.text.data() + from, slot.literalEnd - from);
      from = slot.literalEnd;
      const std::string_view value = Lookup(slot.name, number);
      if (slot.mustBeEmpty && !value.empty()) return false;
      out_.append(value);
    }
    out_.append(recording.text.data() + from, recording.text.size() - from);
    return true;
  }

  TContext& c_;
  std::string& out_;
  int number_;
  bool inBlock_;
  std::vector<TSlot>* slots_;
  std::size_t floor_;  // no tag begins before this place of the output
  std::size_t frozen_ = 0;
  std::size_t open_ = kNone;
};

std::size_t Limit(double bytes) {
  return bytes >= static_cast<double>(SIZE_MAX) ? SIZE_MAX : static_cast<std::size_t>(bytes);
}

}  // namespace

std::string ExpandTemplate(std::string templateText, const THtmlValues& values, int songCount) {
  std::string out;
  out.reserve(templateText.size());
  const std::string_view* state = values.Find("Playing");
  const double brackets = static_cast<double>(std::count(templateText.begin(), templateText.end(), '['));
  const double size = static_cast<double>(templateText.size());
  // What a page of this template could hold without tags formed across values, twice.
  const double page = 2.0 * (std::max(songCount, 0) + 1.0) * (size + (brackets + 1.0) * static_cast<double>(values.LongestValue()));
  TContext context{values, songCount, state ? *state : std::string_view(), Limit(1048576.0 + 4.0 * size),
                   Limit(1048576.0 + page)};
  TRest rest(templateText);
  TScan(context, out, 0).Run(rest);
  return out;
}

}  // namespace sonvira
