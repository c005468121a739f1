/*
 * Serializes the history with an xml-stylesheet instruction linked before its first top-level node
 * for the length of the call. A guard unlinks and frees the instruction when the function leaves,
 * on return or throw.
 */
#include "output/XmlOutput.h"

#include "lib/xml/Xml.h"

namespace sonvira {

std::string BuildXmlOutput(xmlDoc* history, bool withStylesheet) {
  xmlNode* instruction = nullptr;
  // A document without nodes gets no instruction.
  if (withStylesheet && history->children) {
    instruction = xmlNewDocPI(history, BAD_CAST "xml-stylesheet", BAD_CAST "type=\"text/xsl\" href=\"sonvira.xsl\"");
    if (!instruction) throw TXmlError("Cannot create the stylesheet instruction.");
    xmlAddPrevSibling(history->children, instruction);
  }
  // Whatever the writer does, the instruction leaves the history again.
  struct TRemove {
    xmlNode* node;
    ~TRemove() {
      if (node) {
        xmlUnlinkNode(node);
        xmlFreeNode(node);
      }
    }
  } remove{instruction};
  return SerializeXml(history);
}

}  // namespace sonvira
