#pragma once
// The plug-in inside the simulated player on a manual clock, in a player folder of its own:
// what the plug-in's tests and the end-to-end tests share. The test makes player_ in its SetUp.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/ManualScheduler.h"
#include "plugin/Plugin.h"
#include "simplayer/NoScreenView.h"
#include "simplayer/SimPlayer.h"
#include "support/OptionsDocument.h"
#include "support/OptionsFixture.h"

namespace sonvira::test {

class TPluginFixture : public TOptionsFixture {
 protected:
  void TearDown() override {
    plugin_.reset();
    player_.reset();
    TOptionsFixture::TearDown();
  }

  std::filesystem::path Plugins() const { return host_ / "Plugins" / "Sonvira"; }

  TPlugin& Start(TPluginSetup setup = {}) {
    plugin_ = std::make_unique<TPlugin>(scheduler_, view_, std::move(setup));
    EXPECT_EQ(plugin_->Init(player_->MainWindow()), 0);
    return *plugin_;
  }
  // Lets `delay` pass on the player's clock, then waits for the passes it started.
  void Wait(std::chrono::milliseconds delay) {
    scheduler_.Advance(delay);
    if (plugin_->SongWindow()) plugin_->SongWindow()->WaitForPasses();
    scheduler_.RunPosted();
  }
  std::string Log() const { return ReadFile(Plugins() / "sv_plug_in.log"); }
  // How often the log file says that the connection delivered.
  int Deliveries(const std::string& name) const {
    const std::string log = Log();
    int count = 0;
    for (auto at = log.find(name + " transferred"); at != std::string::npos; at = log.find(name + " transferred", at + 1))
      ++count;
    return count;
  }

  TManualScheduler scheduler_;
  TNoScreenView view_;
  std::unique_ptr<TSimPlayer> player_;
  std::unique_ptr<TPlugin> plugin_;
};

}  // namespace sonvira::test
