#pragma once
// The song window's first read of the options file: the default file when there is none,
// validation against the local DTD with every problem logged, and the connection elements,
// whatever the validation said.
#include <string>

#include "options/ConnectionElements.h"

namespace sonvira {

// "file:///" + the path with "\" turned into "/"; ASCII letters and digits, "/", ":" and
// ! ' ( ) * - . _ ~ kept, every other byte written as "%" and two upper-case hex digits.
std::string DtdFileAddress(const std::string& path);

// Logs one problem at DEBUG: "XML error node: " + the node's name; then, for a "connection"
// element, "Value: " + the text of its "name" child; for another node whose first child
// (layout whitespace aside) is text, "value: " + that text.
void ConfigXmlError(const xmlNode* node);

// Never writes over an existing file and never fetches anything: only a document that
// declares kOptionsPublicId is validated, with DtdFileName() read through the Files seam.
// A file that cannot be read is logged and gives no elements.
TConnectionElements ReadConnectionElementsAtStartUp();

}  // namespace sonvira
