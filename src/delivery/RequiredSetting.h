#pragma once
// Delivery settings a transfer cannot go without. A missing or unusable one is a configuration
// fault, not a network failure: it leaves TransferContent for the pass to handle.
#include <libxml/tree.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace sonvira {

class TDeliverySettingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// SettingText of the connection's settings; throws TDeliverySettingError naming the setting
// when the read fails.
std::string RequiredSetting(const xmlDoc* settings, std::string_view name);

}  // namespace sonvira
