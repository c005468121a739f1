#include "delivery/TransferPasses.h"

#include <exception>

#include "logging/Logging.h"

namespace sonvira {

namespace {

// The failure ends the pass; it is reported so that a silent connection can be told from a
// working one.
template <class Walk>
void RunPass(Walk&& walk) {
  try {
    walk();
  } catch (const std::exception& error) {
    LogError(std::string("Transfer pass ended early: ") + error.what());
  }
}

}  // namespace

void TransferAll(const TConnectionList& connections, const TSongInfo& song, bool changed, std::int32_t playState,
                 TPassView& view) {
  RunPass([&] {
    if (!connections.empty()) view.StartProgress(static_cast<int>(connections.size()));
    int i = 0;
    for (TConnection* connection : connections) {
      LogDebug("Transferring " + connection->Name());
      view.ShowConnection(connection->Name());
      if (changed) connection->AddSong(&song);
      view.ShowSong(song, playState);
      const bool statusChanged = connection->SetStatus(playState);
      const bool due = connection->IsUpdateDue();
      if (statusChanged || due) connection->Transfer();
      connection->SaveHistory();
      view.SetProgress(++i);
    }
    LogDebug("Transferred");
    view.PassEnded();
  });
}

void ManualUpdate(const TConnectionList& connections, const std::string& name, TPassView& view) {
  RunPass([&] {
    const bool all = name == kUpdateAll;
    if (!connections.empty()) view.StartProgress(all ? static_cast<int>(connections.size()) : 1);
    int i = 0;
    for (TConnection* connection : connections) {
      ++i;
      if (!all && connection->Name() != name) continue;
      LogDebug("Manual update:" + connection->Name());
      view.ShowConnection(connection->Name());
      connection->Transfer();
      view.SetProgress(i);
      if (!all) break;
    }
    view.PassEnded();
  });
}

void FinishAll(const TConnectionList& connections) {
  LogDebug("Destroying... Transfer all...");
  // The last chance to publish: one connection's failure does not keep the others from it.
  for (TConnection* connection : connections) {
    RunPass([&] {
      LogDebug("Transferring " + connection->Name());
      connection->SetStatus(0);
      connection->Transfer();
      connection->SaveHistory();
    });
  }
  LogDebug("Transferred");
}

}  // namespace sonvira
