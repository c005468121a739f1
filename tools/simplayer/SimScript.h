#pragma once
// What the simulated player plays: its playlist, its state and what its media library knows.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/Window.h"

namespace sonvira {

using TSimFields = std::vector<std::pair<std::string, std::string>>;

struct TSimEntry {
  std::string FileName{};
  std::string Title{};        // as the playlist shows it
  TSimFields Metadata{};      // answered by 290 and 296; names compared ignoring case
  std::int32_t Length = -1;   // s; -1 when not known
  std::int32_t Bitrate = 0;   // kbit/s
  std::int32_t PlayPosition = 0;  // ms; what the player reports once it moved to this entry
  bool InLibrary = true;      // whether the media library has a record for the file
  std::int32_t Rating = 0;    // the library's rating
  TSimFields LibraryInfo{};   // the library record's extended entries, e.g. {"PLAYCOUNT", "12"}
};

struct TSimScript {
  std::vector<TSimEntry> Playlist{};
  std::int32_t Position = 0;      // 0-based current entry
  std::int32_t PlayPosition = 0;  // ms; -1 when none
  std::int32_t PlayState = 0;     // 1 playing, 3 paused, 0 stopped
  std::uint32_t Version = 0x5035;
  bool HasLibrary = true;  // read when the player is made: it then creates its library window or not

  // The current entry, or none when the position is outside the playlist.
  const TSimEntry* Current() const { return Entry(Position); }
  const TSimEntry* Entry(std::int64_t index) const {
    if (index < 0 || index >= static_cast<std::int64_t>(Playlist.size())) return nullptr;
    return &Playlist[static_cast<std::size_t>(index)];
  }
};

// One message as a window of the simulated player received it.
struct TSimMessage {
  WindowHandle Window;
  unsigned Message;
  WParam WordParam;
  LParam LongParam;
};

}  // namespace sonvira
