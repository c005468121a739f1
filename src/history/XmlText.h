#pragma once
// Texts crossing between the XML documents (UTF-8) and the 8-bit code page of the song record
// and the settings.
#include <libxml/tree.h>

#include <optional>
#include <string>
#include <string_view>

namespace sonvira {

// A node's own value in code page text, as the DOM gives it: the text of a text, CDATA, comment
// or processing instruction node; empty for other nodes and for null.
std::string NodeValue(const xmlNode* node);

// The attribute's value in code page text; nothing when the element has no such attribute.
std::optional<std::string> AttributeValue(const xmlNode* element, const char* name);

// Code page text made ready for a text node: UTF-8, with the characters XML 1.0 cannot hold
// (the control characters other than tab, line feed and carriage return) written as "?".
// Written as they are, they would make the saved file unreadable.
std::string DocumentText(std::string_view text);

}  // namespace sonvira
