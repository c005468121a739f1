#pragma once
// An appender that prints each event's line to a stream through a TPrintWriter.
#include <memory>

#include "io/Stream.h"
#include "logging/Appender.h"
#include "logging/PrintWriter.h"

namespace sonvira {

class TWriterAppender : public TAppender {
 public:
  explicit TWriterAppender(std::unique_ptr<TLayout> layout = nullptr) : TAppender(std::move(layout)) {}

  // Writes to `stream` (borrowed) from now on, through a new writer that replaces the old one.
  void AttachStream(TStream& stream) { writer_ = std::make_unique<TPrintWriter>(stream); }
  // Forgets the stream, so that no writer outlives the stream it points into.
  void DetachStream() { writer_.reset(); }

  void WriteEvent(const TLoggingEvent& event) override;

  bool ImmediateFlush() const { return immediateFlush_; }
  void SetImmediateFlush(bool immediateFlush) { immediateFlush_ = immediateFlush; }

 protected:
  TPrintWriter* Writer() const { return writer_.get(); }

 private:
  std::unique_ptr<TPrintWriter> writer_;
  bool immediateFlush_ = true;  // every write reaches the stream at once; kept for configuration
};

}  // namespace sonvira
