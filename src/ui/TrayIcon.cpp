/*
 * Tracks whether the notification-area icon exists and which icon it last got; the animation timer
 * alternates Frame0 and Frame1 through Update, so it never adds a hidden icon.
 */
#include "ui/TrayIcon.h"

namespace sonvira {

void TTrayIcon::Show(TIcon icon) {
  if (iconShown_) {
    Update(icon);
    return;
  }
  recordIcon_ = icon;
  view_.TrayAdd(icon);
  iconShown_ = true;
}

void TTrayIcon::Update(TIcon icon) {
  if (!iconShown_) return;
  recordIcon_ = icon;
  view_.TrayModify(icon);
}

void TTrayIcon::Remove() {
  recordIcon_ = TIcon::Window;
  view_.TrayDelete();
  iconShown_ = false;
}

void TTrayIcon::StartAnimation() {
  if (timer_ == 0) timer_ = scheduler_.StartTimer(kFrameInterval, true, [this] { AnimationStep(); });
}

void TTrayIcon::StopAnimation() {
  if (timer_ != 0) scheduler_.StopTimer(timer_);
  timer_ = 0;
  iconFrame_ = 0;
}

void TTrayIcon::AnimationStep() {
  Update(iconFrame_ == 0 ? TIcon::Frame0 : TIcon::Frame1);
  // Flips between 0 and 1, so successive steps show Frame0, Frame1, Frame0 and so on.
  iconFrame_ = 1 - iconFrame_;
}

}  // namespace sonvira
