// The HTTP and FTP transferrers against real servers on 127.0.0.1: a recording HTTP server,
// tinyproxy with basic authentication, and pyftpdlib in passive and active mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "delivery/Connection.h"
#include "delivery/FtpTransferrer.h"
#include "delivery/HttpTransferrer.h"
#include "lib/xml/Xml.h"
#include "platform/HostPaths.h"
#include "posix/PeerProcess.h"
#include "support/TempFolder.h"
#include "support/TransferSettings.h"

namespace sonvira {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using test::ConnectionSettings;
using test::ReadFile;
using test::TPeerProcess;
using TSettings = std::vector<std::pair<std::string, std::string>>;
using TLines = std::vector<std::string>;

// Short enough that a hung server fails the transfer within a few seconds: a transfer that
// stalls after its first bytes is caught without waiting for curl's speed average to fall.
const TTransferTimeouts kShortTimeouts{2000ms, 1s, 1000};
// Hung and dead servers must end the transfer well before curl's own defaults would.
constexpr auto kAtMost = 8s;

// One request as the recording server read it off the wire.
struct TRequest {
  std::string line;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  std::vector<std::string> Header(std::string name) const {
    std::vector<std::string> values;
    const auto lower = [](std::string text) {
      std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
      return text;
    };
    for (const auto& [key, value] : headers)
      if (lower(key) == lower(name)) values.push_back(value);
    return values;
  }
};

std::vector<TRequest> RecordedRequests(const std::filesystem::path& folder) {
  std::vector<TRequest> requests;
  for (int n = 1; std::filesystem::exists(folder / ("request-" + std::to_string(n))); ++n) {
    const std::string raw = ReadFile(folder / ("request-" + std::to_string(n)));
    const std::size_t headEnd = raw.find("\r\n\r\n");
    TRequest request;
    std::istringstream head(raw.substr(0, headEnd));
    std::getline(head, request.line);
    request.line.pop_back();  // CR
    for (std::string line; std::getline(head, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const std::size_t colon = line.find(':');
      request.headers.emplace_back(line.substr(0, colon), line.substr(line.find_first_not_of(' ', colon + 1)));
    }
    request.body = headEnd == std::string::npos ? "" : raw.substr(headEnd + 4);
    requests.push_back(request);
  }
  return requests;
}

class HttpTransferrerPeers : public testing::Test {
 protected:
  // A recording HTTP server in a folder of its own; `options` as http_receiver.py takes them.
  std::unique_ptr<TPeerProcess> StartReceiver(const std::filesystem::path& record, const TLines& options = {}) {
    std::filesystem::create_directories(record);
    TLines arguments = {test::PeerPython(), test::PeerScript("http_receiver.py"), "--record", record.string()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return std::make_unique<TPeerProcess>(arguments, (record / "stderr").string());
  }
  std::unique_ptr<TPeerProcess> StartTinyproxy(const std::string& user, const std::string& password) {
    const int port = test::FreePort();
    std::ofstream(folder_.Path() / "tinyproxy.conf")
        << "Port " << port << "\nListen 127.0.0.1\nTimeout 30\nMaxClients 10\nBasicAuth " << user << " " << password
        << "\nLogLevel Info\nLogFile \"" << (folder_.Path() / "tinyproxy.log").string() << "\"\n";
    return std::make_unique<TPeerProcess>(
        TLines{"/usr/bin/tinyproxy", "-d", "-c", (folder_.Path() / "tinyproxy.conf").string()},
        (folder_.Path() / "tinyproxy.stderr").string(), port);
  }
  // Transfers `text` to `url` and answers how long it took.
  std::chrono::milliseconds Post(const std::string& url, const std::string& text, const std::string& extra = "",
                                 const TProxySettings& proxy = {}) {
    const auto settings = ConnectionSettings({{"url", url}, {"extra", extra}});
    THttpTransferrer http(proxy, kShortTimeouts);
    http.SetSettings(settings.get());
    const auto start = std::chrono::steady_clock::now();
    last_ = http.TransferContent(text);
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  }

  test::TTempFolder folder_;
  test::TLogRecorder log_;
  TDeliveryResult last_;  // of the last Post
};

TEST_F(HttpTransferrerPeers, PostsTheFieldsAsAnHttp10Form) {
  const auto receiver = StartReceiver(folder_.Path() / "target");
  struct Case {
    std::string text, extra, body;
  };
  const Case cases[] = {
      // The builder's fields, then the extra ones; the builder's encoding is encoded once more.
      {"Playing=1\r\nSong[0][Title]=Rock+%26amp%3B+Roll\r\nSong[0][Filename]=D%3A%5Ca%20b.mp3\r\n", "key=abc&mode=full",
       "Playing=1&Song[0][Title]=Rock+%2526amp%253B+Roll&Song[0][Filename]=D%253A%255Ca%2520b.mp3&key=abc&mode=full"},
      {"Song[0][Image]=a%2Bb\r\nSong[0][Image]=c%2B\r\n", "",
       "Song[0][Image]=a%25252Bb&Song[0][Image]=c%2B"},
      {"", "a=1&&b=2&", "a=1&b=2"},
  };
  const std::string url = "http://127.0.0.1:" + std::to_string(receiver->Port()) + "/now/form.php?from=sonvira";
  for (const Case& c : cases) Post(url, c.text, c.extra);

  const std::vector<TRequest> requests = RecordedRequests(folder_.Path() / "target");
  ASSERT_EQ(requests.size(), std::size(cases));
  for (std::size_t i = 0; i < requests.size(); ++i) {
    const TRequest& request = requests[i];
    EXPECT_EQ(request.line, "POST /now/form.php?from=sonvira HTTP/1.0");
    EXPECT_EQ(request.body, cases[i].body);
    EXPECT_EQ(request.Header("Content-Length"), TLines{std::to_string(cases[i].body.size())});
    EXPECT_EQ(request.Header("Content-Type"), TLines{"application/x-www-form-urlencoded"});
    EXPECT_EQ(request.Header("User-Agent"), TLines{"Sonvira Plug-in version 2.0"});
    EXPECT_EQ(request.Header("Connection"), TLines{"close"});
    EXPECT_TRUE(request.Header("Authorization").empty());
  }
  EXPECT_EQ(log_.All(), "");
}

TEST_F(HttpTransferrerPeers, AFailedPostIsLoggedAsTimedOutAndEndsInTime) {
  const auto notFound = StartReceiver(folder_.Path() / "404", {"--status", "404"});
  const auto serverError = StartReceiver(folder_.Path() / "500", {"--status", "500"});
  const auto proxy = StartReceiver(folder_.Path() / "407", {"--status", "407"});
  const auto hanging = StartReceiver(folder_.Path() / "hang", {"--hang"});
  const auto silent = StartReceiver(folder_.Path() / "silent", {"--silent"});
  const std::string refused = std::to_string(test::FreePort());
  const auto at = [](const std::unique_ptr<TPeerProcess>& peer) { return "127.0.0.1:" + std::to_string(peer->Port()); };
  struct Case {
    std::string url, logged;
    std::string reason;  // the start of the reason the transfer gives back
    TProxySettings proxy;
  };
  const Case cases[] = {
      {"http://" + at(notFound) + "/form", "http://" + at(notFound) + "/form", "HTTP 404 Not Found", {}},
      {"http://" + at(serverError) + "/form", "http://" + at(serverError) + "/form", "HTTP 500 Internal Server Error", {}},
      {"http://" + at(hanging) + "/form", "http://" + at(hanging) + "/form", "Operation too slow", {}},
      {"http://" + at(silent) + "/form", "http://" + at(silent) + "/form", "Operation too slow", {}},
      {"http://127.0.0.1:" + refused + "/form", "http://127.0.0.1:" + refused + "/form", "Failed to connect", {}},
      // A password written into the address stays out of the log.
      {"http://me:pa55word@127.0.0.1:" + refused + "/x@y", "http://me:****@127.0.0.1:" + refused + "/x@y",
       "Failed to connect", {}},
      {"http://sonvira.invalid/form", "http://sonvira.invalid/form", "HTTP 407 Proxy Authentication Required",
       {"127.0.0.1", proxy->Port(), "listener", "pa55word"}},
  };
  for (const Case& c : cases) {
    const auto took = Post(c.url, "Playing=1\r\n", "", c.proxy);
    EXPECT_LT(took, kAtMost) << c.url;
    EXPECT_TRUE(last_.Failed()) << c.url;
    EXPECT_EQ(last_.Reason.rfind(c.reason, 0), 0u) << last_.Reason;
    if (c.reason == "Failed to connect") {
      EXPECT_TRUE(last_.Reason.ends_with("(connection refused)")) << last_.Reason;
    }
    EXPECT_EQ(last_.Reason.find("pa55word"), std::string::npos) << last_.Reason;
  }
  TLines expected;
  for (const Case& c : cases) expected.push_back("INFO " + c.logged + " timed out");
  EXPECT_EQ(log_.Lines(), expected);
  EXPECT_EQ(RecordedRequests(folder_.Path() / "404").size(), 1u);
  EXPECT_EQ(RecordedRequests(folder_.Path() / "hang").size(), 1u);
}

TEST_F(HttpTransferrerPeers, ThroughAProxyWithBasicAuthentication) {
  const auto proxy = StartTinyproxy("listener", "pr0xy-pass");
  const auto target = StartReceiver(folder_.Path() / "target");
  const auto asking = StartReceiver(folder_.Path() / "asking", {"--status", "401"});
  struct Case {
    const std::unique_ptr<TPeerProcess>& server;
    std::string password;
    std::size_t delivered;
    bool fails;
  };
  const Case cases[] = {
      {target, "pr0xy-pass", 1, false},
      {target, "wrong-pass", 0, true},
      // A server that asks for credentials never gets the proxy's.
      {asking, "pr0xy-pass", 1, true},
  };
  for (const Case& c : cases) {
    const std::string url = "http://127.0.0.1:" + std::to_string(c.server->Port()) + "/form";
    const std::filesystem::path record = folder_.Path() / (&c.server == &target ? "target" : "asking");
    const std::size_t before = RecordedRequests(record).size();
    const std::size_t logged = log_.Lines().size();
    Post(url, "Playing=1\r\n", "", {"127.0.0.1", proxy->Port(), "listener", c.password});

    const std::vector<TRequest> requests = RecordedRequests(record);
    ASSERT_EQ(requests.size() - before, c.delivered) << c.password;
    for (std::size_t i = before; i < requests.size(); ++i) {
      EXPECT_EQ(requests[i].body, "Playing=1");
      EXPECT_TRUE(requests[i].Header("Proxy-Authorization").empty());
      EXPECT_TRUE(requests[i].Header("Authorization").empty());
    }
    const TLines all = log_.Lines();
    const TLines lines(all.begin() + static_cast<std::ptrdiff_t>(logged), all.end());
    EXPECT_EQ(lines, c.fails ? TLines{"INFO " + url + " timed out"} : TLines{}) << c.password;
  }
  EXPECT_EQ(log_.All().find("pass"), std::string::npos);
}

// The recording server standing in for the proxy shows what the proxy is sent. Every transfer
// through the options' proxy (the cover download and the update check too) sets it up alike.
TEST_F(HttpTransferrerPeers, ProxyCredentialsGoToTheProxyWithTheFirstRequest) {
  const auto proxy = StartReceiver(folder_.Path() / "proxy");
  const std::string port = std::to_string(proxy->Port());
  struct Case {
    TProxySettings proxy;
    TLines credentials;
  };
  const Case cases[] = {
      {{"127.0.0.1", proxy->Port(), "listener", "pr0xy-pass"}, {"Basic bGlzdGVuZXI6cHIweHktcGFzcw=="}},
      {{"127.0.0.1", proxy->Port(), "listener", ""}, {"Basic bGlzdGVuZXI6"}},
      // Without a user name no credentials are sent at all.
      {{"127.0.0.1:" + port, 0, "", ""}, {}},
      {{"127.0.0.1:" + port, 0, "", "pr0xy-pass"}, {}},
  };
  for (const Case& c : cases) Post("http://sonvira.invalid/form", "Playing=0", "", c.proxy);

  const std::vector<TRequest> requests = RecordedRequests(folder_.Path() / "proxy");
  ASSERT_EQ(requests.size(), std::size(cases));
  for (std::size_t i = 0; i < requests.size(); ++i) {
    EXPECT_EQ(requests[i].line, "POST http://sonvira.invalid/form HTTP/1.0");
    EXPECT_EQ(requests[i].Header("Proxy-Authorization"), cases[i].credentials);
    EXPECT_TRUE(requests[i].Header("Authorization").empty());
    EXPECT_EQ(requests[i].body, "Playing=0");
  }
}

class FtpTransferrerPeers : public testing::Test {
 protected:
  static constexpr const char* kPassword = "s3cret-pw";

  void SetUp() override {
    root_ = folder_.Path() / "ftproot";
    std::filesystem::create_directories(root_ / "upload");
    server_ = StartServer(kPassword);
  }
  std::unique_ptr<TPeerProcess> StartServer(const std::string& password) {
    return std::make_unique<TPeerProcess>(
        TLines{test::PeerPython(), test::PeerScript("ftp_server.py"), "--root", root_.string(), "--user", "sonvira",
               "--password", password, "--log", (folder_.Path() / "commands").string()},
        (folder_.Path() / "ftp.stderr").string());
  }
  TSettings Settings(int port, const std::string& passive = "true") const {
    return {{"host", "127.0.0.1"}, {"port", std::to_string(port)}, {"passive", passive}, {"username", "sonvira"},
            {"password", kPassword}, {"folder", "upload"},          {"filename", "now.html"}};
  }
  static TSettings With(TSettings settings, const std::string& name, const std::string& text) {
    for (auto& setting : settings)
      if (setting.first == name) setting.second = text;
    return settings;
  }
  // Transfers the text and answers the commands the server received meanwhile.
  TLines Transfer(const TSettings& settings, const std::string& text, std::chrono::milliseconds* took = nullptr) {
    const std::size_t before = ReadFile(folder_.Path() / "commands").size();
    const auto document = ConnectionSettings(settings);
    TFtpTransferrer ftp(kShortTimeouts);
    ftp.SetSettings(document.get());
    const auto start = std::chrono::steady_clock::now();
    last_ = ftp.TransferContent(text);
    if (took) *took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    // The server may still be writing the QUIT it just received.
    std::this_thread::sleep_for(50ms);
    TLines commands;
    std::istringstream in(ReadFile(folder_.Path() / "commands").substr(before));
    for (std::string line; std::getline(in, line);) commands.push_back(line);
    return commands;
  }
  static bool Sent(const TLines& commands, const std::string& command) {
    return std::find(commands.begin(), commands.end(), command) != commands.end();
  }
  static bool SentOneOf(const TLines& commands, const TLines& verbs) {
    return std::any_of(commands.begin(), commands.end(), [&](const std::string& command) {
      return std::any_of(verbs.begin(), verbs.end(), [&](const std::string& verb) { return command.rfind(verb, 0) == 0; });
    });
  }

  test::TTempFolder folder_;
  std::filesystem::path root_;
  std::unique_ptr<TPeerProcess> server_;
  test::TLogRecorder log_;
  TDeliveryResult last_;  // of the last Transfer
};

TEST_F(FtpTransferrerPeers, StoresTheBytesInPassiveOrActiveMode) {
  const std::string page = "<p>Caf\xE9</p>\r\n\0\n\x1A end"s;
  struct Case {
    std::string passive;
    bool inPassiveMode;
  };
  const Case cases[] = {{"true", true}, {"false", false}, {"True", false}};
  for (const Case& c : cases) {
    std::ofstream(root_ / "upload" / "now.html") << std::string(3000, 'o');  // replaced, not appended to
    const std::size_t logged = log_.Lines().size();

    const TLines commands = Transfer(Settings(server_->Port(), c.passive), page);
    EXPECT_EQ(ReadFile(root_ / "upload" / "now.html"), page) << c.passive;
    EXPECT_EQ(last_.State, TDeliveryResult::TState::Delivered);
    EXPECT_TRUE(Sent(commands, "USER sonvira") && Sent(commands, "CWD upload") && Sent(commands, "TYPE I") &&
                Sent(commands, "STOR now.html") && Sent(commands, "QUIT"))
        << testing::PrintToString(commands);
    EXPECT_EQ(SentOneOf(commands, {"PASV", "EPSV"}), c.inPassiveMode) << c.passive;
    EXPECT_EQ(SentOneOf(commands, {"PORT", "EPRT"}), !c.inPassiveMode) << c.passive;
    const TLines all = log_.Lines();
    const TLines lines(all.begin() + static_cast<std::ptrdiff_t>(logged), all.end());
    EXPECT_EQ(lines, (TLines{"DEBUG Setting ftp variables", "DEBUG Creating ftp connection to 127.0.0.1",
                             "DEBUG Putting now.html to upload"}));
  }
}

TEST_F(FtpTransferrerPeers, AnEmptyFolderStaysInTheLoginFolderAndAnEmptyPasswordIsNone) {
  server_ = StartServer("");
  const TLines commands = Transfer(With(With(Settings(server_->Port()), "folder", ""), "password", ""), "page");
  EXPECT_EQ(ReadFile(root_ / "now.html"), "page");
  EXPECT_FALSE(SentOneOf(commands, {"CWD"})) << testing::PrintToString(commands);
  EXPECT_EQ(log_.Lines().back(), "DEBUG Putting now.html to ");
}

TEST_F(FtpTransferrerPeers, AFailureIsLoggedWithTheClientsMessageAndEndsInTime) {
  const auto silent = std::make_unique<TPeerProcess>(
      TLines{test::PeerPython(), test::PeerScript("http_receiver.py"), "--record", folder_.Path().string(), "--silent"},
      (folder_.Path() / "silent.stderr").string());
  const int refused = test::FreePort();
  struct Case {
    TSettings settings;
    std::string message;  // a part of curl's message
    bool putting;         // the store command was reached
    std::string reason;   // the start of the reason the transfer gives back
  };
  const Case cases[] = {
      {With(Settings(server_->Port()), "password", "wrong-pw"), "530", false, "FTP 530 "},
      {With(Settings(server_->Port()), "folder", "nowhere"), "550", false, "FTP 550 "},
      {With(With(Settings(server_->Port()), "folder", ""), "filename", "upload"), "550", true, "FTP 550 "},  // a folder
      {With(Settings(server_->Port()), "folder", "hang"), "timeout", false, "server response timeout"},
      {Settings(silent->Port()), "timeout", false, "server response timeout"},
      {Settings(refused), "connect", false, "Failed to connect"},
  };
  for (const Case& c : cases) {
    const std::size_t logged = log_.Lines().size();
    std::chrono::milliseconds took{};
    Transfer(c.settings, "page", &took);
    EXPECT_LT(took, kAtMost) << c.message;
    EXPECT_TRUE(last_.Failed()) << c.message;
    EXPECT_EQ(last_.Reason.rfind(c.reason, 0), 0u) << last_.Reason;

    const TLines all = log_.Lines();
    const TLines lines(all.begin() + static_cast<std::ptrdiff_t>(logged), all.end());
    ASSERT_EQ(lines.size(), c.putting ? 4u : 3u) << log_.All();
    EXPECT_EQ(lines[1].rfind("DEBUG Creating ftp connection to 127.0.0.1", 0), 0u);
    if (c.putting) {
      EXPECT_EQ(lines[2], "DEBUG Putting upload to ");
    }
    const std::string& error = lines.back();
    EXPECT_EQ(error.rfind("ERROR Error occured while transfering FTP:\r", 0), 0u) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  EXPECT_EQ(log_.All().find("-pw"), std::string::npos) << log_.All();
  EXPECT_FALSE(std::filesystem::exists(root_ / "upload" / "now.html"));
}

// Through a connection: each transferrer's own failure line, then one that names the connection
// and says why.
TEST_F(FtpTransferrerPeers, AFailedDeliveryNamesItsConnectionAndWhy) {
  const auto refusing = std::make_unique<TPeerProcess>(
      TLines{test::PeerPython(), test::PeerScript("http_receiver.py"), "--record", folder_.Path().string(), "--status",
             "500"},
      (folder_.Path() / "http.stderr").string());
  std::filesystem::create_directories(folder_.Path() / "Plugins/Sonvira/connections");
  OverrideHostExecutablePath(test::WindowsName(folder_.Path() / "winamp.exe"));
  const std::string url = "http://127.0.0.1:" + std::to_string(refusing->Port()) + "/form";
  const std::string elements[] = {
      "<connection><name>Web</name><method>HTTP Post</method><url>" + url + "</url></connection>",
      "<connection><name>Upload</name><method>FTP</method><host>127.0.0.1</host><port>" +
          std::to_string(server_->Port()) + "</port><username>sonvira</username><password>" + kPassword +
          "</password><folder>nowhere</folder><filename>now.html</filename><passive>true</passive>"
          "<file format=\"xml\"/></connection>",
  };
  for (const std::string& element : elements) {
    const TXmlDocument document = ParseXml(element, "c.xml");
    TConnection connection;
    connection.LoadConfig(xmlDocGetRootElement(document.get()));
    connection.Transfer();
  }
  OverrideHostExecutablePath("");

  const TLines lines = log_.Lines();
  const auto after = [&](const std::string& start) {
    const auto found = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.starts_with(start); });
    return found == lines.end() || found + 1 == lines.end() ? std::string() : *(found + 1);
  };
  EXPECT_EQ(after("INFO " + url + " timed out"), "DEBUG Web: delivery failed: HTTP 500 Internal Server Error");
  EXPECT_EQ(after("ERROR Error occured while transfering FTP:\r"),
            "DEBUG Upload: delivery failed: FTP 550 No such file or directory.");
  EXPECT_EQ(log_.All().find(kPassword), std::string::npos);
}

}  // namespace
}  // namespace sonvira
