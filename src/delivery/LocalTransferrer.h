#pragma once
// Delivery to the local disk: the output written to path\filename.
#include <string>

#include "delivery/Transferrer.h"

namespace sonvira {

class TLocalTransferrer : public TTransferrer {
 public:
  // Writes exactly the text's bytes, through a temporary file renamed over the target, so a
  // reader of the target never sees half a page. Nothing is logged. A missing path or file name
  // throws TDeliverySettingError; a file that cannot be written throws TReplaceFileError.
  TDeliveryResult TransferContent(const std::string& text) override;
};

}  // namespace sonvira
