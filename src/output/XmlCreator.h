#pragma once
// The builder of XML connections: the song history itself, with the stylesheet instruction when
// the connection names a stylesheet.
#include <string>

#include "output/InfoCreator.h"

namespace sonvira {

class TXMLCreator : public TInfoCreator {
 public:
  explicit TXMLCreator(std::string stylesheetName = {}) : stylesheetName_(std::move(stylesheetName)) {}
  void Build() override;
  const std::string& StylesheetName() const { return stylesheetName_; }

 private:
  std::string stylesheetName_;  // only whether it is empty matters: the instruction names sonvira.xsl
};

}  // namespace sonvira
