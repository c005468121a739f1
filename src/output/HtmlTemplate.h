#pragma once
// The HTML template engine: "[sv:Name]" tags replaced by values of the song history, with
// song blocks repeated per song and blocks shown only in one play state.
#include <string>

#include "output/HtmlValues.h"

namespace sonvira {

// Expands the template. After each tag the scan goes on where the tag began, so that a tag
// formed by the text around a removed one, or by a value and its neighbours, is replaced as if
// the scan always started again at the beginning. A value holding "[sv:" is not scanned again,
// and text scanned again is limited, so the expansion always ends. `songCount` songs fill each
// song block.
std::string ExpandTemplate(std::string templateText, const THtmlValues& values, int songCount);

}  // namespace sonvira
