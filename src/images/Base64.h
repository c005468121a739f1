#pragma once
#include <string>
#include <string_view>

namespace sonvira {

// RFC 2045 alphabet with "=" padding and no line breaks, however long the text.
std::string Base64Encode(std::string_view bytes);

}  // namespace sonvira
