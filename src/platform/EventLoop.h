#pragma once
// The real event loop of the target: Win32 timers and messages of a hidden window, or a
// POSIX loop on a condition variable. Run() dispatches on the calling thread until Quit().
#include <memory>

#include "platform/Scheduler.h"

namespace sonvira {

class TEventLoop : public TScheduler {
 public:
  TEventLoop();
  ~TEventLoop() override;
  TEventLoop(const TEventLoop&) = delete;
  TEventLoop& operator=(const TEventLoop&) = delete;

  TimerId StartTimer(std::chrono::milliseconds interval, bool repeat, Callback callback) override;
  void StopTimer(TimerId id) override;
  void Post(Callback callback) override;

  void Run();
  // Ends Run() once the callback being dispatched returns; safe from any thread.
  void Quit();

 private:
  struct TImpl;
  std::unique_ptr<TImpl> impl_;
};

}  // namespace sonvira
