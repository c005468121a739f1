#pragma once
// The HTTP proxy of the options: for the HTTP deliveries, the cover download and the update
// check alike. Texts are in the 8-bit code page.
#include <cstdint>
#include <string>

namespace sonvira {

struct TProxySettings {
  std::string Address;   // host name or address; empty: no proxy
  std::int32_t Port = 0;  // 0: the port written in Address, else curl's default
  std::string Username;  // sent to the proxy only, with basic authentication; empty: none sent
  std::string Password;
};

}  // namespace sonvira
