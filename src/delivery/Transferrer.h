#pragma once
// The base of the delivery methods: each delivers one finished output text to where its
// connection's settings say.
#include <libxml/tree.h>

#include <string>

namespace sonvira {

class TTransferrer {
 public:
  TTransferrer() = default;
  virtual ~TTransferrer() = default;
  TTransferrer(const TTransferrer&) = delete;
  TTransferrer& operator=(const TTransferrer&) = delete;

  // Delivers the text once. Network failures are caught and logged inside.
  virtual void TransferContent(const std::string& text) = 0;

  // Borrowed: the connection's copy of its settings, read anew at every transfer.
  void SetSettings(const xmlDoc* settings) { settings_ = settings; }
  const xmlDoc* Settings() const { return settings_; }

 private:
  const xmlDoc* settings_ = nullptr;
};

}  // namespace sonvira
