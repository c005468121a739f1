/*
 * Each call is wrapped in a closure with copies of its arguments and a weak pointer to the cell
 * that names the target, then posted to the scheduler. When the closure runs, it calls the target
 * only if the weak pointer still locks, which holds while this object keeps alive_.
 */
#include "ui/PostedPassView.h"

namespace sonvira {

TPostedPassView::TPostedPassView(TScheduler& scheduler, TPassView& target)
    : scheduler_(scheduler), alive_(std::make_shared<TPassView*>(&target)) {}

template <class Call>
void TPostedPassView::PostToTarget(Call call) {
  // Capturing a weak pointer rather than alive_ keeps posted closures from extending the cell's
  // life, so once this object is gone, lock yields null and the call is skipped.
  scheduler_.Post([target = std::weak_ptr<TPassView*>(alive_), call = std::move(call)] {
    if (const auto view = target.lock()) call(**view);
  });
}

void TPostedPassView::StartProgress(int maximum) {
  PostToTarget([maximum](TPassView& view) { view.StartProgress(maximum); });
}

void TPostedPassView::SetProgress(int position) {
  PostToTarget([position](TPassView& view) { view.SetProgress(position); });
}

void TPostedPassView::ShowConnection(const std::string& name) {
  PostToTarget([name](TPassView& view) { view.ShowConnection(name); });
}

void TPostedPassView::ShowSong(const TSongInfo& song, std::int32_t playState) {
  // The shared pointer lets the closure be copied without copying the song again.
  PostToTarget([song = std::make_shared<const TSongInfo>(song), playState](TPassView& view) {
    view.ShowSong(*song, playState);
  });
}

void TPostedPassView::PassEnded() {
  PostToTarget([](TPassView& view) { view.PassEnded(); });
}

}  // namespace sonvira
