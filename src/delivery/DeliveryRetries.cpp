/*
 * Keeps at most one pending retry per connection, each with its attempt count, its current wait
 * and its due time. Delivered runs after each delivery in a pass and replaces that connection's
 * entry. Due gives the worker the earliest due time, and Run makes that one retry. A failed retry
 * goes back in with a doubled wait, while a success drops it. Update, run with each pass, sets the
 * first wait and prunes the list.
 */
#include "delivery/DeliveryRetries.h"

#include <algorithm>
#include <exception>
#include <string>

#include "logging/Logging.h"

namespace sonvira {

namespace {

// An exception from Redeliver becomes a failed result, so Run logs it and schedules the next try
// like any other failure.
TDeliveryResult TryAgain(TConnection& connection) {
  try {
    return connection.Redeliver();
  } catch (const std::exception& error) {
    return TDeliveryResult::FailedFor(error.what());
  }
}

}  // namespace

void TDeliveryRetries::Update(std::chrono::seconds firstWait, const TConnectionList& list) {
  // A negative wait is clamped to 0, which drops every pending retry below.
  firstWait_ = std::max(firstWait, std::chrono::seconds(0));
  // Pruning against the new list means Run never calls a connection that a reload has removed.
  std::erase_if(pending_, [&](const TPending& pending) {
    return firstWait_.count() == 0 || std::find(list.begin(), list.end(), pending.Connection) == list.end();
  });
}

void TDeliveryRetries::Delivered(TConnection& connection, const TDeliveryResult& result) {
  // A newer delivery always replaces the pending entry, whether it succeeded or failed. A failure
  // starts over at attempt 0 with the first wait.
  std::erase_if(pending_, [&](const TPending& pending) { return pending.Connection == &connection; });
  if (result.Failed() && firstWait_.count() > 0)
    pending_.push_back({&connection, 0, firstWait_, TWorkerClock::now() + firstWait_});
}

std::vector<TDeliveryRetries::TPending>::iterator TDeliveryRetries::Earliest() {
  return std::min_element(pending_.begin(), pending_.end(),
                          [](const TPending& a, const TPending& b) { return a.DueAt < b.DueAt; });
}

std::optional<TWorkerClock::time_point> TDeliveryRetries::Due() {
  if (pending_.empty()) return std::nullopt;
  return Earliest()->DueAt;
}

void TDeliveryRetries::Run(TWorkerClock::time_point now) {
  const auto next = Earliest();
  // Runs at most one retry per call, and nothing when the earliest one is not yet due.
  if (next == pending_.end() || next->DueAt > now) return;
  TPending pending = *next;
  // Removed before trying, so a success leaves nothing behind and a failure pushes back an updated
  // copy.
  pending_.erase(next);
  ++pending.Attempt;
  const TDeliveryResult result = TryAgain(*pending.Connection);
  const std::string attempt = pending.Connection->Name() + ": retry " + std::to_string(pending.Attempt);
  if (!result.Failed()) {
    LogInfo(attempt + " delivered");
    return;
  }
  // With a first wait of 30 s the waits are 30, 60, 120, 240, 480 and then 600 s from then on. A
  // first wait of 900 s raises the cap to 900, so it stays at 900.
  pending.Wait = std::min(pending.Wait * 2, std::max(kLongestWait, firstWait_));
  // Counted from the end of this try, not from the old due time, so a slow try does not make the
  // next one due at once.
  pending.DueAt = TWorkerClock::now() + pending.Wait;
  LogInfo(attempt + " failed: " + result.Reason + "; next try in " + std::to_string(pending.Wait.count()) + " s");
  pending_.push_back(pending);
}

}  // namespace sonvira
