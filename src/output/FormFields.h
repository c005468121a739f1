#pragma once
// The song history as the fields of an HTML form: "Playing=", then per song (0 = newest)
// "Song[c][Name]=value" lines, each ended by CR LF.
#include <libxml/tree.h>

#include <string>
#include <string_view>

namespace sonvira {

// Letters, digits and ! $ ' ( ) * - . @ _ stay, a space becomes "+", every other byte "%XX";
// the text ends at its first zero byte.
std::string FormEncode(std::string_view text);

// The lines for the history; texts in the 8-bit code page before encoding.
std::string BuildFormFields(const xmlDoc* history);

}  // namespace sonvira
