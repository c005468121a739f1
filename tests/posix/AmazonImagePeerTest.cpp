// The Amazon lookup against a stand-in service on 127.0.0.1 (tests/peers/amazon_soap.py), and
// its picture download through tinyproxy with basic authentication.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "images/AmazonImage.h"
#include "platform/CodePage.h"
#include "posix/PeerProcess.h"
#include "songinfo/AmazonTag.h"
#include "support/KeywordSearchMembers.h"
#include "support/TempFolder.h"
#include "support/TransferSettings.h"

namespace sonvira {
namespace {

using namespace std::chrono_literals;
using TLines = std::vector<std::string>;

// Short limits for every transfer here, so the hung and absent service cases end well within
// kAtMost.
const TTransferTimeouts kShortTimeouts{2000ms, 1s, 1000};
constexpr auto kAtMost = 8s;

// The bytes the stand-in sends for /picture/jpeg/<size>.
std::string Jpeg(const std::string& size) { return "\xFF\xD8\xFF\xE0" + size + std::string("\0\r\n\xFF\xD9", 5); }

// One request as the stand-in read it.
struct TRequest {
  // The request line, e.g. POST /search/found/jpeg HTTP/1.1.
  std::string Line;
  // Headers in arrival order, each split at its first colon-space into name and value.
  std::vector<std::pair<std::string, std::string>> Headers;
  std::string Body;

  // Answers the first header with exactly this name, matched case-sensitively. Answers "(none)"
  // when there is none, which the proxy test compares against.
  std::string Header(const std::string& name) const {
    for (const auto& [key, value] : Headers)
      if (key == name) return value;
    return "(none)";
  }
};

class AmazonImagePeers : public testing::Test {
 protected:
  void SetUp() override {
    // Fixes the ANSI code page, so the keyword's non-ASCII byte converts the same on every
    // machine. TearDown resets it with an empty name.
    ASSERT_TRUE(SetAnsiCodePage("windows-1252"));
    std::filesystem::create_directories(Record());
    service_ = std::make_unique<test::TPeerProcess>(
        TLines{test::PeerPython(), test::PeerScript("amazon_soap.py"), "--record", Record().string()},
        (folder_.Path() / "amazon.stderr").string());
  }
  void TearDown() override { SetAnsiCodePage(""); }

  std::filesystem::path Record() const { return folder_.Path() / "record"; }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(service_->Port()); }
  TAmazonService Service(const std::string& path) const {
    return {.Endpoint = Base() + path, .Namespace = "urn:test-amazon", .Timeouts = kShortTimeouts};
  }

