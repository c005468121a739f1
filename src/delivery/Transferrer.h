#pragma once
// The base of the delivery methods: each delivers one finished output text to where its
// connection's settings say.
#include <libxml/tree.h>

#include <string>
#include <utility>

namespace sonvira {

// What became of one delivery.
struct TDeliveryResult {
  enum class TState {
    Delivered,
    NothingSent,  // nothing to deliver to (an empty address)
    Failed,       // a network or server failure, caught and logged by the transferrer
  };
  TState State = TState::Delivered;
  std::string Reason;  // why it failed, in words a user can act on; never a password

  static TDeliveryResult FailedFor(std::string reason) { return {TState::Failed, std::move(reason)}; }
  bool Failed() const { return State == TState::Failed; }
};

class TTransferrer {
 public:
  TTransferrer() = default;
  virtual ~TTransferrer() = default;
  TTransferrer(const TTransferrer&) = delete;
  TTransferrer& operator=(const TTransferrer&) = delete;

  // Delivers the text once. Network failures are caught and logged inside and come back as a
  // failed result; a configuration or file fault throws.
  virtual TDeliveryResult TransferContent(const std::string& text) = 0;

  // Borrowed: the connection's copy of its settings, read anew at every transfer.
  void SetSettings(const xmlDoc* settings) { settings_ = settings; }
  const xmlDoc* Settings() const { return settings_; }

 private:
  const xmlDoc* settings_ = nullptr;
};

}  // namespace sonvira
