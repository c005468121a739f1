/*
 * Runs posted callbacks and timers on the thread that calls Run. One mutex guards the timer map,
 * the posted queue and the quit flag. A condition variable wakes Run whenever something is added
 * or Quit is called. Run drains posted callbacks before it looks at timers, and releases the lock
 * while any callback runs, so callbacks may post, start or stop timers.
 */
#include "platform/EventLoop.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>

namespace sonvira {

using SteadyClock = std::chrono::steady_clock;

struct TEventLoop::TImpl {
  struct TTimer {
    SteadyClock::time_point due;
    std::chrono::milliseconds interval;
    bool repeat;
    Callback callback;
  };
  std::mutex lock;
  std::condition_variable wake;
  std::map<TimerId, TTimer> timers;
  std::deque<Callback> posted;
  TimerId next = 1;
  bool quit = false;
};

TEventLoop::TEventLoop() : impl_(std::make_unique<TImpl>()) {}
TEventLoop::~TEventLoop() = default;

TimerId TEventLoop::StartTimer(std::chrono::milliseconds interval, bool repeat, Callback callback) {
  std::lock_guard lock(impl_->lock);
  const TimerId id = impl_->next++;
  impl_->timers[id] = TImpl::TTimer{SteadyClock::now() + interval, interval, repeat, std::move(callback)};
  impl_->wake.notify_all();
  return id;
}

void TEventLoop::StopTimer(TimerId id) {
  std::lock_guard lock(impl_->lock);
  impl_->timers.erase(id);
}

void TEventLoop::Post(Callback callback) {
  std::lock_guard lock(impl_->lock);
  impl_->posted.push_back(std::move(callback));
  impl_->wake.notify_all();
}

void TEventLoop::Quit() {
  std::lock_guard lock(impl_->lock);
  impl_->quit = true;
  impl_->wake.notify_all();
}

void TEventLoop::Run() {
  std::unique_lock lock(impl_->lock);
  // Cleared on entry: a Quit issued before Run starts has no effect, and the loop can run again
  // after it returns.
  impl_->quit = false;
  while (!impl_->quit) {
    if (!impl_->posted.empty()) {
      Callback callback = std::move(impl_->posted.front());
      impl_->posted.pop_front();
      lock.unlock();
      callback();
      lock.lock();
      continue;
    }
    auto next = impl_->timers.end();
    for (auto it = impl_->timers.begin(); it != impl_->timers.end(); ++it)
      if (next == impl_->timers.end() || it->second.due < next->second.due) next = it;
    if (next == impl_->timers.end()) {
      // Every wait is followed by a rescan from the top, because the wake may come from a post, a
      // new timer, a stop, Quit or a spurious wakeup.
      impl_->wake.wait(lock);
      continue;
    }
    if (next->second.due > SteadyClock::now()) {
      impl_->wake.wait_until(lock, next->second.due);
      continue;
    }
    // Copied rather than moved, because a repeating entry stays in the map for its next firing.
    Callback callback = next->second.callback;
    if (next->second.repeat) {
      const auto interval = std::max(next->second.interval, std::chrono::milliseconds(1));
      // The next due time counts from now, not from the old due time, so a late firing shifts all
      // later ones. A zero interval becomes 1 ms, so a timer cannot starve posted callbacks.
      next->second.due = SteadyClock::now() + interval;
    } else {
      impl_->timers.erase(next);
    }
    lock.unlock();
    // The lock is released so that the callback can call back into the loop without deadlock.
    callback();
    lock.lock();
  }
}

}  // namespace sonvira
