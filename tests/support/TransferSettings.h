#pragma once
// Transferrer test helpers: a connection settings document made from name/text pairs, and the
// log recorder.
#include <libxml/tree.h>

#include <string>
#include <utility>
#include <vector>

#include "lib/xml/Xml.h"
#include "support/LogRecorder.h"

namespace sonvira::test {

// <connection> with one child per pair; an empty text gives an element without a child node,
// as a saved and re-read options file has it.
inline TXmlDocument ConnectionSettings(const std::vector<std::pair<std::string, std::string>>& settings) {
  TXmlDocument document(xmlNewDoc(BAD_CAST "1.0"));
  xmlNode* root = xmlNewNode(nullptr, BAD_CAST "connection");
  xmlDocSetRootElement(document.get(), root);
  for (const auto& [name, text] : settings) AddTextChild(root, name, text);
  return document;
}

}  // namespace sonvira::test
