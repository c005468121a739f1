/*
 * Tests both schedulers. TManualScheduler's clock moves when Advance is called and its posted
 * callbacks run in RunPosted. TEventLoop runs timers in real time and accepts work posted from
 * other threads until Quit ends Run.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/EventLoop.h"
#include "platform/ManualScheduler.h"

namespace sonvira {
namespace {

using std::chrono::milliseconds;

TEST(ManualScheduler, TimersFireAtTheirTimeInOrder) {
  TManualScheduler scheduler;
  std::vector<std::string> fired;
  const TimerId once = scheduler.StartTimer(milliseconds(5000), false, [&] { fired.push_back("once"); });
  scheduler.StartTimer(milliseconds(2000), true, [&] { fired.push_back("tick"); });
  // 4999 ms covers the repeating timer at 2000 and 4000 but stops 1 ms short of the one-shot at
  // 5000.
  scheduler.Advance(milliseconds(4999));
  EXPECT_EQ(fired, (std::vector<std::string>{"tick", "tick"}));
  EXPECT_TRUE(scheduler.IsRunning(once));
  // The next 1001 ms reach 6000: the one-shot due at 5000 fires before the tick at 6000, and once
  // fired it is no longer running.
  scheduler.Advance(milliseconds(1001));
  EXPECT_EQ(fired, (std::vector<std::string>{"tick", "tick", "once", "tick"}));
  EXPECT_FALSE(scheduler.IsRunning(once));
}

TEST(ManualScheduler, StoppedTimersAndPostedCallbacks) {
  TManualScheduler scheduler;
  int fired = 0;
  TimerId id = scheduler.StartTimer(milliseconds(100), false, [&] { ++fired; });
  scheduler.Advance(milliseconds(60));
  // Restarting gives the full delay again.
  scheduler.StopTimer(id);
  // Had the old deadline been kept, this timer would fire 40 ms after the restart; instead it
  // needs the full 100 ms.
  id = scheduler.StartTimer(milliseconds(100), false, [&] { ++fired; });
  scheduler.Advance(milliseconds(60));
  EXPECT_EQ(fired, 0);
  scheduler.Advance(milliseconds(40));
  EXPECT_EQ(fired, 1);
  scheduler.StopTimer(id);  // harmless when it has fired

  std::vector<int> order;
  scheduler.Post([&] {
    order.push_back(1);
    scheduler.Post([&] { order.push_back(3); });
  });
  scheduler.Post([&] { order.push_back(2); });
  // A callback posted from inside a posted one runs after those already queued, within the same
  // RunPosted call.
  scheduler.RunPosted();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(EventLoop, RunsTimersAndWorkPostedFromOtherThreads) {
  TEventLoop loop;
  std::atomic<int> ticks{0};
  std::vector<std::string> order;
  loop.StartTimer(milliseconds(5), true, [&] { ++ticks; });
  loop.StartTimer(milliseconds(80), false, [&] {
    order.push_back("timer");
    // The loop must wake for work posted by the detached thread, and the Quit inside that work is
    // what makes Run return.
    std::thread([&] { loop.Post([&] { order.push_back("posted"); loop.Quit(); }); }).detach();
  });
  loop.Run();
  EXPECT_EQ(order, (std::vector<std::string>{"timer", "posted"}));
  // The 5 ms repeating timer must fire at least twice in the 80 ms before the one-shot.
  EXPECT_GE(ticks.load(), 2);
}

}  // namespace
}  // namespace sonvira
