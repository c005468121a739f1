/*
 * Serializes the set history into Output, adding the stylesheet instruction only when a stylesheet
 * name is set.
 */
#include "output/XmlCreator.h"

#include "output/XmlOutput.h"

namespace sonvira {

void TXMLCreator::Build() {
  if (document_) output_ = BuildXmlOutput(document_, !stylesheetName_.empty());
}

}  // namespace sonvira
