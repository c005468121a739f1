#include "delivery/TransferWorker.h"

namespace sonvira {

TTransferWorker::TTransferWorker() : thread_([this] { Run(); }) {}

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
  changed_.wait(guard, [this] { return queue_.empty() && !running_; });
}

void TTransferWorker::Run() {
  std::unique_lock guard(lock_);
  for (;;) {
    changed_.wait(guard, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    TPass pass = std::move(queue_.front());
    queue_.pop_front();
    running_ = true;
    guard.unlock();
    pass();  // a pass catches its own failures
    guard.lock();
    running_ = false;
    changed_.notify_all();
  }
}

}  // namespace sonvira
