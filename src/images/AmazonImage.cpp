#include "images/AmazonImage.h"

#include <algorithm>
#include <utility>

#include "images/AmazonSoap.h"
#include "io/LiveStream.h"
#include "lib/curl/Curl.h"
#include "logging/Logging.h"
#include "platform/CodePage.h"

namespace sonvira {

namespace {

// A search answer is a few kilobytes and a cover picture some ten; anything far beyond that
// is not what we asked for and must not fill the memory of the player's process.
constexpr std::size_t kMaxAnswer = 4 * 1024 * 1024;
constexpr std::size_t kMaxPicture = 16 * 1024 * 1024;

constexpr const char* kConnectFailed = "Error while trying to connect Amazon Web Services";

struct TDownloadBuffer {
  std::string Bytes;
  std::size_t Limit;
};

// A short count makes curl stop the transfer.
std::size_t AppendToBuffer(void* context, const void* data, std::size_t count) {
  auto& buffer = *static_cast<TDownloadBuffer*>(context);
  if (count > buffer.Limit - buffer.Bytes.size()) return 0;
  buffer.Bytes.append(static_cast<const char*>(data), count);
  return count;
}

std::size_t WriteToStream(char* data, std::size_t size, std::size_t count, void* stream) {
  return static_cast<TStream*>(stream)->Write(data, size * count);
}

void SetUpTransfer(TCurlEasy& curl, const std::string& url, const TTransferTimeouts& timeouts, TStream& target) {
  curl.Set(CURLOPT_NOSIGNAL, 1L);
  curl.Set(CURLOPT_URL, url.c_str());
  curl.Set(CURLOPT_PROTOCOLS_STR, "http,https");
  curl.Set(CURLOPT_WRITEFUNCTION, &WriteToStream);
  curl.Set(CURLOPT_WRITEDATA, static_cast<TStream*>(&target));
  curl.SetTimeouts(timeouts);
}

}  // namespace

TAmazonImage::TAmazonImage(TProxySettings proxy, TAmazonService service)
    : proxy_(std::move(proxy)), service_(std::move(service)) {}

void TAmazonImage::Search(const std::string& keyword, TNameValueList* results) {
  if (!results) return;
  std::string sent = keyword;
  sent.erase(std::remove(sent.begin(), sent.end(), '"'), sent.end());
  KeywordRequest request;
  request.keyword = sent;
  request.page = "1";
  request.mode = "music";
  request.tag = "webservices-20";
  request.type_ = "lite";
  request.devtag = developerToken_;

  long status = 0;
  std::string reply;
  try {
    reply = Call(KeywordSearchEnvelope(service_.Namespace, request), status);
  } catch (const TCurlError&) {
    LogInfo(kConnectFailed);
    return;
  }
  const TAmazonAnswer answer = ReadAmazonAnswer(reply, imageSize_);
  // SOAP 1.1 sends faults with status 500; any other status outside 2xx is an HTTP error.
  const bool fault = answer.Kind == TAmazonAnswerKind::Fault && (status == 500 || (status >= 200 && status < 300));
  if (fault) {
    LogInfo("Error from Amazon: " + Utf8ToAnsi(answer.Text));
    return;
  }
  if (status < 200 || status >= 300) {
    LogInfo(kConnectFailed);
    return;
  }
  if (answer.Kind == TAmazonAnswerKind::Malformed) {
    LogInfo("Illegal characters in Amazon Web Services result");
    return;
  }
  if (answer.Kind != TAmazonAnswerKind::Picture) return;

  std::string contentType;
  std::string picture;
  try {
    picture = Download(answer.Text, contentType);
  } catch (const TCurlError&) {
    return;
  }
  if (contentType == "image/jpeg")
    LogDebug("Found Amazon image for " + sent);
  else
    picture.clear();
  results->Add("url", Utf8ToAnsi(answer.Text));
  results->Add("image", picture);
}

std::string TAmazonImage::Call(const std::string& envelope, long& status) const {
  TDownloadBuffer buffer{{}, kMaxAnswer};
  TLiveStream stream(&AppendToBuffer, &buffer, nullptr, nullptr);
  TCurlEasy curl;
  SetUpTransfer(curl, service_.Endpoint, service_.Timeouts, stream);
  curl.Set(CURLOPT_POST, 1L);
  curl.Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(envelope.size()));
  curl.Set(CURLOPT_POSTFIELDS, envelope.data());
  TCurlStringList headers;
  headers.Append("Content-Type: text/xml; charset=utf-8");
  headers.Append("SOAPAction: \"" + service_.Namespace + "\"");
  curl.Set(CURLOPT_HTTPHEADER, headers.Get());
  // No proxy is set here: curl takes the system's one from the environment, if any.
  curl.Perform();
  status = curl.ResponseCode();
  return std::move(buffer.Bytes);
}

std::string TAmazonImage::Download(const std::string& url, std::string& contentType) const {
  TDownloadBuffer buffer{{}, kMaxPicture};
  TLiveStream stream(&AppendToBuffer, &buffer, nullptr, nullptr);
  TCurlEasy curl;
  SetUpTransfer(curl, url, service_.Timeouts, stream);
  curl.Set(CURLOPT_HTTPGET, 1L);
  curl.Set(CURLOPT_FAILONERROR, 1L);
  // Picture hosts may move their files; a redirect stays on the web.
  curl.Set(CURLOPT_FOLLOWLOCATION, 1L);
  curl.Set(CURLOPT_MAXREDIRS, 5L);
  curl.Set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // Neither the picture host nor a host it redirects to can see the proxy's credentials.
  curl.SetProxy(proxy_);
  curl.Perform();
  const char* type = nullptr;
  CheckCurl(curl_easy_getinfo(curl.Get(), CURLINFO_CONTENT_TYPE, &type));
  contentType = type ? type : "";
  return std::move(buffer.Bytes);
}

}  // namespace sonvira
