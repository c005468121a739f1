/*
 * Reads one connection setting and turns its absence into a TDeliverySettingError whose message
 * names the missing setting.
 */
#include "delivery/RequiredSetting.h"

#include "delivery/ConnectionSettings.h"

namespace sonvira {

std::string RequiredSetting(const xmlDoc* settings, std::string_view name) {
  std::optional<std::string> text = SettingText(settings, name);
  if (!text) throw TDeliverySettingError("Missing setting \"" + std::string(name) + "\" in the connection");
  return *std::move(text);
}

}  // namespace sonvira
