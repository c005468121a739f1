#pragma once
// Carries what a pass asks of the song window over to the user-interface thread: each call is
// posted, in the order asked, and runs there on the target. Calls still waiting when this
// object goes are dropped.
#include <memory>

#include "delivery/TransferPasses.h"
#include "platform/Scheduler.h"

namespace sonvira {

class TPostedPassView : public TPassView {
 public:
  TPostedPassView(TScheduler& scheduler, TPassView& target);

  void StartProgress(int maximum) override;
  void SetProgress(int position) override;
  void ShowConnection(const std::string& name) override;
  // The song is copied: the pass's record may be gone when the call runs.
  void ShowSong(const TSongInfo& song, std::int32_t playState) override;
  void PassEnded() override;

 private:
  template <class Call>
  void PostToTarget(Call call);

  TScheduler& scheduler_;
  // Checked and released on the user-interface thread only.
  std::shared_ptr<TPassView*> alive_;
};

}  // namespace sonvira
