#include "logging/PrintWriter.h"

#include "logging/LogError.h"

namespace sonvira {

void TPrintWriter::PrintText(const std::string& text) {
  if (text.empty()) return;
  if (stream_->Write(text.data(), text.size()) != text.size()) throw TLogError("Stream write error");
}

void TPrintWriter::PrintLine(const std::string& text) { PrintText(text + "\r\n"); }

}  // namespace sonvira
