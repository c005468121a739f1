#pragma once
// Delivery by HTTP: the output's form fields and the connection's extra fields, posted as an
// HTML form (HTTP/1.0) to the connection's url.
#include <string>

#include "lib/curl/ProxySettings.h"
#include "lib/curl/TransferTimeouts.h"
#include "delivery/Transferrer.h"

namespace sonvira {

class THttpTransferrer : public TTransferrer {
 public:
  // The proxy is fixed here; the address and the extra fields are read at every transfer.
  explicit THttpTransferrer(TProxySettings proxy = {}, TTransferTimeouts timeouts = {});

  // A failed post (no connection, proxy refusal, time-out, a status of 400 or above) is logged
  // at INFO as "<url> timed out" and comes back failed with the real reason ("HTTP 500 Internal
  // Server Error", curl's words for a refused connection or a time-out). A url setting that
  // cannot be read throws TDeliverySettingError; one that reads as the empty text sends nothing.
  TDeliveryResult TransferContent(const std::string& text) override;

 private:
  // `statusLine`: the answer's last status line, also when the post failed.
  void Post(const std::string& url, const std::string& body, std::string& statusLine) const;

  TProxySettings proxy_;
  TTransferTimeouts timeouts_;
};

}  // namespace sonvira
