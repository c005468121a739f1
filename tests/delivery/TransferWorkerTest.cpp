// The transfer worker: passes one after another, in order, and a stop that waits for the
// running pass but starts no other.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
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

}  // namespace
}  // namespace sonvira
