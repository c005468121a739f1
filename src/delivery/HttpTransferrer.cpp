#include "delivery/HttpTransferrer.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "delivery/ConnectionSettings.h"
#include "delivery/FormBody.h"
#include "delivery/RequiredSetting.h"
#include "lib/curl/Curl.h"
#include "logging/Logging.h"

namespace sonvira {

namespace {

std::size_t DiscardResponse(char*, std::size_t size, std::size_t count, void*) { return size * count; }

// The address with the password of user:password@ written as "****", for the log.
std::string AddressForLog(const std::string& url) {
  const std::size_t schemeEnd = url.find("://");
  const std::size_t authorityStart = schemeEnd == std::string::npos ? 0 : schemeEnd + 3;
  const std::size_t authorityEnd = std::min(url.find_first_of("/?#", authorityStart), url.size());
  const std::size_t at = url.rfind('@', authorityEnd);
  if (at == std::string::npos || at < authorityStart) return url;
  const std::size_t colon = url.find(':', authorityStart);
  if (colon == std::string::npos || colon > at) return url;
  return url.substr(0, colon + 1) + "****" + url.substr(at);
}

}  // namespace

THttpTransferrer::THttpTransferrer(TProxySettings proxy, TTransferTimeouts timeouts)
    : proxy_(std::move(proxy)), timeouts_(timeouts) {}

void THttpTransferrer::TransferContent(const std::string& text) {
  std::vector<std::string> lines = SplitFormLines(text);
  for (std::string& piece : SplitExtraFields(SettingText(Settings(), "extra").value_or("")))
    lines.push_back(std::move(piece));
  const std::string url = RequiredSetting(Settings(), "url");
  if (url.empty()) return;
  try {
    Post(url, FormBody(lines));
  } catch (const TCurlError&) {
    LogInfo(AddressForLog(url) + " timed out");
  }
}

void THttpTransferrer::Post(const std::string& url, const std::string& body) const {
  TCurlEasy curl;
  curl.Set(CURLOPT_NOSIGNAL, 1L);
  curl.Set(CURLOPT_URL, url.c_str());
  curl.Set(CURLOPT_PROTOCOLS_STR, "http,https");
  curl.Set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
  curl.Set(CURLOPT_POST, 1L);
  curl.Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl.Set(CURLOPT_POSTFIELDS, body.data());
  curl.Set(CURLOPT_USERAGENT, "Sonvira Plug-in version 2.0");
  TCurlStringList headers;
  headers.Append("Content-Type: application/x-www-form-urlencoded");
  headers.Append("Connection: close");
  curl.Set(CURLOPT_HTTPHEADER, headers.Get());
  curl.Set(CURLOPT_FAILONERROR, 1L);
  curl.Set(CURLOPT_WRITEFUNCTION, &DiscardResponse);

  // An empty proxy text also keeps curl from taking one from the environment.
  curl.Set(CURLOPT_PROXY, proxy_.Address.c_str());
  if (!proxy_.Address.empty()) {
    if (proxy_.Port > 0) curl.Set(CURLOPT_PROXYPORT, static_cast<long>(proxy_.Port));
    // Basic credentials go to the proxy with the first request. The target server never
    // gets them: no server credentials are set.
    curl.Set(CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
    curl.Set(CURLOPT_PROXYUSERNAME, proxy_.Username.c_str());
    curl.Set(CURLOPT_PROXYPASSWORD, proxy_.Password.c_str());
  }

  curl.Set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeouts_.Connect.count()));
  curl.Set(CURLOPT_LOW_SPEED_LIMIT, timeouts_.StallSpeed);
  curl.Set(CURLOPT_LOW_SPEED_TIME, static_cast<long>(timeouts_.Stall.count()));
  curl.Perform();
}

}  // namespace sonvira
