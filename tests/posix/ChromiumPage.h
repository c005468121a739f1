#pragma once
// One page of a headless Chromium for the page tests, driven through Chromium's DevTools pipe by
// tests/peers/chromium_page.py: open an address, evaluate script in the page (answers come as
// JSON), take a screenshot. The browser ends with the object.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "posix/PeerProcess.h"

namespace sonvira::test {

class TChromiumPage {
 public:
  struct TOptions {
    int Width = 800;
    int Height = 600;
    std::string Backdrop;  // RRGGBB behind the page where it paints nothing; white when empty
  };

  static bool Available() { return std::system("command -v chromium > /dev/null 2>&1") == 0; }

  // Chromium keeps its profile in `folder` and writes its output and the page's console to
  // chromium.stderr there.
  TChromiumPage(const std::string& folder, TOptions options) {
    const std::string errorFile = folder + "/chromium.stderr";
    std::vector<std::string> arguments = {PeerPython(), PeerScript("chromium_page.py"),
                                          "--profile", folder + "/chromium-profile",
                                          "--width", std::to_string(options.Width),
                                          "--height", std::to_string(options.Height)};
    if (!options.Backdrop.empty()) arguments.insert(arguments.end(), {"--backdrop", options.Backdrop});
    ::signal(SIGPIPE, SIG_IGN);  // a driver that died shows as a failed write, not as a killed test
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) throw std::runtime_error("pipe failed");
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      ::dup2(in[0], STDIN_FILENO);
      ::dup2(out[1], STDOUT_FILENO);
      const int error = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (error >= 0) ::dup2(error, STDERR_FILENO);
      for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
      std::vector<char*> argv;
      for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    commands_ = in[1];
    answers_ = out[0];
    if (pid_ < 0) throw std::runtime_error("fork failed");
  }
  ~TChromiumPage() {
    ::close(commands_);  // the driver ends its browser and itself
    int status = 0;
    for (int i = 0; i < 500 && ::waitpid(pid_, &status, WNOHANG) == 0; ++i) ::usleep(10000);
    if (::waitpid(pid_, &status, WNOHANG) == 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
    }
    ::close(answers_);
  }
  TChromiumPage(const TChromiumPage&) = delete;
  TChromiumPage& operator=(const TChromiumPage&) = delete;

  void Open(const std::string& url) { Expect("ok", Command("open " + url)); }
  void Screenshot(const std::string& file) { Expect("ok", Command("screenshot " + file)); }
  // The expression's value as JSON ("error: ..." when it threw); a promise is awaited.
  std::string Eval(const std::string& expression) {
    std::string line = expression;
    for (char& c : line)
      if (c == '\n') c = ' ';
    return Command("eval " + line);
  }
  // The value of `expression` once it is truthy, looked at every 50 ms; its last value after
  // `seconds`. A page that loads anew meanwhile is looked at again.
  std::string EvalWhen(const std::string& expression, int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      const std::string answer =
          Eval("new Promise(done => { const end = Date.now() + " + std::to_string(std::max<long>(0, left.count())) +
               "; (function look() { const value = (" + expression +
               "); if (value || Date.now() > end) done(value); else setTimeout(look, 50); })(); })");
      if (answer.rfind("error:", 0) != 0 || left.count() <= 0) return answer;
      ::usleep(50000);
    }
  }

 private:
  static void Expect(const std::string& expected, const std::string& answer) {
    if (answer != expected) throw std::runtime_error("the browser answered " + answer);
  }
  std::string Command(const std::string& line) {
    const std::string text = line + "\n";
    if (::write(commands_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
      throw std::runtime_error("the browser driver is gone");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::size_t end;
    while ((end = buffered_.find('\n')) == std::string::npos) {
      pollfd ready{answers_, POLLIN, 0};
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      char chunk[4096];
      ssize_t got = 0;
      if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0 ||
          (got = ::read(answers_, chunk, sizeof chunk)) <= 0)
        throw std::runtime_error("the browser did not answer " + line.substr(0, 80));
      buffered_.append(chunk, static_cast<std::size_t>(got));
    }
    std::string answer = buffered_.substr(0, end);
    buffered_.erase(0, end + 1);
    return answer;
  }

  pid_t pid_ = -1;
  int commands_ = -1;
  int answers_ = -1;
  std::string buffered_;
};

}  // namespace sonvira::test
