#include "lib/xml/Xml.h"

#include <libxml/parser.h>
#include <libxml/xmlsave.h>

#include <cstdint>
#include <mutex>

#include "io/WholeFile.h"
#include "io/ReplaceFile.h"

namespace sonvira {

namespace {

struct TParserContextFree {
  void operator()(xmlParserCtxt* context) const noexcept { xmlFreeParserCtxt(context); }
};

void InitXmlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { xmlInitParser(); });
}

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}

bool NameIs(const xmlNode* node, std::string_view name) {
  return name.empty() || (node->name && std::string_view(reinterpret_cast<const char*>(node->name)) == name);
}

}  // namespace

TXmlDocument ParseXml(std::string_view bytes, const std::string& name) {
  InitXmlOnce();
  std::unique_ptr<xmlParserCtxt, TParserContextFree> context(xmlNewParserCtxt());
  if (!context) throw TXmlError(name + ": out of memory");
  if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) throw TXmlError(name + ": document too large");
  TXmlDocument document(xmlCtxtReadMemory(context.get(), bytes.data(), static_cast<int>(bytes.size()),
                                          name.c_str(), nullptr,
                                          XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (!document || !context->wellFormed) {
    const xmlError* error = xmlCtxtGetLastError(context.get());
    std::string message = error && error->message ? Trimmed(error->message) : "not a well-formed document";
    if (error) message += " (line " + std::to_string(error->line) + ", column " + std::to_string(error->int2) + ")";
    throw TXmlError(name + ": " + message);
  }
  return document;
}

TXmlDocument ReadXmlFile(const std::string& fileName) {
  return ParseXml(ReadWholeFile<TXmlError>(fileName, FileShare::ReadWrite, INT32_MAX), fileName);
}

std::string SerializeXml(const xmlDoc* document, bool indent) {
  xmlChar* text = nullptr;
  int length = 0;
  xmlDocDumpFormatMemoryEnc(const_cast<xmlDoc*>(document), &text, &length, "UTF-8", indent ? 1 : 0);
  if (!text) throw TXmlError("Cannot write the XML document.");
  std::string result(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
  xmlFree(text);
  return result;
}

void WriteXmlFile(const xmlDoc* document, const std::string& fileName) {
  try {
    ReplaceFile(fileName, SerializeXml(document));
  } catch (const TReplaceFileError& error) {
    throw TXmlError(error.what());
  }
}

xmlNode* FirstChildElement(const xmlNode* parent, std::string_view name) {
  if (!parent) return nullptr;
  for (xmlNode* child = parent->children; child; child = child->next)
    if (child->type == XML_ELEMENT_NODE && NameIs(child, name)) return child;
  return nullptr;
}

xmlNode* NextSiblingElement(const xmlNode* node, std::string_view name) {
  if (!node) return nullptr;
  for (xmlNode* sibling = node->next; sibling; sibling = sibling->next)
    if (sibling->type == XML_ELEMENT_NODE && NameIs(sibling, name)) return sibling;
  return nullptr;
}

bool HasName(const xmlNode* node, std::string_view name) { return node && NameIs(node, name); }

std::string TextContent(const xmlNode* node) {
  if (!node) return {};
  xmlChar* text = xmlNodeGetContent(node);
  if (!text) return {};
  std::string result(reinterpret_cast<const char*>(text));
  xmlFree(text);
  return result;
}

xmlNode* AddTextChild(xmlNode* parent, std::string_view name, std::string_view text) {
  const std::string nameText(name), valueText(text);
  xmlNode* child = xmlNewChild(parent, nullptr, reinterpret_cast<const xmlChar*>(nameText.c_str()), nullptr);
  if (!child) throw TXmlError("Cannot create the element \"" + nameText + "\".");
  // Text as a text node: xmlNewChild's content argument would take "&" as an entity reference.
  if (!valueText.empty()) xmlNodeAddContentLen(child, reinterpret_cast<const xmlChar*>(valueText.data()),
                                               static_cast<int>(valueText.size()));
  return child;
}

}  // namespace sonvira
