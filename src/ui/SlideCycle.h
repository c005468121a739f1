#pragma once
// The song window's visible cycle on its one timer: the slide-in from the bottom edge of the
// work area in 10 ms steps, then display ticks every 5000 ms. PassDone is shared between the
// end of a pass and the display ticks, so the window closes at the later of the pass's end and
// the first tick, and at the second tick in any case.
#include <functional>

#include "platform/Scheduler.h"
#include "ui/SongWindowView.h"

namespace sonvira {

class TSlideCycle {
 public:
  static constexpr int kStep = 10;
  static constexpr int kFullHeight = 144;
  static constexpr std::chrono::milliseconds kStepInterval{10};
  static constexpr std::chrono::milliseconds kDisplayInterval{5000};

  // `slideOut` closes the window; it is expected to call Stop.
  TSlideCycle(TScheduler& scheduler, TSongWindowView& view, std::function<void()> slideOut);
  ~TSlideCycle() { Stop(); }
  TSlideCycle(const TSlideCycle&) = delete;
  TSlideCycle& operator=(const TSlideCycle&) = delete;

  // At the bottom right of the work area, height 0.
  void PlaceAtStart();
  // The window that has the foreground now gets it back during the slide and at each tick.
  void SaveForeground() { savedForeground_ = view_.ForegroundWindow(); }
  // Restarts the slide; the window shows only when `showDialog`.
  void SlideIn(bool showDialog);
  // The end of a pass: the window closes now when the first tick has come, else at it.
  void EndOfPass();
  void Stop();

  bool PassDone() const { return passDone_; }
  WindowHandle SavedForeground() const { return savedForeground_; }

 private:
  void StartTimer(std::chrono::milliseconds interval, void (TSlideCycle::*handler)());
  void SlideStep();
  void DisplayTick();

  TScheduler& scheduler_;
  TSongWindowView& view_;
  std::function<void()> slideOut_;
  TimerId timer_ = 0;
  bool passDone_ = false;
  WindowHandle savedForeground_ = 0;
  int left_ = 0, top_ = 0, height_ = 0;
};

}  // namespace sonvira
