#pragma once
// The simulated player's media library: answers the rating question and file-name queries
// from the script, and owns the results it hands out until they are released.
#include <cstddef>
#include <cstdint>
#include <map>

#include "platform/Window.h"
#include "player/MediaLibrary.h"
#include "simplayer/SimScript.h"

namespace sonvira {

class TSimMediaLibrary {
 public:
  explicit TSimMediaLibrary(const TSimScript& script) : script_(script) {}
  ~TSimMediaLibrary();
  TSimMediaLibrary(const TSimMediaLibrary&) = delete;
  TSimMediaLibrary& operator=(const TSimMediaLibrary&) = delete;

  // Answers WM_ML_IPC; every other message answers 0.
  LResult HandleMessage(unsigned message, WParam wParam, LParam lParam);
  // Result arrays handed out by queries and not yet released.
  std::size_t OutstandingResults() const { return outstanding_.size(); }

 private:
  LResult Rating(WParam entry) const;
  LResult RunQuery(mlQueryStruct& query);
  LResult FreeResults(mlQueryStruct& query);

  const TSimScript& script_;
  std::map<itemRecord*, std::int32_t> outstanding_;  // record array → records in it
};

}  // namespace sonvira
