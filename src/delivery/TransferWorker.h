#pragma once
// The one thread transfer passes run on, one after another in the order they were queued, so
// that two passes never work on the same connection at once. Between passes it can do timed
// work of its own (the retries of failed deliveries), which a waiting pass always goes before.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace sonvira {

using TWorkerClock = std::chrono::steady_clock;

// Work the worker does when no pass waits, at the time it asks for. Called on the worker's
// thread only, so it needs no lock against the passes.
class TIdleWork {
 public:
  virtual ~TIdleWork() = default;
  // When it next wants to run; none: not before the next pass has run.
  virtual std::optional<TWorkerClock::time_point> Due() = 0;
  virtual void Run(TWorkerClock::time_point now) = 0;
};

class TTransferWorker {
 public:
  using TPass = std::function<void()>;

  // Borrowed: `idle` outlives the worker.
  explicit TTransferWorker(TIdleWork* idle = nullptr);
  // Stops as Stop does.
  ~TTransferWorker();
  TTransferWorker(const TTransferWorker&) = delete;
  TTransferWorker& operator=(const TTransferWorker&) = delete;

  // Runs the pass after those queued before it; ignored once stopped.
  void Queue(TPass pass);
  // Waits for the running pass (or idle work) to end, drops the passes that have not started
  // and the idle work still due, and ends the thread. Safe to call more than once.
  void Stop();
  // For tests: waits until every pass queued so far has run (idle work due later not included).
  void WaitIdle();

 private:
  void Run();
  // With the lock held: runs `work` unlocked, marked as running.
  void RunUnlocked(std::unique_lock<std::mutex>& guard, const std::function<void()>& work);

  TIdleWork* idle_;
  std::mutex lock_;
  std::condition_variable changed_;
  std::deque<TPass> queue_;
  bool running_ = false;  // a pass or the idle work is being run
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace sonvira
