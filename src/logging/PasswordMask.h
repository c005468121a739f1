#pragma once
// Passwords kept out of what the plug-in shows: log lines, failure reasons, default names.
#include <initializer_list>
#include <string>
#include <string_view>

namespace sonvira {

// The address with the password of "user:password@" written as "****".
std::string MaskAddressPassword(const std::string& address);
// The password of an address's "user:password@", or empty.
std::string AddressPassword(const std::string& address);
// The text with each occurrence of each non-empty secret written as "****".
std::string MaskPasswords(std::string text, std::initializer_list<std::string_view> secrets);

}  // namespace sonvira
