/*
 * Runs queued passes one by one on a single thread, and runs the idle work when no pass waits.
 * Every field is guarded by lock_, and changed_ wakes both the thread and the waiters. RunUnlocked
 * releases the lock while work runs and sets running_ so that WaitIdle counts it.
 */
#include "delivery/TransferWorker.h"

namespace sonvira {

TTransferWorker::TTransferWorker(TIdleWork* idle) : idle_(idle), thread_([this] { Run(); }) {}

TTransferWorker::~TTransferWorker() { Stop(); }

void TTransferWorker::Queue(TPass pass) {
  {
    const std::lock_guard guard(lock_);
    if (stopping_) return;
    queue_.push_back(std::move(pass));
  }
  changed_.notify_all();
}

void TTransferWorker::Stop() {
  {
    const std::lock_guard guard(lock_);
    stopping_ = true;
    queue_.clear();
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void TTransferWorker::WaitIdle() {
  std::unique_lock guard(lock_);
  // Checking running_ as well keeps this from returning while a pass already taken off the queue
  // is still running.
  changed_.wait(guard, [this] { return queue_.empty() && !running_; });
}

void TTransferWorker::RunUnlocked(std::unique_lock<std::mutex>& guard, const std::function<void()>& work) {
  running_ = true;
  guard.unlock();
  // Unlocked so that Queue, Stop and WaitIdle are not blocked while a long pass runs.
  work();  // passes and idle work catch their own failures
  guard.lock();
  running_ = false;
  changed_.notify_all();
}

void TTransferWorker::Run() {
  std::unique_lock guard(lock_);
  for (;;) {
    const auto ready = [this] { return stopping_ || !queue_.empty(); };
    // The idle work's own state belongs to this thread; asking it under the lock is cheap.
    const std::optional<TWorkerClock::time_point> due = idle_ ? idle_->Due() : std::nullopt;
    // Due is asked again on every turn of the loop, so after the idle work runs, its next due time
    // takes effect.
    if (due)
      changed_.wait_until(guard, *due, ready);
    else
      changed_.wait(guard, ready);
    if (stopping_) return;
    if (!queue_.empty()) {
      TPass pass = std::move(queue_.front());
      queue_.pop_front();
      RunUnlocked(guard, pass);
    } else if (due && TWorkerClock::now() >= *due) {
      RunUnlocked(guard, [this] { idle_->Run(TWorkerClock::now()); });
    }
  }
}

}  // namespace sonvira