  // Searches with the key "KEY" and answers how long it took.
  std::chrono::milliseconds Search(const std::string& path, const std::string& size, const std::string& keyword,
                                   TNameValueList& results, const TProxySettings& proxy = {}) const {
    // A fresh TAmazonImage per search with the given proxy, so nothing carries over between cases.
    TAmazonImage amazon(proxy, Service(path));
    amazon.SetDeveloperToken("KEY");
    amazon.SetImageSize(size);
    const auto start = std::chrono::steady_clock::now();
    amazon.Search(keyword, &results);
    // Results come back through the pointer; only the elapsed time is returned.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  }

  std::vector<TRequest> Requests() const {
    std::vector<TRequest> requests;
    for (int n = 1; std::filesystem::exists(Record() / ("request-" + std::to_string(n))); ++n) {
      std::ifstream in(Record() / ("request-" + std::to_string(n)), std::ios::binary);
      const std::string raw(std::istreambuf_iterator<char>(in), {});
      // Splits head from body at the first blank line; the head is then read line by line.
      const std::size_t headEnd = raw.find("\r\n\r\n");
      std::istringstream head(raw.substr(0, headEnd));
      TRequest request;
      for (std::string line; std::getline(head, line);) {
        // getline leaves the CR of each CRLF, so it is dropped before parsing.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The first line is the request line; every later line is a header.
        if (request.Line.empty()) {
          request.Line = line;
        } else {
          const std::size_t colon = line.find(": ");
          request.Headers.emplace_back(line.substr(0, colon), line.substr(colon + 2));
        }
      }
      // The body starts after the four bytes CR LF CR LF.
      request.Body = raw.substr(headEnd + 4);
      requests.push_back(request);
    }
    return requests;
  }

  test::TTempFolder folder_;
  test::TLogRecorder log_;
  std::unique_ptr<test::TPeerProcess> service_;
};

TEST_F(AmazonImagePeers, SendsTheKeywordSearchThenFetchesThePicture) {
  TNameValueList results;
  TAmazonImage amazon({}, Service("/search/found/jpeg"));
  // The token holds XML special characters. The keyword holds quotes, <&> and a non-ASCII byte.
  // Together they check escaping and conversion on the wire.
  amazon.SetDeveloperToken("D<1>&T");
  amazon.SetImageSize("small");
  amazon.Search("Foo - The \"Best\" <&> Caf\xE9", &results);

  const std::vector<TRequest> requests = Requests();
  // Exactly two requests: the search, then the picture download.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].Line, "POST /search/found/jpeg HTTP/1.1");
  EXPECT_EQ(requests[0].Header("SOAPAction"), "\"urn:test-amazon\"");
  EXPECT_EQ(requests[0].Header("Content-Type"), "text/xml; charset=utf-8");
  const test::TKeywordSearchCall call = test::ReadKeywordSearchCall(requests[0].Body);
  EXPECT_EQ(call.OperationNamespace, "urn:test-amazon");
  // The keyword arrives without its double quotes and re-encoded from the ANSI code page to UTF-8,
  // with <&> kept. Apart from the token, the other members are fixed values.
  EXPECT_EQ(call.Members, (std::vector<std::pair<std::string, std::string>>{
                              {"keyword", "Foo - The Best <&> Caf\xC3\xA9"},
                              {"page", "1"},
                              {"mode", "music"},
                              {"tag", "webservices-20"},
                              {"type", "lite"},
                              {"devtag", "D<1>&T"}}));
  EXPECT_EQ(requests[1].Line, "GET /picture/jpeg/small HTTP/1.1");
  EXPECT_EQ(results.Value("url"), Base() + "/picture/jpeg/small");
  EXPECT_EQ(results.Value("image"), Jpeg("small"));
  // The log line keeps the keyword in the ANSI code page, quotes removed.
  EXPECT_EQ(log_.Lines(), TLines{"DEBUG Found Amazon image for Foo - The Best <&> Caf\xE9"});
}

TEST_F(AmazonImagePeers, ResultsAndLogLinesForEachKindOfAnswer) {
  const std::string found = "DEBUG Found Amazon image for Foo - Bar";
  const std::string connect = "INFO Error while trying to connect Amazon Web Services";
  struct Case {
    std::string path, size;
    std::string url;  // below the stand-in's address; empty: no result lines at all
    std::string image;
    TLines log;
  };
  // Each size is requested by name, and an unknown spelling such as Large falls back to small. A
  // redirect is followed. A non-JPEG picture still yields its url, with an empty image. Missing,
  // fault, malformed and no-details answers give no results, and each logs differently.
  const Case cases[] = {
      {"/search/found/jpeg", "small", "/picture/jpeg/small", Jpeg("small"), {found}},
      {"/search/found/jpeg", "medium", "/picture/jpeg/medium", Jpeg("medium"), {found}},
      {"/search/found/jpeg", "large", "/picture/jpeg/large", Jpeg("large"), {found}},
      {"/search/found/jpeg", "Large", "/picture/jpeg/small", Jpeg("small"), {found}},
      // The address is still reported for a picture that is no JPEG.
      {"/search/found/gif", "medium", "/picture/gif/medium", "", {}},
      {"/search/found/redirect", "large", "/picture/redirect/large", Jpeg("large"), {found}},
      {"/search/found/missing", "small", "", "", {}},
      {"/search/fault", "small", "", "", {"INFO Error from Amazon: There are no exact matches f\xFCr the search."}},
      {"/search/malformed", "small", "", "", {"INFO Illegal characters in Amazon Web Services result"}},
      {"/search/nodetails", "small", "", "", {}},
      {"/search/status404", "small", "", "", {connect}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " " + c.size);
    test::TLogRecorder log;
    TNameValueList results;
    Search(c.path, c.size, "Foo - Bar", results);
    // Either both url and image are present, or no result line at all.
    if (c.url.empty()) {
      EXPECT_EQ(results.Count(), 0u);
    } else {
      EXPECT_EQ(results.Count(), 2u);
      EXPECT_EQ(results.Value("url"), Base() + c.url);
      EXPECT_EQ(results.Value("image"), c.image);
    }
    EXPECT_EQ(log.Lines(), c.log);
  }
}

TEST_F(AmazonImagePeers, AHungOrAbsentServiceEndsTheSearchSoon) {
  const std::string connect = "INFO Error while trying to connect Amazon Web Services";
  struct Case {
    std::string endpoint;
    TLines log;
  };
  // Three ways to stall: the search never answers, the picture never comes after a good search, or
  // nothing listens on a free port.
  const Case cases[] = {
      {Base() + "/search/hang", {connect}},
      {Base() + "/search/found/hang", {}},  // the picture never comes
      {"http://127.0.0.1:" + std::to_string(test::FreePort()) + "/", {connect}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.endpoint);
    test::TLogRecorder log;
    TAmazonService service = Service("");
    service.Endpoint = c.endpoint;
    TAmazonImage amazon({}, service);
    amazon.SetDeveloperToken("KEY");
    amazon.SetImageSize("small");
    TNameValueList results;
    const auto start = std::chrono::steady_clock::now();
    amazon.Search("Foo - Bar", &results);
    // The Service timeouts keep every case under kAtMost.
    EXPECT_LT(std::chrono::steady_clock::now() - start, kAtMost);
    EXPECT_EQ(results.Count(), 0u);
    // A stalled picture download logs nothing, unlike a failed or absent search.
    EXPECT_EQ(log.Lines(), c.log);
  }
}

TEST_F(AmazonImagePeers, ThePictureAloneGoesThroughTheProxyAndOnlyTheProxySeesTheCredentials) {
  // A free port for tinyproxy, configured below with basic authentication and a log in the temp
  // folder.
  const int port = test::FreePort();
  std::ofstream(folder_.Path() / "tinyproxy.conf")
      << "Port " << port << "\nListen 127.0.0.1\nTimeout 30\nMaxClients 10\nBasicAuth user s3cret"
      << "\nLogLevel Info\nLogFile \"" << (folder_.Path() / "tinyproxy.log").string() << "\"\n";
  const test::TPeerProcess proxy({"/usr/bin/tinyproxy", "-d", "-c", (folder_.Path() / "tinyproxy.conf").string()},
                                 (folder_.Path() / "tinyproxy.stderr").string(), port);

  TNameValueList results;
  Search("/search/found/jpeg", "medium", "Foo - Bar", results, {"127.0.0.1", port, "user", "s3cret"});
  EXPECT_EQ(results.Value("image"), Jpeg("medium"));
  std::vector<TRequest> requests = Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].Header("Via"), "(none)");  // the search went directly
  EXPECT_NE(requests[1].Header("Via"), "(none)");
  for (const TRequest& request : requests) {
    EXPECT_EQ(request.Header("Authorization"), "(none)");
    EXPECT_EQ(request.Header("Proxy-Authorization"), "(none)");
  }

