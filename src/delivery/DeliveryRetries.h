#pragma once
// Retries of failed deliveries, run by the transfer worker between passes: a connection whose
// delivery failed delivers its current output again after a wait that doubles with each failed
// try (the first wait as the options give it, at most ten minutes), until a try succeeds or a
// newer delivery of that connection in a pass takes its place. Lives on the worker's thread.
#include <chrono>
#include <optional>
#include <vector>

#include "delivery/TransferPasses.h"
#include "delivery/TransferWorker.h"

namespace sonvira {

class TDeliveryRetries : public TDeliveryWatch, public TIdleWork {
 public:
  static constexpr std::chrono::seconds kLongestWait{600};

  // Set by each pass from the options: the wait before the first retry; 0 switches retries off
  // and drops those pending. Connections no longer in `list` (after a reload) retry no more.
  void Update(std::chrono::seconds firstWait, const TConnectionList& list);

  void Delivered(TConnection& connection, const TDeliveryResult& result) override;
  std::optional<TWorkerClock::time_point> Due() override;
  // Tries the retry that has waited longest, if one is due; a pass waiting meanwhile runs
  // before the next.
  void Run(TWorkerClock::time_point now) override;

 private:
  struct TPending {
    TConnection* Connection;
    int Attempt;  // retries made so far
    std::chrono::seconds Wait;
    TWorkerClock::time_point DueAt;
  };

  std::vector<TPending>::iterator Earliest();

  std::vector<TPending> pending_;
  std::chrono::seconds firstWait_{0};
};

}  // namespace sonvira
