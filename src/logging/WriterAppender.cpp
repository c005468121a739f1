/*
 * Prints an event's formatted line through the attached writer, then a second line for its
 * exception unless the layout skips exceptions.
 */
#include "logging/WriterAppender.h"

namespace sonvira {

void TWriterAppender::WriteEvent(const TLoggingEvent& event) {
  // Each of these checks reports the error and returns without throwing, so the caller never sees
  // that the line was dropped.
  if (IsClosed()) {
    ReportError("This appender is closed and cannot be written to.");
    return;
  }
  if (Layout() == nullptr) {
    ReportError("No layout set for the appender named " + Name() + ".");
    return;
  }
  if (writer_ == nullptr) {
    ReportError("No output stream set for the appender named " + Name() + ".");
    return;
  }
  writer_->PrintLine(Layout()->FormatEvent(event));
  if (!Layout()->SkipsExceptions() && event.HasException())
    writer_->PrintLine("Exception: " + event.ExceptionMessage());
}

}  // namespace sonvira
