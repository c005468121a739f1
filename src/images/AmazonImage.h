#pragma once
// The cover picture from the Amazon web service: a keyword search in the music catalogue, the
// first product's picture address in the chosen size, and the picture downloaded from there.
#include <chrono>
#include <string>

#include "images/NameValueList.h"
#include "lib/curl/ProxySettings.h"
#include "lib/curl/TransferTimeouts.h"

namespace sonvira {

// Where the search goes. Tests point it at a local server.
struct TAmazonService {
  std::string Endpoint = "http://soap.amazon.com/onca/soap3";
  // The port type's namespace: of the operation, of the request type and of SOAPAction.
  std::string Namespace = "http://soap.amazon.com";
  // The search runs while the player's window waits for the refill: a dead or hung service
  // must give up soon, for the search and for the picture alike.
  TTransferTimeouts Timeouts{std::chrono::milliseconds(10000), std::chrono::seconds(10), 1};
};

class TAmazonImage {
 public:
  // The proxy is for the picture download; the search goes out with the system's settings.
  explicit TAmazonImage(TProxySettings proxy = {}, TAmazonService service = {});

  void SetDeveloperToken(const std::string& token) { developerToken_ = token; }
  void SetImageSize(const std::string& size) { imageSize_ = size; }
  const std::string& DeveloperToken() const { return developerToken_; }
  const std::string& ImageSize() const { return imageSize_; }
  bool IsConfigured() const { return !developerToken_.empty() && !imageSize_.empty(); }

  // Searches for `keyword` (double quotes removed) and appends "url=" with the picture's
  // address, then "image=" with its bytes, empty unless it came as image/jpeg. A fault, a
  // failed connection and an unreadable answer are logged at INFO and append nothing; so does,
  // without a log line, an answer without a picture address or a failed picture download.
  void Search(const std::string& keyword, TNameValueList* results);

 private:
  // The service's answer and its HTTP status; throws TCurlError when no answer came.
  std::string Call(const std::string& envelope, long& status) const;
  // The picture's bytes and content type; throws TCurlError when the download failed.
  std::string Download(const std::string& url, std::string& contentType) const;

  TProxySettings proxy_;
  TAmazonService service_;
  std::string developerToken_;
  std::string imageSize_;
};

}  // namespace sonvira
