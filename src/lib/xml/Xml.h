#pragma once
// Thin owners of libxml2 documents and the few element helpers every XML reader here needs.
#include <libxml/tree.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace sonvira {

// What failed, with the parser's message and position where there is one.
class TXmlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TXmlDocumentFree {
  void operator()(xmlDoc* document) const noexcept { xmlFreeDoc(document); }
};
using TXmlDocument = std::unique_ptr<xmlDoc, TXmlDocumentFree>;

// Parses a document without network access, without loading an external DTD and without
// expanding external entities. `name` names the source in error messages. Throws TXmlError:
// "<name>: <message> (line L, column C)".
TXmlDocument ParseXml(std::string_view bytes, const std::string& name);
// Reads the file through the Files seam and parses it; a file that cannot be read throws too.
TXmlDocument ReadXmlFile(const std::string& fileName);
// UTF-8 with an XML declaration naming "UTF-8".
std::string SerializeXml(const xmlDoc* document, bool indent = true);
// Serialises and replaces the file in one step (see ReplaceFile). Throws TXmlError.
void WriteXmlFile(const xmlDoc* document, const std::string& fileName);

// The first child element (of that name, when one is given), or null.
xmlNode* FirstChildElement(const xmlNode* parent, std::string_view name = {});
// The next sibling element (of that name, when one is given), or null.
xmlNode* NextSiblingElement(const xmlNode* node, std::string_view name = {});
bool HasName(const xmlNode* node, std::string_view name);
// The text content of a node (empty for null).
std::string TextContent(const xmlNode* node);
// Appends an element with the text (no element content when `text` is empty).
xmlNode* AddTextChild(xmlNode* parent, std::string_view name, std::string_view text);

}  // namespace sonvira
