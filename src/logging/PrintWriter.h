#pragma once
// Writes texts, byte for byte, to a stream it borrows.
#include <string>

#include "io/Stream.h"

namespace sonvira {

class TPrintWriter {
 public:
  explicit TPrintWriter(TStream& stream) : stream_(&stream) {}

  // A short write (a full disk) throws TLogError rather than losing the text unnoticed.
  void PrintText(const std::string& text);
  // The text and CR LF, in one write so that a line never arrives in pieces.
  void PrintLine(const std::string& text);

 private:
  TStream* stream_;
};

}  // namespace sonvira
