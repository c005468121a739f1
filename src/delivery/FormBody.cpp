/*
 * Builds the body of a form post. It splits the builder's text into lines and the extra text into
 * pieces, then joins them with their values percent-encoded. FormBody works on a copy of the lines
 * and encodes each value in place, by name.
 */
#include "delivery/FormBody.h"

#include <cstddef>
#include <unordered_map>

#include "lib/curl/PercentEncode.h"

namespace sonvira {

std::vector<std::string> SplitFormLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    // CR LF counts as one break, and a lone CR or LF as one each, so "a\r\n\nb" gives "a", "" and
    // "b".
    start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

std::vector<std::string> SplitExtraFields(std::string_view extra) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  // Skips every run of "&", so leading, repeated and trailing "&"s yield no empty pieces.
  while ((start = extra.find_first_not_of('&', start)) != std::string_view::npos) {
    const std::size_t end = extra.find('&', start);
    pieces.emplace_back(extra.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return pieces;
}

std::string EncodeFormValue(std::string_view value) { return PercentEncode(value, TPercentStyle::FormBody); }

std::string FormBody(const std::vector<std::string>& lines) {
  std::vector<std::string> fields = lines;
  // The first line of each name: the one whose value every line of that name rewrites.
  std::unordered_map<std::string, std::size_t> firstOfName;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::size_t equals = fields[i].find('=');
    if (equals == std::string::npos) continue;
    // emplace keeps the first index seen for a name, so a repeated name edits the first line
    // again. "x=a b" then "x=c" turns the first line into "x=a%2520b" and leaves "x=c" as it is.
    std::string& target = fields[firstOfName.emplace(fields[i].substr(0, equals), i).first->second];
    // The target's first "=" still ends its name, because encoding leaves "=" alone.
    const std::size_t valueStart = target.find('=') + 1;
    // An empty value ("x=") is left as it is.
    if (valueStart < target.size()) target.replace(valueStart, std::string::npos, EncodeFormValue(target.substr(valueStart)));
  }
  std::string body;
  // Lines without "=" are joined unchanged, between the "&"s like the rest.
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) body += '&';
    body += fields[i];
  }
  return body;
}

}  // namespace sonvira
