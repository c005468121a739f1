/*
 * Fetches the version file over HTTP with libcurl, compares its text with the running version and
 * reports through message boxes, offering the home page when they differ.
 */
#include "ui/UpdateCheck.h"

#include <exception>

#include "lib/curl/Curl.h"
#include "platform/Shell.h"
#include "ui/Browser.h"

namespace sonvira {

namespace {

constexpr const char* kCaption = "Sonvira plug-in";

// libcurl write callback: appends each chunk to the string and returns the full byte count, which
// tells libcurl every byte was taken; any other value aborts the transfer.
std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* body) {
  static_cast<std::string*>(body)->append(data, size * count);
  return size * count;
}

}  // namespace

std::string FetchText(const std::string& address, const TProxySettings& proxy) {
  std::string body;
  TCurlEasy curl;
  curl.Set(CURLOPT_NOSIGNAL, 1L);
  curl.Set(CURLOPT_URL, address.c_str());
  curl.Set(CURLOPT_PROTOCOLS_STR, "http,https");
  curl.Set(CURLOPT_USERAGENT, "Sonvira Plug-in version 2.0");
  // The header list and the body string must live until Perform returns, because libcurl keeps the
  // pointers it was given.
  TCurlStringList headers;
  headers.Append("Accept: text/html, */*");
  curl.Set(CURLOPT_HTTPHEADER, headers.Get());
  curl.Set(CURLOPT_COOKIEFILE, "");  // cookies kept for this request's redirects, never stored
  // An HTTP status of 400 or more fails the transfer instead of returning the error page as the
  // body.
  curl.Set(CURLOPT_FAILONERROR, 1L);
  curl.Set(CURLOPT_WRITEFUNCTION, &AppendBody);
  curl.Set(CURLOPT_WRITEDATA, static_cast<void*>(&body));

  curl.SetProxy(proxy);
  curl.SetTimeouts({});
  curl.Perform();
  return body;
}

std::string NewerVersionText(const std::string& current, const std::string& available) {
  return "Newer version is available.\r\nCurrent version: " + current + "\r\nAvailable version: " + available +
         "\r\nDo you want to upgrade your plug-in version?";
}

void CheckForUpdates(const TFetchText& fetch, const TProxySettings& proxy, const std::string& current) {
  std::string available;
  try {
    available = fetch(kVersionFileAddress, proxy);
  } catch (const std::exception& error) {
    Shell().MessageBox(kCaption, error.what(), mb::Ok | mb::IconError);
    return;
  }
  // Byte-for-byte comparison: any extra whitespace or line ending in the file leads to the upgrade
  // question.
  if (available == current) {
    Shell().MessageBox(kCaption, "You have the most updated version.", mb::Ok | mb::IconInformation);
    return;
  }
  if (Shell().MessageBox("Confirm", NewerVersionText(current, available), mb::YesNo | mb::IconQuestion) == id::Yes)
    OpenInBrowser(kHomePageAddress);
}

}  // namespace sonvira
