#pragma once
// The body of the form an HTTP connection posts: the builder's name=value lines, the
// connection's extra fields, and the second encoding pass over the values.
#include <string>
#include <string_view>
#include <vector>

namespace sonvira {

// Splits at every CR LF, CR or LF; a final line break makes no empty last line.
std::vector<std::string> SplitFormLines(std::string_view text);

// The pieces of the extra text between "&"s; runs of "&" make no empty pieces
// ("a=1&&b=2&" gives "a=1" and "b=2").
std::vector<std::string> SplitExtraFields(std::string_view extra);

// Writes as "%XX" (upper-case hexadecimal) every space, "#", "%", "*", "<", ">", "[", "]",
// every byte below 0x21 and every byte above 0x80; the rest stays. An empty value stays empty.
std::string EncodeFormValue(std::string_view value);

// The lines joined by "&", each value (the text after the line's first "=") passed through
// EncodeFormValue; names and lines without "=" stay as they are. Values are looked up by name:
// for a name that several lines share, the first of them gets its value encoded once per such
// line and the later ones keep their values unencoded. Receivers rely on this exact wire form.
std::string FormBody(const std::vector<std::string>& lines);

}  // namespace sonvira
