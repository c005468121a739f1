#pragma once
// The connection editor's "Test": one real delivery of what a connection would deliver now,
// made from its settings as they stand in the editor, without touching its history.
#include <libxml/tree.h>

#include <string>

#include "delivery/ConnectionParts.h"

namespace sonvira {

struct TTrialOutcome {
  bool Delivered = false;
  std::string Text;  // what to show: where it went, or why it failed; never a password
};

// Delivers once the connection in `connection`: its saved history (one sample song when there
// is none) rendered with these settings. Writes no history file and no file but the delivered one.
TTrialOutcome TryDelivery(const xmlNode* connection, TConnectionParts parts);

// Where the connection in `settings` delivers, for people: the HTTP address (its password
// masked), "ftp://user@host:port/folder/file", or the Local Save path.
std::string DeliveryTarget(const xmlDoc* settings);

}  // namespace sonvira
