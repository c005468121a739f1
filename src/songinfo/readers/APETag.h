#pragma once
// An APE tag (version 1 or 2) at the end of a file, before an optional ID3v1 tag: a list
// of named text items.
#include <cstdint>
#include <string>
#include <vector>

#include "io/Stream.h"

namespace sonvira {

class TAPETag {
 public:
  struct TItem {
    std::string Key;
    std::string Value;  // at most 250 bytes, as stored (UTF-8 keeps its bytes)
  };

  // False when the 32 bytes where a footer would be cannot be read.
  bool Read(TStream& stream);
  // The footer "APETAGEX" was found.
  bool IsValid() const { return found_; }

  // The value of the first item whose key equals `key` ignoring letter case; empty when none.
  std::string ValueOf(const std::string& key) const;

  std::int32_t Version = 0;  // the footer's version (1000, 2000)
  std::int32_t TagSize = 0;  // items and footer, header excluded
  std::vector<TItem> Items;  // in file order

 private:
  bool found_ = false;
};

}  // namespace sonvira
