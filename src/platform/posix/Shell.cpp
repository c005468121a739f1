// No desktop here: message boxes go to standard error and take the answer that changes
// nothing; web addresses go to xdg-open.
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <thread>

#include "platform/Shell.h"

extern char** environ;

namespace sonvira {

namespace {

class TPosixShell : public TShell {
 public:
  int MessageBox(const std::string& caption, const std::string& text, unsigned flags) override {
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
    const unsigned buttons = flags & 0xF;
    if (buttons == mb::YesNo) return id::No;
    if (buttons == mb::OkCancel) return id::Cancel;
    return id::Ok;
  }

  bool OpenAddress(const std::string& address) override {
    pid_t child = 0;
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(address.c_str()), nullptr};
    if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    return true;
  }
};

}  // namespace

TShell& SystemShell() {
  static TPosixShell shell;
  return shell;
}

}  // namespace sonvira