  // A refusing proxy fails the download: the address is not reported either.
  TNameValueList refused;
  // A wrong password makes the proxy refuse the download, and then no result line is kept at all.
  Search("/search/found/jpeg", "medium", "Foo - Bar", refused, {"127.0.0.1", port, "user", "wrong"});
  EXPECT_EQ(refused.Count(), 0u);
}

TEST_F(AmazonImagePeers, TagCreatorSearchesArtistDashAlbumAndStoresWhatCameBack) {
  struct Case {
    std::string path;
    std::string imageUrl;  // below the stand-in's address; empty: none
    int images;
  };
  const Case cases[] = {
      {"/search/found/jpeg", "/picture/jpeg/large", 1},
      {"/search/found/gif", "/picture/gif/large", 0},
      {"/search/fault", "", 0},  // the address the song had is gone too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The record folder keeps earlier cases' requests, so requests[before] is this case's search.
    const std::size_t before = Requests().size();
    // TAmazonTag searches for artist dash album with quotes removed. It replaces the song's
    // ImageUrl and appends a JPEG after the images the song already had.
    TAmazonTag tag({}, Service(c.path));
    tag.SetParams("KEY", "large");
    TSongInfo song;
    song.Artist = "Foo";
    song.Album = "The \"Best\"";
    song.ImageUrl = "http://earlier/cover.jpg";
    song.AddImage("image/png", "tag picture", "Cover", "");
    // Fill answers true in all three cases, the fault included.
    EXPECT_TRUE(tag.Fill(song));
    EXPECT_EQ(song.ImageUrl, c.imageUrl.empty() ? "" : Base() + c.imageUrl);
    // The tag picture added above stays at index 0. A downloaded JPEG is added at index 1, while a
    // GIF adds nothing.
    ASSERT_EQ(song.ImageCount(), 1 + c.images);
    if (c.images) {
      const TWAImage& image = song.GetImage(1);
      EXPECT_EQ(image.ContentType, "image/jpeg");
      EXPECT_EQ(image.Data, Jpeg("large"));
      EXPECT_EQ(image.ImageType, "Cover (front)");
      EXPECT_EQ(image.Description, "Amazon image");
    }
    const std::vector<TRequest> requests = Requests();
    ASSERT_GT(requests.size(), before);
    EXPECT_EQ(test::ReadKeywordSearchCall(requests[before].Body).Members.at(0),
              (std::pair<std::string, std::string>{"keyword", "Foo - The Best"}));
  }
}

}  // namespace
}  // namespace sonvira
