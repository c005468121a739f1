/*
 * Posts a connection's output as a URL-encoded form through libcurl, and turns a curl failure into
 * a short reason. TransferContent builds the field list and reads the url, then calls Post, which
 * records the answer's status line through the header callback. When the server answered with an
 * error status, FailureReason uses that status line instead of curl's own text.
 */
#include "delivery/HttpTransferrer.h"

#include <string_view>
#include <utility>
#include <vector>

#include "delivery/ConnectionSettings.h"
#include "delivery/FormBody.h"
#include "delivery/RequiredSetting.h"
#include "lib/curl/Curl.h"
#include "logging/Logging.h"
#include "logging/PasswordMask.h"

namespace sonvira {

namespace {

// Returning the full byte count tells curl the body was consumed; any other count makes curl abort
// the transfer.
std::size_t DiscardResponse(char*, std::size_t size, std::size_t count, void*) { return size * count; }

// Keeps the last status line ("HTTP/1.0 500 Internal Server Error"), for the failure's reason.
std::size_t KeepStatusLine(char* data, std::size_t size, std::size_t count, void* statusLine) {
  // Called once per header line, so a later status line (the final one after an interim answer)
  // replaces an earlier one.
  std::string_view header(data, size * count);
  if (header.starts_with("HTTP/")) {
    while (!header.empty() && (header.back() == '\r' || header.back() == '\n')) header.remove_suffix(1);
    *static_cast<std::string*>(statusLine) = header;
  }
  return size * count;
}

// "HTTP 500 Internal Server Error" for an error status, else curl's own words.
std::string FailureReason(const TCurlError& error, const std::string& statusLine) {
  // "HTTP/1.0 500 Internal Server Error" has its first space at index 8, which gives "HTTP 500
  // Internal Server Error". A status line without a space, or any other curl error, falls back to
  // curl's reason.
  const std::size_t space = statusLine.find(' ');
  if (error.Code() != CURLE_HTTP_RETURNED_ERROR || space == std::string::npos) return error.Reason();
  return "HTTP " + statusLine.substr(space + 1);
}

}  // namespace

THttpTransferrer::THttpTransferrer(TProxySettings proxy, TTransferTimeouts timeouts)
    : proxy_(std::move(proxy)), timeouts_(timeouts) {}

TDeliveryResult THttpTransferrer::TransferContent(const std::string& text) {
  // The output's form lines come first and the extra fields follow them; a missing extra setting
  // adds nothing.
  std::vector<std::string> lines = SplitFormLines(text);
  for (std::string& piece : SplitExtraFields(SettingText(Settings(), "extra").value_or("")))
    lines.push_back(std::move(piece));
  const std::string url = RequiredSetting(Settings(), "url");
  if (url.empty()) return {TDeliveryResult::TState::NothingSent, {}};
  std::string statusLine;
  try {
    Post(url, FormBody(lines), statusLine);
    return {};
  } catch (const TCurlError& error) {
    LogInfo(MaskAddressPassword(url) + " timed out");
    return TDeliveryResult::FailedFor(
        MaskPasswords(FailureReason(error, statusLine), {AddressPassword(url), proxy_.Password}));
  }
}

void THttpTransferrer::Post(const std::string& url, const std::string& body, std::string& statusLine) const {
  TCurlEasy curl;
  curl.Set(CURLOPT_NOSIGNAL, 1L);
  curl.Set(CURLOPT_URL, url.c_str());
  curl.Set(CURLOPT_PROTOCOLS_STR, "http,https");
  curl.Set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
  curl.Set(CURLOPT_POST, 1L);
  // The size is set so that curl does not measure the body as a zero-terminated string. The body
  // and the header list must outlive Perform, and they do as locals of this call.
  curl.Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl.Set(CURLOPT_POSTFIELDS, body.data());
  curl.Set(CURLOPT_USERAGENT, "Sonvira Plug-in version 2.0");
  TCurlStringList headers;
  headers.Append("Content-Type: application/x-www-form-urlencoded");
  headers.Append("Connection: close");
  curl.Set(CURLOPT_HTTPHEADER, headers.Get());
  // Makes a status of 400 or above fail as CURLE_HTTP_RETURNED_ERROR, the code FailureReason looks
  // for.
  curl.Set(CURLOPT_FAILONERROR, 1L);
  curl.Set(CURLOPT_WRITEFUNCTION, &DiscardResponse);
  curl.Set(CURLOPT_HEADERFUNCTION, &KeepStatusLine);
  curl.Set(CURLOPT_HEADERDATA, static_cast<void*>(&statusLine));

  curl.SetProxy(proxy_);
  curl.SetTimeouts(timeouts_);
  curl.Perform();
}

}  // namespace sonvira
