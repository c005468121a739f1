#pragma once
// Percent-encoding, as each text that goes into an address or a form needs it. The ways differ
// only in the bytes they keep and in how a blank is written.
#include <string>
#include <string_view>

namespace sonvira {

enum class TPercentStyle {
  // A song's file name in the history: letters, digits, ".", "[" and "]" stay; a blank as "%20".
  HistoryFileName,
  // A form field from the history: letters, digits and ! $ ' ( ) * - . @ _ stay; a blank as "+".
  FormField,
  // A value of the posted form, encoded once more: every byte from "!" to 0x80 stays but
  // # % * < > [ ]; a blank as "%20".
  FormBody,
  // A file:/// address: letters, digits and / : ! ' ( ) * - . _ ~ stay; a blank as "%20".
  FileAddress,
};

// Every byte the style does not keep written as "%" and two upper-case hexadecimal digits.
std::string PercentEncode(std::string_view text, TPercentStyle style);

}  // namespace sonvira
