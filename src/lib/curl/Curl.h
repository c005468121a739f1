#pragma once
// Thin owners of libcurl handles, the one-time global set-up, and the one way its failures
// become exceptions.
#include <curl/curl.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "lib/curl/ProxySettings.h"
#include "lib/curl/TransferTimeouts.h"

namespace sonvira {

// A failed libcurl call: the handle's error text when it wrote one, else curl's text for the code.
class TCurlError : public std::runtime_error {
 public:
  TCurlError(CURLcode code, const std::string& message, long osError = 0)
      : std::runtime_error(message), code_(code), osError_(osError) {}
  CURLcode Code() const { return code_; }
  // The message, and for a failed connect why it failed, such as "(connection refused)".
  std::string Reason() const;

 private:
  CURLcode code_;
  long osError_;  // the system's error of a failed connect, else 0
};

// curl_global_init, once per process, whichever thread asks first. Throws TCurlError when it
// failed (then every later call throws too). The process keeps the global state until it ends:
// a DLL must not clean it up while another part of the host may still use libcurl.
void InitCurl();

// Throws TCurlError for anything but CURLE_OK. `errorBuffer` (may be null) is the handle's
// CURLOPT_ERRORBUFFER.
void CheckCurl(CURLcode code, const char* errorBuffer = nullptr);

// A list of strings for header and command options (curl_slist).
class TCurlStringList {
 public:
  TCurlStringList() = default;
  TCurlStringList(TCurlStringList&& other) noexcept : list_(other.list_) { other.list_ = nullptr; }
  TCurlStringList& operator=(TCurlStringList&& other) noexcept;
  TCurlStringList(const TCurlStringList&) = delete;
  TCurlStringList& operator=(const TCurlStringList&) = delete;
  ~TCurlStringList() { curl_slist_free_all(list_); }

  // Copies the text; throws std::bad_alloc when curl cannot.
  void Append(const std::string& text);
  curl_slist* Get() const { return list_; }

 private:
  curl_slist* list_ = nullptr;
};

// An easy handle with its own error buffer. Options that point into other objects (string
// lists, callbacks' data) must outlive Perform.
class TCurlEasy {
 public:
  // Initialises libcurl when needed; throws TCurlError.
  TCurlEasy();
  TCurlEasy(TCurlEasy&& other) noexcept = default;
  // Swaps, so that each handle is always freed while its own error buffer still lives.
  TCurlEasy& operator=(TCurlEasy&& other) noexcept;
  ~TCurlEasy() = default;

  // Throws TCurlError for an option libcurl refuses. Only the types curl reads back from its
  // variadic argument are allowed: a plain int would be read as a long.
  template <typename T>
  void Set(CURLoption option, T value) {
    static_assert(std::is_same_v<T, long> || std::is_same_v<T, curl_off_t> || std::is_pointer_v<T>,
                  "curl options take long, curl_off_t or a pointer");
    CheckCurl(curl_easy_setopt(handle_.get(), option, value), errors_.get());
  }
  // The proxy for HTTP: an empty address means none, not even one from the environment. Its
  // credentials go to the proxy only, with basic authentication, and only when there is a user
  // name; no server credentials are ever set, so no server can see them.
  void SetProxy(const TProxySettings& proxy);
  // The connect and stall limits, and for FTP how long the server may take to answer a command
  // or, in active mode, to connect back.
  void SetTimeouts(const TTransferTimeouts& timeouts);
  // Runs the transfer; throws TCurlError with the handle's error text.
  void Perform();
  long ResponseCode() const;
  // Percent-encodes every byte but letters, digits and "-._~", for a part of a URL.
  std::string Escape(std::string_view text) const;
  CURL* Get() const { return handle_.get(); }

 private:
  struct TCleanup {
    void operator()(CURL* handle) const noexcept { curl_easy_cleanup(handle); }
  };
  // The buffer lives on the heap so that moving the owner keeps curl's pointer to it valid;
  // declared first, so it is freed after the handle.
  std::unique_ptr<char[]> errors_;
  std::unique_ptr<CURL, TCleanup> handle_;
};

}  // namespace sonvira
