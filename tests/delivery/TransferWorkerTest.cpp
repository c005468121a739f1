// The transfer worker: passes one after another, in order, and a stop that waits for the
// running pass but starts no other.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "delivery/TransferWorker.h"

namespace sonvira {
namespace {

TEST(TransferWorker, PassesRunOneAfterAnotherInOrder) {
  TTransferWorker worker;
  std::mutex lock;
  std::vector<int> order;
  std::atomic<int> running{0}, overlaps{0};
  for (int i = 0; i < 20; ++i) {
    worker.Queue([&, i] {
      if (running.fetch_add(1) != 0) ++overlaps;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      {
        const std::lock_guard guard(lock);
        order.push_back(i);
      }
      running.fetch_sub(1);
    });
  }
  worker.WaitIdle();
  EXPECT_EQ(overlaps.load(), 0);
  std::vector<int> expected(20);
  for (int i = 0; i < 20; ++i) expected[static_cast<std::size_t>(i)] = i;
  EXPECT_EQ(order, expected);
}

TEST(TransferWorker, StopWaitsForTheRunningPassAndDropsTheRest) {
  TTransferWorker worker;
  std::promise<void> started, release;
  std::shared_future<void> released = release.get_future().share();
  bool firstEnded = false, secondRan = false;
  worker.Queue([&] {
    started.set_value();
    released.wait();
    firstEnded = true;
  });
  worker.Queue([&] { secondRan = true; });
  started.get_future().wait();
  auto stopping = std::async(std::launch::async, [&] { worker.Stop(); });
  EXPECT_EQ(stopping.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  release.set_value();
  stopping.get();
  EXPECT_TRUE(firstEnded);
  EXPECT_FALSE(secondRan);
  worker.Queue([&] { secondRan = true; });  // ignored once stopped
  worker.Stop();
  EXPECT_FALSE(secondRan);
}

// Idle work that becomes due when a pass says so, and records when it ran.
class TRecordingIdleWork : public TIdleWork {
 public:
  explicit TRecordingIdleWork(std::vector<std::string>& order) : order_(order) {}
  void MakeDue(TWorkerClock::time_point at) { due_ = at; }
  std::optional<TWorkerClock::time_point> Due() override { return due_; }
  void Run(TWorkerClock::time_point) override {
    due_.reset();
    order_.push_back("idle");
  }

 private:
  std::vector<std::string>& order_;
  std::optional<TWorkerClock::time_point> due_;
};

TEST(TransferWorker, IdleWorkRunsWhenDueButNeverBeforeAWaitingPass) {
  std::vector<std::string> order;  // written on the worker only
  TRecordingIdleWork idle(order);
  TTransferWorker worker(&idle);
  std::promise<void> secondQueued;
  std::shared_future<void> queued = secondQueued.get_future().share();
  worker.Queue([&] {
    idle.MakeDue(TWorkerClock::now());  // due already, while the next pass waits
    queued.wait();
    order.push_back("first");
  });
  worker.Queue([&] {
    order.push_back("second");
    idle.MakeDue(TWorkerClock::now() + std::chrono::milliseconds(100));
  });
  secondQueued.set_value();
  worker.WaitIdle();
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  worker.Queue([&] { idle.MakeDue(TWorkerClock::now() + std::chrono::hours(1)); });
  worker.WaitIdle();
  worker.Stop();  // returns at once: idle work due later is dropped
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "idle"}));
}

}  // namespace
}  // namespace sonvira
