#pragma once
// The lookup table of the HTML template engine: the name=value lines taken from the song
// history ("Playing", then per song n, 1 being the newest, "Filename"+n, each field's name+n and
// "Image_"+k+"."+part+n), looked up by name without regard to letter case, the first line of a
// name winning. Kept per song, so that a lookup reads one song's few lines and building the
// table copies nothing the history already holds.
#include <libxml/tree.h>

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sonvira {

class THtmlValues {
 public:
  // The value of the first line of that name; null when there is none. Valid while the table
  // and the history it was built from live.
  const std::string_view* Find(std::string_view name) const;
  // The same as Find with the key `tag` + `number` trimmed of blanks and control characters, as
  // a tag inside a song block is looked up.
  const std::string_view* FindForSong(std::string_view tag, int number) const;
  int SongCount() const { return static_cast<int>(songs_.size()); }
  // The length of the longest value.
  std::size_t LongestValue() const { return longest_; }

 private:
  friend THtmlValues BuildValues(const xmlDoc* history);
  using TLine = std::pair<std::string_view, std::string_view>;  // name without its song number, value

  const std::string_view* FindInSong(std::size_t number, std::string_view name) const;
  // Texts the history does not hold as they are: composed names and converted values.
  std::string_view Keep(std::string text);

  std::optional<std::string_view> playing_;
  bool digitAtNameEnd_ = false;  // a line's name ends with a digit: a key can be read two ways
  std::size_t longest_ = 0;
  std::vector<std::vector<TLine>> songs_;
  std::deque<std::string> kept_;  // a deque never moves what it holds
};

// Texts in the 8-bit code page. The table borrows from `history`.
THtmlValues BuildValues(const xmlDoc* history);
// The number of Song elements of the history.
int CountSongs(const xmlDoc* history);

}  // namespace sonvira
