/*
 * Converts texts between the UTF-8 of libxml2 nodes and the 8-bit code page.
 */
#include "history/XmlText.h"

#include "platform/CodePage.h"

namespace sonvira {

std::string NodeValue(const xmlNode* node) {
  if (!node || !node->content) return {};
  switch (node->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
      return Utf8ToAnsi(reinterpret_cast<const char*>(node->content));
    default:
      return {};
  }
}

std::optional<std::string> AttributeValue(const xmlNode* element, const char* name) {
  // A missing attribute gives nothing, while one that is present but empty gives an empty string.
  if (!element || !xmlHasProp(element, BAD_CAST name)) return std::nullopt;
  xmlChar* value = xmlGetProp(element, BAD_CAST name);
  std::string text = value ? Utf8ToAnsi(reinterpret_cast<const char*>(value)) : std::string();
  xmlFree(value);
  return text;
}

std::string DocumentText(std::string_view text) {
  std::string result = AnsiToUtf8(text);
  for (char& c : result) {
    const auto byte = static_cast<unsigned char>(c);
    // Every byte of a multi-byte UTF-8 sequence is 0x80 or above, so only single-byte control
    // characters are replaced.
    if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') c = '?';
  }
  return result;
}

}  // namespace sonvira
