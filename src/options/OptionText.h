#pragma once
// How option texts read as values: booleans and whole numbers, as the options file and the
// settings dialogs store them.
#include <cstdint>
#include <optional>
#include <string_view>

namespace sonvira {

// "true" or "false" in any letter case, or a decimal number (0 false, any other true);
// nothing for any other text, the empty one included.
std::optional<bool> BooleanFromText(std::string_view text);
// A decimal 32-bit signed number with an optional sign; nothing for any other text.
std::optional<std::int32_t> IntegerFromText(std::string_view text);

}  // namespace sonvira
