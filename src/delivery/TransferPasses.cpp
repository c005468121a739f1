#include "delivery/TransferPasses.h"

#include <exception>

#include "logging/Logging.h"

namespace sonvira {

namespace {

// A failing connection (a missing template, a vanished folder, a full disk) must not keep the
// others from publishing: its failure ends its own part of the pass only, and says which
// connection failed and why.
template <class Step>
void Serve(const TConnection& connection, Step&& step) {
  try {
    step();
  } catch (const std::exception& error) {
    LogError(connection.Name() + ": " + error.what());
  }
}

// The song stays in the history whatever became of the delivery.
void SaveHistoryOf(TConnection& connection) {
  Serve(connection, [&] { connection.SaveHistory(); });
}

}  // namespace

void TransferAll(const TConnectionList& connections, const TSongInfo& song, bool changed, std::int32_t playState,
                 TPassView& view) {
  if (!connections.empty()) view.StartProgress(static_cast<int>(connections.size()));
  int i = 0;
  for (TConnection* connection : connections) {
    LogDebug("Transferring " + connection->Name());
    view.ShowConnection(connection->Name());
    Serve(*connection, [&] {
      if (changed) connection->AddSong(&song);
      view.ShowSong(song, playState);
      const bool statusChanged = connection->SetStatus(playState);
      const bool due = connection->IsUpdateDue();
      if (statusChanged || due) connection->Transfer();
    });
    SaveHistoryOf(*connection);
    view.SetProgress(++i);
  }
  LogDebug("Transferred");
  view.PassEnded();
}

void ManualUpdate(const TConnectionList& connections, const std::string& name, TPassView& view) {
  const bool all = name == kUpdateAll;
  if (!connections.empty()) view.StartProgress(all ? static_cast<int>(connections.size()) : 1);
  int i = 0;
  for (TConnection* connection : connections) {
    ++i;
    if (!all && connection->Name() != name) continue;
    LogDebug("Manual update:" + connection->Name());
    view.ShowConnection(connection->Name());
    Serve(*connection, [&] { connection->Transfer(); });
    view.SetProgress(i);
    if (!all) break;
  }
  view.PassEnded();
}

void FinishAll(const TConnectionList& connections) {
  LogDebug("Destroying... Transfer all...");
  for (TConnection* connection : connections) {
    LogDebug("Transferring " + connection->Name());
    Serve(*connection, [&] {
      connection->SetStatus(0);
      connection->Transfer();
    });
    SaveHistoryOf(*connection);
  }
  LogDebug("Transferred");
}

}  // namespace sonvira
