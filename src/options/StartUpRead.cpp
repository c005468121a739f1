/*
 * Performs the first read of the options file. It creates the default file when none exists,
 * parses the file, validates it against the local DTD only when it declares the expected public
 * id, and returns its connection elements even when validation fails. ConfigXmlError logs each
 * problem's node at DEBUG, with passwords masked.
 */
#include "options/StartUpRead.h"

#include <algorithm>

#include "lib/curl/PercentEncode.h"
#include "lib/xml/XmlValidation.h"
#include "logging/Logging.h"
#include "logging/PasswordMask.h"
#include "options/OptionsFile.h"
#include "platform/CodePage.h"
#include "platform/Files.h"

namespace sonvira {

namespace {

std::string NodeName(const xmlNode* node) {
  if (!node || node->type == XML_DOCUMENT_NODE) return "#document";
  if (node->type == XML_TEXT_NODE) return "#text";
  return node->name ? Utf8ToAnsi(reinterpret_cast<const char*>(node->name)) : std::string();
}

// Layout whitespace between elements is no content; every reader of the file skips it.
const xmlNode* FirstContentChild(const xmlNode* node) {
  const xmlNode* child = node->children;
  while (child && child->type == XML_TEXT_NODE && xmlIsBlankNode(child)) child = child->next;
  return child;
}

bool Validate(xmlDoc* document, const std::string& dtdFileName) {
  // A file that declares another document type is used without validation rather than rejected.
  if (DocumentPublicId(document) != kOptionsPublicId) {
    LogInfo(std::string("Config not validated: its document type is not \"") + kOptionsPublicId + "\"");
    return false;
  }
  TXmlDtd dtd;
  try {
    dtd = ReadDtdFile(dtdFileName);
  } catch (const TXmlError& error) {
    LogError(std::string("Cannot read the DTD: ") + error.what());
    return false;
  }
  // The callback logs each problem as it is found; the caller only logs the returned flag.
  return ValidateWithDtd(document, dtd.get(), [](const TXmlProblem& problem) { ConfigXmlError(problem.Node); });
}

}  // namespace

std::string DtdFileAddress(const std::string& path) {
  std::string forward = path;
  std::replace(forward.begin(), forward.end(), '\\', '/');
  return "file:///" + PercentEncode(forward, TPercentStyle::FileAddress);
}

void ConfigXmlError(const xmlNode* node) {
  LogDebug("XML error node: " + NodeName(node));
  if (!node || node->type == XML_DOCUMENT_NODE) return;
  // For a connection only the text of its name child is logged, so none of its other values reach
  // the log.
  if (node->type == XML_ELEMENT_NODE && HasName(node, "connection")) {
    if (const xmlNode* name = FirstChildElement(node, "name")) LogDebug("Value: " + Utf8ToAnsi(TextContent(name)));
    return;
  }
  const xmlNode* first = FirstContentChild(node);
  // Only a first child that is text or CDATA has a value to log; any other element logs its name
  // alone.
  if (!first || (first->type != XML_TEXT_NODE && first->type != XML_CDATA_SECTION_NODE)) return;
  // A password stays out of the log here as everywhere: the element's or an address's.
  const std::string value = Utf8ToAnsi(TextContent(first));
  if (HasName(node, "password")) LogDebug("value: ****");
  else if (HasName(node, "url") || HasName(node, "address")) LogDebug("value: " + MaskAddressPassword(value));
  else LogDebug("value: " + value);
}

TConnectionElements ReadConnectionElementsAtStartUp() {
  const std::string fileName = OptionsFileName();
  if (!FileExists(fileName)) {
    try {
      // A failed creation is only logged; the read below then fails as well and logs its own
      // error.
      CreateDefaultOptions();
    } catch (const TXmlError& error) {
      LogError(std::string("Cannot create the default options: ") + error.what());
    }
  }
  const std::string dtdFileName = DtdFileName();
  LogDebug("Dtd file: " + DtdFileAddress(dtdFileName));

  TConnectionElements result;
  try {
    result.Document = ReadXmlFile(fileName);
  } catch (const TXmlError& error) {
    // Left as it is: the user's file may be mended by hand; the plug-in goes on without it.
    LogError(std::string("Cannot read the options: ") + error.what());
    LogDebug("Config valid: False");
    return result;
  }
  const bool valid = Validate(result.Document.get(), dtdFileName);
  LogDebug(std::string("Config valid: ") + (valid ? "True" : "False"));
  // The elements are taken whatever `valid` says, so an invalid file still gives its connections.
  result.Elements = ConnectionElementsOf(result.Document.get());
  return result;
}

}  // namespace sonvira
