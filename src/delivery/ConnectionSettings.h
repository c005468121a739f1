#pragma once
// Reading the settings of a connection element. The value of setting X is the value of the
// first child node of the first child element X; the read fails when that element is missing
// or has no child node (an empty element once the file has been saved and read again).
#include <libxml/tree.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sonvira {

// The value of the child element `name` of `parent`, in code page text; nothing when the
// read fails.
std::optional<std::string> ChildText(const xmlNode* parent, std::string_view name);
// The same for a setting of the connection element at the root of `settings`.
std::optional<std::string> SettingText(const xmlDoc* settings, std::string_view name);

// A decimal integer: an optional sign and digits, nothing else, within 32 bits.
std::optional<std::int32_t> DecimalValue(std::string_view text);

}  // namespace sonvira
