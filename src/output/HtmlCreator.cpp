#include "output/HtmlCreator.h"

#include <stdexcept>

#include "io/WholeFile.h"
#include "output/HtmlTemplate.h"
#include "platform/HostPaths.h"

namespace sonvira {

std::string TemplatesFolder() { return HostFolder() + "Plugins\\Sonvira\\templates\\"; }

void THtmlCreator::Build() {
  // Others may read the template meanwhile; nobody may change it under the read.
  std::string page = ReadWholeFile<std::runtime_error>(TemplatesFolder() + templateName_, FileShare::Read);
  output_ = ExpandTemplate(std::move(page), BuildValues(document_), CountSongs(document_));
}

}  // namespace sonvira
