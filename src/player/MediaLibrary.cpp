/*
 * Reads from the media library over WM_ML_IPC: the rating in one message, the play count through a
 * filename query. GetLibraryPlayCount takes the current playlist entry's file from the player's
 * main window and lets the library fill a query record on the stack. It then reads the first
 * result's extended entries by name and finally asks the library to free the results.
 */
#include "player/MediaLibrary.h"

#include <cstring>

#include "player/WinampMessages.h"

namespace sonvira {

namespace {

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameNameIgnoringCase(const char* entryName, const std::string& name) {
  const std::size_t length = std::strlen(entryName);
  if (length != name.size()) return false;
  for (std::size_t i = 0; i < length; ++i)
    if (AsciiLower(entryName[i]) != AsciiLower(name[i])) return false;
  return true;
}

}  // namespace

std::optional<std::string> GetRecordExtendedItem(const itemRecord& record, const std::string& name) {
  if (record.extendedInfo == nullptr) return std::nullopt;
  // The list ends at a null address; each entry is a name and its value back to back.
  for (char** entry = record.extendedInfo; *entry != nullptr; ++entry) {
    // The value starts one byte past the name's terminating zero.
    if (SameNameIgnoringCase(*entry, name)) return std::string(*entry + std::strlen(*entry) + 1);
  }
  return std::nullopt;
}

std::int32_t GetLibraryRating(WindowHandle libraryWindow) {
  if (libraryWindow == 0) return 0;
  return static_cast<std::int32_t>(
      SendWindowMessage(libraryWindow, WM_ML_IPC, ML_CURRENT_ENTRY, ML_IPC_GET_RATING));
}

std::string GetLibraryPlayCount(WindowHandle mainWindow, WindowHandle libraryWindow) {
  if (libraryWindow == 0) return {};
  const LResult position = SendIpc(mainWindow, IPC_GETLISTPOS, 0);
  const std::string fileName = GetIpcString(mainWindow, IPC_GETPLAYLISTFILE, static_cast<WParam>(position));

  // At most one result is asked for, and the result list starts empty, so a library that fills
  // nothing leaves size 0.
  mlQueryStruct query{fileName.c_str(), 1, {nullptr, 0, 0}};
  const WParam queryAddress = reinterpret_cast<WParam>(&query);
  SendWindowMessage(libraryWindow, WM_ML_IPC, queryAddress, ML_IPC_QUERY_BY_FILENAME);
  std::string playCount;
  // Both checks keep items[0] from being read when the file is unknown.
  if (query.results.size >= 1 && query.results.items != nullptr) {
    playCount = GetRecordExtendedItem(query.results.items[0], "PLAYCOUNT").value_or(std::string());
  }
  // The library allocated the results; only it can free them, found or not.
  SendWindowMessage(libraryWindow, WM_ML_IPC, queryAddress, ML_IPC_FREE_QUERY_RESULTS);
  return playCount;
}

}  // namespace sonvira
