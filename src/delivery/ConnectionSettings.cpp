/*
 * Reads a connection's text settings and parses numeric ones. ChildText takes the value of the
 * element's first child node, so "<port>21</port>" gives "21"; SettingText does the same starting
 * from the document's root element.
 */
#include "delivery/ConnectionSettings.h"

#include <charconv>

#include "history/XmlText.h"
#include "lib/xml/Xml.h"

namespace sonvira {

std::optional<std::string> ChildText(const xmlNode* parent, std::string_view name) {
  const xmlNode* element = FirstChildElement(parent, name);
  // A missing element and an element with no child node both read as absent, not as an empty
  // string.
  if (!element || !element->children) return std::nullopt;
  return NodeValue(element->children);
}

std::optional<std::string> SettingText(const xmlDoc* settings, std::string_view name) {
  return ChildText(xmlDocGetRootElement(settings), name);
}

std::optional<std::int32_t> DecimalValue(std::string_view text) {
  // from_chars takes "-" but not "+".
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Empty text, a bare sign, trailing characters ("21a") and values beyond 32 bits (out of range)
  // all give nothing.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace sonvira
