#pragma once
// Elements parsed from a text, and an element written back as text, for the dialog models.
#include <libxml/tree.h>

#include <string>

#include "lib/xml/Xml.h"

namespace sonvira::test {

inline TXmlDocument ParseElement(const std::string& text) { return ParseXml(text, "test"); }
inline xmlNode* Root(const TXmlDocument& document) { return xmlDocGetRootElement(document.get()); }

// The element as compact XML.
inline std::string XmlText(const xmlNode* node) {
  xmlBuffer* buffer = xmlBufferCreate();
  xmlNodeDump(buffer, node->doc, const_cast<xmlNode*>(node), 0, 0);
  std::string text(reinterpret_cast<const char*>(xmlBufferContent(buffer)));
  xmlBufferFree(buffer);
  return text;
}

// A file of the source tree, as the core names files (Wine shows the Unix root as Z:).
inline std::string SourceFileName(const std::string& relative) {
#ifdef _WIN32
  return std::string("Z:") + SONVIRA_SOURCE_DIR + "/" + relative;
#else
  return std::string(SONVIRA_SOURCE_DIR) + "/" + relative;
#endif
}

}  // namespace sonvira::test
