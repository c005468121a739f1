#pragma once
// The base of the output builders: each turns a connection's song history into the text its
// transferrer delivers.
#include <libxml/tree.h>

#include <string>

namespace sonvira {

class TInfoCreator {
 public:
  TInfoCreator() = default;
  virtual ~TInfoCreator() = default;
  TInfoCreator(const TInfoCreator&) = delete;
  TInfoCreator& operator=(const TInfoCreator&) = delete;

  // Borrowed: the connection's history, which outlives its builder.
  virtual void SetDocument(xmlDoc* document) { document_ = document; }
  // Renders the history into Output.
  virtual void Build() = 0;

  xmlDoc* Document() const { return document_; }
  // The text of the last Build; empty before the first.
  const std::string& Output() const { return output_; }

 protected:
  xmlDoc* document_ = nullptr;
  std::string output_;
};

}  // namespace sonvira
