#pragma once
// A scheduler on a manual clock, for tests: time moves only when Advance is called, so
// "five seconds later" is tested without sleeping.
#include <map>
#include <mutex>
#include <vector>

#include "platform/Scheduler.h"

namespace sonvira {

class TManualScheduler : public TScheduler {
 public:
  TimerId StartTimer(std::chrono::milliseconds interval, bool repeat, Callback callback) override;
  void StopTimer(TimerId id) override;
  void Post(Callback callback) override;

  // Moves the clock forward, firing due timers in time order (and posted callbacks first).
  void Advance(std::chrono::milliseconds step);
  // Runs what was posted, including what those callbacks post.
  void RunPosted();
  std::chrono::milliseconds Now() const { return now_; }
  bool IsRunning(TimerId id) const;
  std::size_t RunningTimers() const { return timers_.size(); }

 private:
  struct TTimer {
    std::chrono::milliseconds due;
    std::chrono::milliseconds interval;
    bool repeat;
    Callback callback;
  };
  std::chrono::milliseconds now_{0};
  TimerId next_ = 1;
  std::map<TimerId, TTimer> timers_;
  std::mutex postedLock_;
  std::vector<Callback> posted_;
};

}  // namespace sonvira
