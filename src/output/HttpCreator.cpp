/*
 * Renders the set history as form fields into Output; without a history, Output keeps its last
 * text.
 */
#include "output/HttpCreator.h"

#include "output/FormFields.h"

namespace sonvira {

void THttpCreator::Build() {
  if (document_) output_ = BuildFormFields(document_);
}

}  // namespace sonvira
