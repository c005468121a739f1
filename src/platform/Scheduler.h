#pragma once
// Timers and "run this on the user-interface thread". Every callback runs on the thread
// that owns the scheduler (the player's user-interface thread in the plug-in).
#include <chrono>
#include <cstdint>
#include <functional>

namespace sonvira {

using TimerId = std::uint32_t;  // 0 is no timer

class TScheduler {
 public:
  using Callback = std::function<void()>;
  virtual ~TScheduler() = default;
  // A one-shot or repeating timer; returns its id.
  virtual TimerId StartTimer(std::chrono::milliseconds interval, bool repeat, Callback callback) = 0;
  // Stopping a timer that does not run (any more) is harmless.
  virtual void StopTimer(TimerId id) = 0;
  // Runs the callback later on the owning thread; safe to call from any thread.
  virtual void Post(Callback callback) = 0;
};

}  // namespace sonvira
