/*
 * Implements the scheduler on a clock that only Advance moves. Timers sit in a map keyed by
 * growing ids, each with its due time. Advance fires the timers due by the end of the step in time
 * order, and drains posted callbacks before the first timer and after each one. Only Post takes a
 * lock.
 */
#include "platform/ManualScheduler.h"

namespace sonvira {

TimerId TManualScheduler::StartTimer(std::chrono::milliseconds interval, bool repeat, Callback callback) {
  const TimerId id = next_++;
  // Due times are measured on the manual clock: a timer started at 100 ms with a 50 ms interval
  // fires on the Advance that reaches 150 ms.
  timers_[id] = TTimer{now_ + interval, interval, repeat, std::move(callback)};
  return id;
}

void TManualScheduler::StopTimer(TimerId id) { timers_.erase(id); }

void TManualScheduler::Post(Callback callback) {
  std::lock_guard lock(postedLock_);
  posted_.push_back(std::move(callback));
}

bool TManualScheduler::IsRunning(TimerId id) const { return timers_.count(id) != 0; }

void TManualScheduler::RunPosted() {
  for (;;) {
    std::vector<Callback> batch;
    {
      std::lock_guard lock(postedLock_);
      // Swapping under the lock and running outside it lets callbacks post again without deadlock.
      // The loop repeats until a batch comes back empty.
      batch.swap(posted_);
    }
    if (batch.empty()) return;
    for (auto& callback : batch) callback();
  }
}

void TManualScheduler::Advance(std::chrono::milliseconds step) {
  const auto end = now_ + step;
  RunPosted();
  for (;;) {
    // The earliest due timer; ties go to the older timer, as timer ids grow.
    auto next = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it)
      if (it->second.due <= end && (next == timers_.end() || it->second.due < next->second.due)) next = it;
    if (next == timers_.end()) break;
    now_ = next->second.due;
    // The callback is copied before the entry may be erased, so it outlives its timer and may
    // itself stop or start timers.
    Callback callback = next->second.callback;
    if (next->second.repeat) {
      // A zero interval would fire forever within one Advance.
      next->second.due += next->second.interval.count() > 0 ? next->second.interval : std::chrono::milliseconds(1);
    } else {
      timers_.erase(next);
    }
    callback();
    RunPosted();
  }
  // The clock lands on the end of the step even when the last timer fired earlier.
  now_ = end;
}

}  // namespace sonvira
