#pragma once
// DTD validation against a DTD the caller has read itself, so that validating never fetches
// anything: the external subset a document names is never loaded.
#include <libxml/tree.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "lib/xml/Xml.h"

namespace sonvira {

struct TXmlDtdFree {
  void operator()(xmlDtd* dtd) const noexcept { xmlFreeDtd(dtd); }
};
using TXmlDtd = std::unique_ptr<xmlDtd, TXmlDtdFree>;

// Parses DTD text (an external subset). Throws TXmlError: "<name>: <message> (line L, column C)".
TXmlDtd ParseDtd(std::string_view bytes, const std::string& name);
// Reads the file through the Files seam and parses it; a file that cannot be read throws too.
TXmlDtd ReadDtdFile(const std::string& fileName);

// The public identifier of the document type declaration; empty without one.
std::string DocumentPublicId(const xmlDoc* document);

// One problem the validator reported, at `Node` (null when it concerns the whole document).
struct TXmlProblem {
  const xmlNode* Node = nullptr;
  std::string Message;
};
using TXmlProblemHandler = std::function<void(const TXmlProblem&)>;

// Validates `document` with `dtd` standing in for its external subset; the internal subset
// and the root name of its document type declaration still count. Each reported problem goes
// to `onProblem`, in the validator's order. True when the document is valid.
bool ValidateWithDtd(xmlDoc* document, xmlDtd* dtd, const TXmlProblemHandler& onProblem);

}  // namespace sonvira
