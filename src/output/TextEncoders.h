#pragma once
// The encoders through which song texts enter the song history document.
#include <string>
#include <string_view>

namespace sonvira {

// Replaces the double quote, ampersand, less-than and greater-than signs by their entities;
// the apostrophe stays. Escaped text is escaped again: "&amp;" becomes "&amp;amp;". The
// history holds HTML-ready text this way, which the template engine pastes unchanged.
std::string XmlEscape(std::string_view text);

// Byte by byte: letters, digits, ".", "[" and "]" stay, a space becomes "%20", every other
// byte "%" and two upper-case hexadecimal digits.
std::string UrlEncode(std::string_view text);

}  // namespace sonvira
