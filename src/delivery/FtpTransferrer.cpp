#include "delivery/FtpTransferrer.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

#include "delivery/ConnectionSettings.h"
#include "delivery/RequiredSetting.h"
#include "lib/curl/Curl.h"
#include "logging/Logging.h"
#include "logging/PasswordMask.h"

namespace sonvira {

namespace {

struct TUpload {
  std::string_view rest;
  bool storeSent = false;
  std::string lastRefusal;  // the server's last reply line of 400 or above
};

std::size_t ReadUpload(char* buffer, std::size_t size, std::size_t count, void* data) {
  auto& upload = *static_cast<TUpload*>(data);
  const std::size_t n = std::min(size * count, upload.rest.size());
  std::memcpy(buffer, upload.rest.data(), n);
  upload.rest.remove_prefix(n);
  return n;
}

// Watches the commands curl sends for the store command, and the server's replies; nothing of
// it is logged (the password goes by here too).
int WatchCommands(CURL*, curl_infotype type, char* data, std::size_t size, void* context) {
  auto& upload = *static_cast<TUpload*>(context);
  std::string_view line(data, size);
  if (type == CURLINFO_HEADER_OUT && line.starts_with("STOR ")) upload.storeSent = true;
  if (type == CURLINFO_HEADER_IN) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    // Not the last reply of all: curl may already have said QUIT and had its answer.
    if (line.starts_with('4') || line.starts_with('5')) upload.lastRefusal = line;
  }
  return 0;
}

// The server's refusal ("550 No such file or directory.") when the server refused; curl's words
// when there was no usable answer (no connection, a time-out).
std::string FailureReason(const TCurlError& error, const std::string& lastRefusal) {
  switch (error.Code()) {
    case CURLE_LOGIN_DENIED:
    case CURLE_QUOTE_ERROR:
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_REMOTE_DISK_FULL:
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_UPLOAD_FAILED:
    case CURLE_FTP_PORT_FAILED:
    case CURLE_WEIRD_SERVER_REPLY:
      if (!lastRefusal.empty()) return "FTP " + lastRefusal;
      break;
    default:
      break;
  }
  return error.Reason();
}

std::string HostForUrl(const std::string& host) {
  return host.find(':') != std::string::npos && !host.starts_with('[') ? "[" + host + "]" : host;
}

}  // namespace

TFtpTransferrer::TFtpTransferrer(TTransferTimeouts timeouts) : timeouts_(timeouts) {}

TDeliveryResult TFtpTransferrer::TransferContent(const std::string& text) {
  LogDebug("Setting ftp variables");
  const std::string username = RequiredSetting(Settings(), "username");
  const std::string password = SettingText(Settings(), "password").value_or("");
  const std::string host = RequiredSetting(Settings(), "host");
  const std::optional<std::int32_t> port = DecimalValue(RequiredSetting(Settings(), "port"));
  if (!port) throw TDeliverySettingError("The setting \"port\" of the connection is not a decimal number");
  const std::string folder = SettingText(Settings(), "folder").value_or("");
  const std::string filename = RequiredSetting(Settings(), "filename");
  const bool passive = RequiredSetting(Settings(), "passive") == "true";

  TUpload upload{text, false, {}};
  std::string reason;  // taken when the transfer fails, before closing the connection adds replies
  try {
    LogDebug("Creating ftp connection to " + host);
    TCurlEasy curl;
    curl.Set(CURLOPT_NOSIGNAL, 1L);
    // NOCWD: the file name goes to the store command whole; the folder is changed by the
    // quoted command alone, so that the server sees exactly "CWD " + folder.
    const std::string url = "ftp://" + HostForUrl(host) + ":" + std::to_string(*port) + "/" + curl.Escape(filename);
    curl.Set(CURLOPT_URL, url.c_str());
    curl.Set(CURLOPT_PROTOCOLS_STR, "ftp");
    curl.SetProxy({});  // never through a proxy
    curl.Set(CURLOPT_USERNAME, username.c_str());
    curl.Set(CURLOPT_PASSWORD, password.c_str());
    curl.Set(CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
    TCurlStringList commands;
    if (!folder.empty()) {
      commands.Append("CWD " + folder);
      curl.Set(CURLOPT_QUOTE, commands.Get());
    }
    curl.Set(CURLOPT_FTPPORT, passive ? nullptr : "-");
    curl.Set(CURLOPT_TRANSFERTEXT, 0L);
    curl.Set(CURLOPT_UPLOAD, 1L);
    curl.Set(CURLOPT_APPEND, 0L);
    curl.Set(CURLOPT_READFUNCTION, &ReadUpload);
    curl.Set(CURLOPT_READDATA, static_cast<void*>(&upload));
    curl.Set(CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(text.size()));
    // Each transfer has its own connection, closed with QUIT when the handle goes.
    curl.Set(CURLOPT_FORBID_REUSE, 1L);
    curl.Set(CURLOPT_VERBOSE, 1L);
    curl.Set(CURLOPT_DEBUGFUNCTION, &WatchCommands);
    curl.Set(CURLOPT_DEBUGDATA, static_cast<void*>(&upload));

    curl.SetTimeouts(timeouts_);
    try {
      curl.Perform();
    } catch (const TCurlError& error) {
      if (upload.storeSent) LogDebug("Putting " + filename + " to " + folder);
      reason = FailureReason(error, upload.lastRefusal);
      throw;
    }
    LogDebug("Putting " + filename + " to " + folder);
    return {};
  } catch (const TCurlError& error) {
    LogError(std::string("Error occured while transfering FTP:\r") + error.what());
    return TDeliveryResult::FailedFor(MaskPasswords(reason.empty() ? error.Reason() : reason, {password}));
  }
}

}  // namespace sonvira
