#pragma once
// The "connection" elements of the options file, with the document that owns them.
#include <vector>

#include "lib/xml/Xml.h"

namespace sonvira {

struct TConnectionElements {
  TXmlDocument Document;           // null when the file could not be read
  std::vector<xmlNode*> Elements;  // inside Document
};

// Below the root's first "Connections": its first child element "connection" and every
// sibling element after it, whatever its name.
std::vector<xmlNode*> ConnectionElementsOf(const xmlDoc* document);

// Reads OptionsFileName() without validation (the rebuild after the configuration dialog).
// A missing file gives no elements; an unreadable one is logged and gives none either.
TConnectionElements ReadConnectionElements();

}  // namespace sonvira
