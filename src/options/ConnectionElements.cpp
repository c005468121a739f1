/*
 * Collects pointers to the connection elements of a parsed options document.
 * ReadConnectionElements parses OptionsFileName() and keeps the document beside those pointers,
 * which point into it and can be used only while it lives.
 */
#include "options/ConnectionElements.h"

#include "logging/Logging.h"
#include "options/OptionsFile.h"
#include "platform/Files.h"

namespace sonvira {

std::vector<xmlNode*> ConnectionElementsOf(const xmlDoc* document) {
  std::vector<xmlNode*> elements;
  // A null document, as a failed read leaves, gives no elements.
  if (!document) return elements;
  const xmlNode* connections = FirstChildElement(xmlDocGetRootElement(document), "Connections");
  for (xmlNode* element = FirstChildElement(connections, "connection"); element; element = NextSiblingElement(element))
    elements.push_back(element);
  return elements;
}

TConnectionElements ReadConnectionElements() {
  TConnectionElements result;
  const std::string fileName = OptionsFileName();
  if (!FileExists(fileName)) return result;
  try {
    result.Document = ReadXmlFile(fileName);
  } catch (const TXmlError& error) {
    LogError(std::string("Cannot read the options: ") + error.what());
    return result;
  }
  result.Elements = ConnectionElementsOf(result.Document.get());
  return result;
}

}  // namespace sonvira
