/*
 * One repeating timer at a time drives the cycle: StartTimer stops the running timer before
 * starting the next, so SlideStep hands over to DisplayTick by replacing its own timer. The window
 * rises kStep pixels per step, growing in height until kFullHeight, until its lower edge no longer
 * reaches the work area's bottom.
 */
#include "ui/SlideCycle.h"

#include <algorithm>

namespace sonvira {

TSlideCycle::TSlideCycle(TScheduler& scheduler, TSongWindowView& view, std::function<void()> slideOut)
    : scheduler_(scheduler), view_(view), slideOut_(std::move(slideOut)) {}

void TSlideCycle::PlaceAtStart() {
  const TWorkArea area = view_.WorkArea();
  top_ = area.Height;
  height_ = 0;
  left_ = area.Width - view_.WindowWidth();
  view_.PlaceWindow(left_, top_, height_);
}

void TSlideCycle::SlideIn(bool showDialog) {
  StartTimer(kStepInterval, &TSlideCycle::SlideStep);
  // A new slide-in forgets the end of an earlier pass, so the window again waits for both the
  // pass's end and the first tick.
  passDone_ = false;
  if (!showDialog) return;
  if (!view_.IsVisible()) PlaceAtStart();
  view_.ShowWindow();
}

void TSlideCycle::EndOfPass() {
  if (passDone_)
    slideOut_();
  else
    passDone_ = true;
}

void TSlideCycle::Stop() {
  if (timer_ != 0) scheduler_.StopTimer(timer_);
  timer_ = 0;
}

void TSlideCycle::StartTimer(std::chrono::milliseconds interval, void (TSlideCycle::*handler)()) {
  Stop();
  // Repeating timer: the handler runs until the next StartTimer or Stop replaces it, and the
  // destructor's Stop keeps it from calling this after destruction.
  timer_ = scheduler_.StartTimer(interval, true, [this, handler] { (this->*handler)(); });
}

void TSlideCycle::SlideStep() {
  // Still reaching down to the bottom edge: one more step up.
  if (view_.IsVisible() && view_.WorkArea().Height < top_ + height_ + 1) {
    if (view_.FocusWindow() != savedForeground_) view_.SetForegroundWindow(savedForeground_);
    top_ -= kStep;
    height_ = std::min(height_ + kStep, kFullHeight);
    view_.PlaceWindow(left_, top_, height_);
  } else {
    StartTimer(kDisplayInterval, &TSlideCycle::DisplayTick);
  }
}

void TSlideCycle::DisplayTick() {
  EndOfPass();
  view_.SetForegroundWindow(savedForeground_);
}

}  // namespace sonvira
