/*
 * Wraps an APE tag reader, owned or borrowed, with the stream to read it from.
 */
#pragma once
#include <memory>

#include "io/Stream.h"
#include "songinfo/TagCreator.h"
#include "songinfo/readers/APETag.h"

namespace sonvira {

class TApeFileTag : public TTagCreator {
 public:
  explicit TApeFileTag(TStream& stream) : owned_(std::make_unique<TAPETag>()), reader_(*owned_), stream_(stream) {}
  TApeFileTag(TAPETag& reader, TStream& stream) : reader_(reader), stream_(stream) {}
  bool Fill(TSongInfo& song) override;

 private:
  // Declared before reader_ so it is built when the stream-only constructor binds reader_ to it;
  // null for a borrowed reader.
  std::unique_ptr<TAPETag> owned_;
  TAPETag& reader_;
  TStream& stream_;
};

// The six items an APE tag gives the record.
void CopyApeItems(const TAPETag& tag, TSongInfo& song);

}  // namespace sonvira
