/*
 * Owns connections through unique_ptr, so references stay valid as the vector grows.
 */
#include "ui/WindowConnections.h"

namespace sonvira {

TConnection& TWindowConnections::Create(TConnectionParts parts) {
  owned_.push_back(std::make_unique<TConnection>(std::move(parts)));
  return *owned_.back();
}

}  // namespace sonvira
