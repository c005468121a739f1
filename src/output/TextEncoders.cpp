/*
 * Encodes song texts for the history: XmlEscape maps four characters to entities in one pass, and
 * UrlEncode uses the shared percent encoder in its history file name style.
 */
#include "output/TextEncoders.h"

#include "lib/curl/PercentEncode.h"

namespace sonvira {

std::string XmlEscape(std::string_view text) {
  std::string result;
  // Text without special characters needs exactly this size; each entity grows the result.
  result.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '"': result += "&quot;"; break;
      case '&': result += "&amp;"; break;
      case '<': result += "&lt;"; break;
      case '>': result += "&gt;"; break;
      default: result += c;
    }
  }
  return result;
}

std::string UrlEncode(std::string_view text) { return PercentEncode(text, TPercentStyle::HistoryFileName); }

}  // namespace sonvira
