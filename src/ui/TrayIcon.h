#pragma once
// The notification-area icon: whether it is shown, which icon the shell has, and the two-frame
// animation that runs while a pass shows.
#include "platform/Scheduler.h"
#include "ui/SongWindowView.h"

namespace sonvira {

class TTrayIcon {
 public:
  static constexpr std::chrono::milliseconds kFrameInterval{500};

  TTrayIcon(TScheduler& scheduler, TSongWindowView& view) : scheduler_(scheduler), view_(view) {}
  ~TTrayIcon() { StopAnimation(); }
  TTrayIcon(const TTrayIcon&) = delete;
  TTrayIcon& operator=(const TTrayIcon&) = delete;

  // Adds the icon, or changes it when it is shown already.
  void Show(TIcon icon);
  // Changes the icon, only when it is shown.
  void Update(TIcon icon);
  void Remove();
  // Leaves a running animation in its step.
  void StartAnimation();
  // Back to the first frame.
  void StopAnimation();

  bool IconShown() const { return iconShown_; }
  int IconFrame() const { return iconFrame_; }
  // The icon of the notification-area record: the one last given to the shell.
  TIcon RecordIcon() const { return recordIcon_; }
  bool Animating() const { return timer_ != 0; }

 private:
  void AnimationStep();

  TScheduler& scheduler_;
  TSongWindowView& view_;
  bool iconShown_ = false;
  int iconFrame_ = 0;
  TIcon recordIcon_ = TIcon::Window;
  TimerId timer_ = 0;
};

}  // namespace sonvira
