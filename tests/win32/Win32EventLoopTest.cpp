// The event loop on real Win32 timers and posted messages.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/EventLoop.h"

namespace sonvira {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(Win32EventLoop, TimersFireOnTheLoopThread) {
  TEventLoop loop;
  const DWORD thread = GetCurrentThreadId();
  int ticks = 0, oneShots = 0, stopped = 0;
  bool onLoopThread = true;
  TimerId repeating = 0;
  repeating = loop.StartTimer(20ms, true, [&] {
    onLoopThread = onLoopThread && GetCurrentThreadId() == thread;
    if (++ticks == 3) {
      loop.StopTimer(repeating);
      // A one-shot that ends the run; it must fire once only.
      loop.StartTimer(30ms, false, [&] {
        ++oneShots;
        loop.StartTimer(60ms, false, [&] { loop.Quit(); });
      });
    }
  });
  const TimerId never = loop.StartTimer(10ms, false, [&] { ++stopped; });
  ASSERT_NE(repeating, 0u);
  ASSERT_NE(never, 0u);
  EXPECT_NE(never, repeating);
  loop.StopTimer(never);
  loop.StopTimer(never);  // harmless a second time

  const auto start = Clock::now();
  loop.Run();
  const auto elapsed = Clock::now() - start;
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(oneShots, 1);
  EXPECT_EQ(stopped, 0);
  EXPECT_TRUE(onLoopThread);
  EXPECT_GE(elapsed, 140ms);  // 3 × 20 + 30 + 60, less timer granularity
  EXPECT_LT(elapsed, 5s);
}

TEST(Win32EventLoop, PostFromOtherThreadsRunsInOrderOnTheLoopThread) {
  TEventLoop loop;
  const DWORD thread = GetCurrentThreadId();
  std::vector<int> seen;  // touched only on the loop thread
  bool onLoopThread = true;
  constexpr int kPerThread = 500;
  std::vector<std::thread> posters;
  for (int t = 0; t < 2; ++t) {
    posters.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        loop.Post([&, t, i] {
          onLoopThread = onLoopThread && GetCurrentThreadId() == thread;
          seen.push_back(t * kPerThread + i);
        });
      }
    });
  }
  for (auto& poster : posters) poster.join();
  // What a callback posts runs too, after what was posted before it.
  loop.Post([&] { loop.Post([&] { loop.Quit(); }); });
  loop.Run();
  EXPECT_TRUE(onLoopThread);
  ASSERT_EQ(seen.size(), 2u * kPerThread);
  int last[2] = {-1, kPerThread - 1};
  for (int value : seen) {
    int& previous = last[value / kPerThread];
    EXPECT_EQ(value, previous + 1);
    previous = value;
  }
}

TEST(Win32EventLoop, QuitFromAnotherThreadEndsRun) {
  TEventLoop loop;
  std::thread quitter([&] {
    std::this_thread::sleep_for(50ms);
    loop.Quit();
  });
  const auto start = Clock::now();
  loop.Run();
  quitter.join();
  EXPECT_LT(Clock::now() - start, 5s);
  // The loop can run again afterwards.
  loop.Post([&] { loop.Quit(); });
  loop.Run();
}

}  // namespace
}  // namespace sonvira
