#pragma once
// Transferrer test helpers: a connection settings document made from name/text pairs, and the
// root logger's lines recorded as "LEVEL message".
#include <libxml/tree.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lib/xml/Xml.h"
#include "logging/Appender.h"
#include "logging/Logging.h"

namespace sonvira::test {

// <connection> with one child per pair; an empty text gives an element without a child node,
// as a saved and re-read options file has it.
inline TXmlDocument ConnectionSettings(const std::vector<std::pair<std::string, std::string>>& settings) {
  TXmlDocument document(xmlNewDoc(BAD_CAST "1.0"));
  xmlNode* root = xmlNewNode(nullptr, BAD_CAST "connection");
  xmlDocSetRootElement(document.get(), root);
  for (const auto& [name, text] : settings) AddTextChild(root, name, text);
  return document;
}

// While it lives, the root logger (at DEBUG) hands it every line.
class TLogRecorder {
 public:
  TLogRecorder() {
    InitLogging();
    auto appender = std::make_unique<TLines>(lines_);
    RootLogger().AttachAppender(std::move(appender));
  }
  ~TLogRecorder() { InitLogging(); }
  TLogRecorder(const TLogRecorder&) = delete;
  TLogRecorder& operator=(const TLogRecorder&) = delete;

  const std::vector<std::string>& Lines() const { return lines_; }
  std::string All() const {
    std::string all;
    for (const std::string& line : lines_) all += line + "\n";
    return all;
  }

 private:
  class TLines : public TAppender {
   public:
    explicit TLines(std::vector<std::string>& lines) : lines_(lines) {}
    void WriteEvent(const TLoggingEvent& event) override { lines_.push_back(event.Level().Name() + " " + event.Message()); }

   private:
    std::vector<std::string>& lines_;
  };
  std::vector<std::string> lines_;
};

}  // namespace sonvira::test
