/*
 * Answers the media-library IPC: the rating of the current or an indexed entry, file-name queries
 * against the script's playlist, and the release of query results. RunQuery builds each itemRecord
 * array with null-terminated lists of extended entries and records it in outstanding_. FreeResults
 * frees only arrays found there, and the destructor frees whatever is left.
 */
#include "simplayer/SimMediaLibrary.h"

#include <cstring>
#include <string>
#include <vector>

namespace sonvira {

namespace {

char** NewExtendedInfo(const TSimFields& fields) {
  char** list = new char*[fields.size() + 1];
  std::size_t i = 0;
  for (const auto& [name, value] : fields) {
    // Name and value share one block as "name\0value\0". For example, {"PLAYCOUNT", "12"} takes 9
    // + 2 + 2 = 13 bytes.
    char* entry = new char[name.size() + value.size() + 2];
    std::memcpy(entry, name.c_str(), name.size() + 1);
    std::memcpy(entry + name.size() + 1, value.c_str(), value.size() + 1);
    list[i++] = entry;
  }
  list[i] = nullptr;
  return list;
}

void DeleteRecords(itemRecord* items, std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) {
    char** list = items[i].extendedInfo;
    // Relies on the null entry that NewExtendedInfo puts at the end of each list.
    for (char** entry = list; *entry != nullptr; ++entry) delete[] *entry;
    delete[] list;
  }
  delete[] items;
}

}  // namespace

TSimMediaLibrary::~TSimMediaLibrary() {
  for (const auto& [items, count] : outstanding_) DeleteRecords(items, count);
}

LResult TSimMediaLibrary::HandleMessage(unsigned message, WParam wParam, LParam lParam) {
  if (message != WM_ML_IPC) return 0;
  switch (lParam) {
    case ML_IPC_GET_RATING:
      return Rating(wParam);
    case ML_IPC_QUERY_BY_FILENAME:
      return wParam == 0 ? 0 : RunQuery(*reinterpret_cast<mlQueryStruct*>(wParam));
    case ML_IPC_FREE_QUERY_RESULTS:
      return wParam == 0 ? 0 : FreeResults(*reinterpret_cast<mlQueryStruct*>(wParam));
    default:
      return 0;
  }
}

LResult TSimMediaLibrary::Rating(WParam entry) const {
  const TSimEntry* found =
      entry == ML_CURRENT_ENTRY ? script_.Current() : script_.Entry(static_cast<std::int64_t>(entry));
  return found == nullptr ? 0 : found->Rating;
}

LResult TSimMediaLibrary::RunQuery(mlQueryStruct& query) {
  std::vector<const TSimEntry*> matches;
  const std::string text = query.query == nullptr ? std::string() : std::string(query.query);
  for (const TSimEntry& entry : script_.Playlist) {
    // A maxResults of 0 or less means no limit.
    if (query.maxResults > 0 && static_cast<std::int32_t>(matches.size()) >= query.maxResults) break;
    // Only library entries match, and only by exact, case-sensitive file name.
    if (entry.InLibrary && entry.FileName == text) matches.push_back(&entry);
  }
  query.results = {nullptr, 0, 0};
  // A query with no match still succeeds, with empty results.
  if (matches.empty()) return 1;

  const auto count = static_cast<std::int32_t>(matches.size());
  auto* items = new itemRecord[matches.size()]{};
  for (std::size_t i = 0; i < matches.size(); ++i) items[i].extendedInfo = NewExtendedInfo(matches[i]->LibraryInfo);
  // The array address is the key that FreeResults and the destructor look up.
  outstanding_[items] = count;
  query.results = {items, count, count};
  return 1;
}

LResult TSimMediaLibrary::FreeResults(mlQueryStruct& query) {
  itemRecord* items = query.results.items;
  if (items != nullptr) {
    const auto found = outstanding_.find(items);
    if (found == outstanding_.end()) return 0;  // not ours: leave it alone
    DeleteRecords(items, found->second);
    outstanding_.erase(found);
  }
  query.results = {nullptr, 0, 0};
  return 1;
}

}  // namespace sonvira
