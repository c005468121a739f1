#pragma once
// Network peers for the delivery tests, run as child processes on 127.0.0.1 and stopped with
// the test: the Python scripts of tests/peers (which print "PORT <n>" once they listen) and
// programs such as tinyproxy that listen on a port they are given.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace sonvira::test {

// The Debian interpreter, which has pyftpdlib; SONVIRA_PYTHON names another.
inline std::string PeerPython() {
  const char* python = std::getenv("SONVIRA_PYTHON");
  return python && *python ? python : "/usr/bin/python3";
}

inline std::string PeerScript(const std::string& name) { return std::string(SONVIRA_SOURCE_DIR) + "/tests/peers/" + name; }

// A port nobody listens on at the moment of asking.
inline int FreePort() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) != 0)
    throw std::runtime_error("no free port");
  ::close(s);
  return ntohs(address.sin_port);
}

inline bool Accepts(int port) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  const bool accepted = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(s);
  return accepted;
}

class TPeerProcess {
 public:
  // Starts the program; its standard error goes to `errorFile`. With `port` 0 it waits for the
  // "PORT <n>" line, otherwise until the port accepts connections. Throws when the peer does
  // not come up within 10 s.
  TPeerProcess(const std::vector<std::string>& arguments, const std::string& errorFile, int port = 0) : port_(port) {
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
    pid_ = ::fork();
    if (pid_ == 0) {
      // A test that crashes must not leave its servers running.
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      ::dup2(out[1], STDOUT_FILENO);
      const int error = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (error >= 0) ::dup2(error, STDERR_FILENO);
      ::close(out[0]);
      std::vector<char*> argv;
      for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    output_ = out[0];
    if (pid_ < 0) throw std::runtime_error("fork failed");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    if (port_ == 0) {
      std::string line;
      char c;
      while (line.find('\n') == std::string::npos) {
        pollfd ready{output_, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0 || ::read(output_, &c, 1) != 1)
          throw std::runtime_error("peer " + arguments.back() + " did not start; see " + errorFile);
        line += c;
      }
      if (line.rfind("PORT ", 0) != 0) throw std::runtime_error("peer said " + line);
      port_ = std::stoi(line.substr(5));
    } else {
      while (!Accepts(port_)) {
        if (std::chrono::steady_clock::now() > deadline)
          throw std::runtime_error("peer " + arguments.front() + " did not listen; see " + errorFile);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }
  }
  ~TPeerProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      for (int i = 0; i < 200 && ::waitpid(pid_, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (::waitpid(pid_, &status, WNOHANG) == 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
      }
    }
    if (output_ >= 0) ::close(output_);
  }
  TPeerProcess(const TPeerProcess&) = delete;
  TPeerProcess& operator=(const TPeerProcess&) = delete;

  int Port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int output_ = -1;
  int port_;
};

}  // namespace sonvira::test
