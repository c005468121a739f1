#pragma once
// The one thread transfer passes run on, one after another in the order they were queued, so
// that two passes never work on the same connection at once.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace sonvira {

class TTransferWorker {
 public:
  using TPass = std::function<void()>;

  TTransferWorker();
  // Stops as Stop does.
  ~TTransferWorker();
  TTransferWorker(const TTransferWorker&) = delete;
  TTransferWorker& operator=(const TTransferWorker&) = delete;

  // Runs the pass after those queued before it; ignored once stopped.
  void Queue(TPass pass);
  // Waits for the running pass to end, drops the passes that have not started, and ends the
  // thread. Safe to call more than once.
  void Stop();
  // For tests: waits until every pass queued so far has run.
  void WaitIdle();

 private:
  void Run();

  std::mutex lock_;
  std::condition_variable changed_;
  std::deque<TPass> queue_;
  bool running_ = false;  // a pass is being run
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace sonvira
