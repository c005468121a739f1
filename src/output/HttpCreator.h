#pragma once
// The builder of HTTP Post connections: the song history as form fields, one per line.
#include "output/InfoCreator.h"

namespace sonvira {

class THttpCreator : public TInfoCreator {
 public:
  // Without a history nothing is built and Output stays as it was.
  void Build() override;
};

}  // namespace sonvira
