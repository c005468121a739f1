#pragma once
// Delivery by FTP: the output stored as one file in a folder of an FTP server.
#include <string>

#include "lib/curl/TransferTimeouts.h"
#include "delivery/Transferrer.h"

namespace sonvira {

class TFtpTransferrer : public TTransferrer {
 public:
  explicit TFtpTransferrer(TTransferTimeouts timeouts = {});

  // Logs in, changes to the folder ("CWD " + folder; an empty or missing folder stays in the
  // login folder), stores the text in binary mode, replacing the file, and disconnects; passive
  // or active mode as the settings say. A failure on the way is logged at ERROR and comes back
  // failed with its reason: the server's refusing reply ("FTP 550 ..."), else curl's words. A
  // missing host, port, user name, file name or passive setting, or a port that is not a number,
  // throws TDeliverySettingError; an empty or missing password means none.
  TDeliveryResult TransferContent(const std::string& text) override;

 private:
  TTransferTimeouts timeouts_;
};

}  // namespace sonvira
