#include "logging/PasswordMask.h"

#include <algorithm>

namespace sonvira {

namespace {

constexpr std::string_view kMask = "****";

// Where the password of "scheme://user:password@host/..." lies; npos when there is none.
struct TPasswordPlace {
  std::size_t Start = std::string::npos;
  std::size_t End = std::string::npos;
};

TPasswordPlace FindPassword(const std::string& address) {
  const std::size_t schemeEnd = address.find("://");
  const std::size_t authorityStart = schemeEnd == std::string::npos ? 0 : schemeEnd + 3;
  const std::size_t authorityEnd = std::min(address.find_first_of("/?#", authorityStart), address.size());
  const std::size_t at = address.rfind('@', authorityEnd);
  if (at == std::string::npos || at < authorityStart) return {};
  const std::size_t colon = address.find(':', authorityStart);
  if (colon == std::string::npos || colon > at) return {};
  return {colon + 1, at};
}

}  // namespace

std::string MaskAddressPassword(const std::string& address) {
  const TPasswordPlace place = FindPassword(address);
  if (place.Start == std::string::npos) return address;
  return address.substr(0, place.Start) + std::string(kMask) + address.substr(place.End);
}

std::string AddressPassword(const std::string& address) {
  const TPasswordPlace place = FindPassword(address);
  return place.Start == std::string::npos ? std::string() : address.substr(place.Start, place.End - place.Start);
}

std::string MaskPasswords(std::string text, std::initializer_list<std::string_view> secrets) {
  for (const std::string_view secret : secrets) {
    if (secret.empty()) continue;
    for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + kMask.size()))
      text.replace(at, secret.size(), kMask);
  }
  return text;
}

}  // namespace sonvira
