#pragma once
// The HTML template engine: "[sv:Name]" tags replaced by values of the song history, with
// song blocks repeated per song and blocks shown only in one play state.
#include <string>

#include "output/HtmlValues.h"

namespace sonvira {

// Expands the template. Values are inserted and never scanned again, so the expansion always
// ends and takes time in proportion to its output. `songCount` songs fill each song block.
std::string ExpandTemplate(std::string templateText, const THtmlValues& values, int songCount);

}  // namespace sonvira
