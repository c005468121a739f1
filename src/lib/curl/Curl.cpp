/*
 * Implements the libcurl wrappers. InitCurl runs the global set-up once and checks its stored
 * result on every call. CheckCurl and Perform turn failure codes into TCurlError. TCurlEasy ties
 * an easy handle to a heap error buffer that curl fills when an option is refused or a transfer
 * fails.
 */
#include "lib/curl/Curl.h"

#include <cerrno>
#include <mutex>
#include <new>
#include <utility>

namespace sonvira {

namespace {

// WSAECONNREFUSED: on Windows curl reports the socket's error, not an errno value.
constexpr long kWindowsConnectionRefused = 10061;

}  // namespace

void InitCurl() {
  static std::once_flag once;
  static CURLcode result = CURLE_OK;
  // call_once makes callers that arrive together wait until curl_global_init has finished.
  std::call_once(once, [] { result = curl_global_init(CURL_GLOBAL_DEFAULT); });
  CheckCurl(result);
}

std::string TCurlError::Reason() const {
  // curl's text says that a connection failed, not why; the system's error number does.
  if (osError_ == ECONNREFUSED || osError_ == kWindowsConnectionRefused) return what() + std::string(" (connection refused)");
  // Any other system error is added as its number.
  if (osError_ != 0) return what() + std::string(" (system error ") + std::to_string(osError_) + ")";
  return what();
}

void CheckCurl(CURLcode code, const char* errorBuffer) {
  if (code == CURLE_OK) return;
  // An empty error buffer falls back to curl's general text for the code.
  throw TCurlError(code, errorBuffer && *errorBuffer ? errorBuffer : curl_easy_strerror(code));
}

TCurlStringList& TCurlStringList::operator=(TCurlStringList&& other) noexcept {
  // Swapping hands the old list to other, whose destructor frees it.
  std::swap(list_, other.list_);
  return *this;
}

void TCurlStringList::Append(const std::string& text) {
  curl_slist* longer = curl_slist_append(list_, text.c_str());
  // On failure curl_slist_append returns null and leaves the old list as it was, so list_ is kept
  // and later freed.
  if (!longer) throw std::bad_alloc();
  list_ = longer;
}

// The buffer starts zero-filled, so it holds an empty text until curl writes to it.
TCurlEasy::TCurlEasy() : errors_(new char[CURL_ERROR_SIZE]()) {
  InitCurl();
  handle_.reset(curl_easy_init());
  if (!handle_) throw TCurlError(CURLE_FAILED_INIT, "Cannot create a curl handle");
  Set(CURLOPT_ERRORBUFFER, errors_.get());
}

TCurlEasy& TCurlEasy::operator=(TCurlEasy&& other) noexcept {
  std::swap(errors_, other.errors_);
  std::swap(handle_, other.handle_);
  return *this;
}

void TCurlEasy::SetProxy(const TProxySettings& proxy) {
  Set(CURLOPT_PROXY, proxy.Address.c_str());
  if (proxy.Address.empty()) return;
  if (proxy.Port > 0) Set(CURLOPT_PROXYPORT, static_cast<long>(proxy.Port));
  if (proxy.Username.empty()) return;
  Set(CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
  Set(CURLOPT_PROXYUSERNAME, proxy.Username.c_str());
  Set(CURLOPT_PROXYPASSWORD, proxy.Password.c_str());
}

void TCurlEasy::SetTimeouts(const TTransferTimeouts& timeouts) {
  Set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeouts.Connect.count()));
  Set(CURLOPT_ACCEPTTIMEOUT_MS, static_cast<long>(timeouts.Connect.count()));
  // Stall serves both as the FTP answer limit and as the low-speed window; both options take whole
  // seconds.
  Set(CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(timeouts.Stall.count()));
  Set(CURLOPT_LOW_SPEED_LIMIT, timeouts.StallSpeed);
  Set(CURLOPT_LOW_SPEED_TIME, static_cast<long>(timeouts.Stall.count()));
}

void TCurlEasy::Perform() {
  // Cleared first so that text left by an earlier transfer or option is never reported for this
  // one.
  errors_[0] = '\0';
  const CURLcode code = curl_easy_perform(handle_.get());
  if (code == CURLE_OK) return;
  long osError = 0;
  // The system's error is asked for only on a failed connect, the one case Reason explains.
  if (code == CURLE_COULDNT_CONNECT) curl_easy_getinfo(handle_.get(), CURLINFO_OS_ERRNO, &osError);
  throw TCurlError(code, *errors_.get() ? errors_.get() : curl_easy_strerror(code), osError);
}

long TCurlEasy::ResponseCode() const {
  long code = 0;
  CheckCurl(curl_easy_getinfo(handle_.get(), CURLINFO_RESPONSE_CODE, &code));
  return code;
}

std::string TCurlEasy::Escape(std::string_view text) const {
  std::unique_ptr<char, decltype(&curl_free)> escaped(
      curl_easy_escape(handle_.get(), text.data(), static_cast<int>(text.size())), &curl_free);
  // curl_easy_escape returns null when it cannot allocate.
  if (!escaped) throw std::bad_alloc();
  return escaped.get();
}

}  // namespace sonvira
