#pragma once
// The song history as the XML output: the history itself in UTF-8, with the stylesheet
// instruction for browsers when one is wanted. The history never keeps the instruction.
#include <libxml/tree.h>

#include <string>

namespace sonvira {

std::string BuildXmlOutput(xmlDoc* history, bool withStylesheet);

}  // namespace sonvira
