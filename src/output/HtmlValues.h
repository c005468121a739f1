#pragma once
// The lookup table of the HTML template engine: name=value lines taken from the song history.
#include <libxml/tree.h>

#include <string>
#include <string_view>
#include <unordered_map>

namespace sonvira {

class THtmlValues {
 public:
  // Adds a line; a name already present keeps its first value (lookups find the first line).
  void Add(std::string name, std::string value);
  // The first value of that name, compared without regard to letter case; null when none.
  const std::string* Find(std::string_view name) const;
  void Clear();

 private:
  // Names compared without regard to ASCII letter case, looked up without copying the name.
  struct TNameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const noexcept;
  };
  struct TNameEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept;
  };
  std::unordered_map<std::string, std::string, TNameHash, TNameEqual> values_;
};

// "Playing", then per song n (1 = newest) "Filename"+n, every child element's name+n and the
// "Image_"+k+"."+field+n keys of its images; texts in the 8-bit code page.
THtmlValues BuildValues(const xmlDoc* history);
// The number of Song elements of the history.
int CountSongs(const xmlDoc* history);

}  // namespace sonvira
