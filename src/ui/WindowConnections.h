#pragma once
// The song window's connections. The window owns every connection it ever created; the
// connection list is only a view of the current ones, so that a pass still holding a connection
// the options no longer name can finish with it.
#include <memory>
#include <vector>

#include "delivery/TransferPasses.h"

namespace sonvira {

class TWindowConnections {
 public:
  // A new connection, owned until this object goes; not yet in the list.
  TConnection& Create(TConnectionParts parts);
  void Append(TConnection& connection) { list_.push_back(&connection); }
  // Empties the list; the connections stay alive.
  void ClearList() { list_.clear(); }
  const TConnectionList& ConnectionList() const { return list_; }
  std::size_t OwnedCount() const { return owned_.size(); }

 private:
  std::vector<std::unique_ptr<TConnection>> owned_;
  TConnectionList list_;
};

}  // namespace sonvira
