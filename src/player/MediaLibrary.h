#pragma once
// The media library's records and questions. The library answers on its own window (found by
// GetLibraryWindow); a player without a library gives window 0, and then nothing is asked.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/Window.h"

namespace sonvira {

// The library's message; lParam says what is asked.
constexpr unsigned WM_ML_IPC = WM_USER_MESSAGE + 4096;  // 5120
constexpr LParam ML_IPC_GET_RATING = 0x901;
constexpr LParam ML_IPC_QUERY_BY_FILENAME = 0x702;
constexpr LParam ML_IPC_FREE_QUERY_RESULTS = 0x705;
// wParam of ML_IPC_GET_RATING: the entry the player is playing.
constexpr WParam ML_CURRENT_ENTRY = static_cast<WParam>(-1);

// One library record. Only the last field is read here: a list of text addresses ended by a
// zero address, each text being a name, a zero byte, the value and a zero byte.
struct itemRecord {
  std::uint32_t unreadFields[9];
  char** extendedInfo;
};

// Filled by the library, released by it on ML_IPC_FREE_QUERY_RESULTS.
struct itemRecordList {
  itemRecord* items;
  std::int32_t size;       // records filled
  std::int32_t allocated;  // records allocated
};

struct mlQueryStruct {
  const char* query;
  std::int32_t maxResults;
  itemRecordList results;
};

// The player's target is 32-bit; there the layouts are the library's own.
static_assert(sizeof(void*) != 4 || sizeof(itemRecord) == 40);
static_assert(sizeof(void*) != 4 || offsetof(itemRecord, extendedInfo) == 36);
static_assert(sizeof(void*) != 4 || sizeof(itemRecordList) == 12);
static_assert(sizeof(void*) != 4 || sizeof(mlQueryStruct) == 20);
static_assert(sizeof(void*) != 4 || offsetof(mlQueryStruct, results) == 8);

// The value after the first extended entry whose name equals `name` ignoring (ASCII) case;
// nothing when the record has no list or no entry matches.
std::optional<std::string> GetRecordExtendedItem(const itemRecord& record, const std::string& name);

// The library's rating of the current song, unchanged; 0 without a library.
std::int32_t GetLibraryRating(WindowHandle libraryWindow);

// The library's "PLAYCOUNT" text for the current playlist entry's file; empty when the library
// does not know it (or there is no library). The results are always released.
std::string GetLibraryPlayCount(WindowHandle mainWindow, WindowHandle libraryWindow);

}  // namespace sonvira
