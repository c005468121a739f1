#pragma once
// A shell that records its message boxes as "caption|text" and answers them as told.
#include <string>
#include <vector>

#include "platform/Shell.h"

namespace sonvira::test {

class TMessageRecorder : public TShell {
 public:
  int MessageBox(const std::string& caption, const std::string& text, unsigned flags) override {
    boxes.push_back(caption + "|" + text);
    lastFlags = flags;
    return answer;
  }
  bool OpenAddress(const std::string& address) override {
    opened.push_back(address);
    return true;
  }

  std::vector<std::string> boxes;
  std::vector<std::string> opened;
  unsigned lastFlags = 0;
  int answer = id::Ok;
};

}  // namespace sonvira::test
