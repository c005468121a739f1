#pragma once
// The builder of HTML connections: a template from the plug-in's templates folder filled with
// the song history.
#include <string>

#include "output/InfoCreator.h"

namespace sonvira {

class THtmlCreator : public TInfoCreator {
 public:
  explicit THtmlCreator(std::string templateName) : templateName_(std::move(templateName)) {}
  // Throws when the template cannot be read; Output then keeps the last page.
  void Build() override;
  const std::string& TemplateName() const { return templateName_; }

 private:
  std::string templateName_;
};

// Plugins\Sonvira\templates\ below the player's folder.
std::string TemplatesFolder();

}  // namespace sonvira
