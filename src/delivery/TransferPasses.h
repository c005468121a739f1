#pragma once
// The walks over the connections: the pass after a song change, the manual update from the
// tray menu and the final pass at quit.
#include <cstdint>
#include <string>
#include <vector>

#include "delivery/Connection.h"
#include "songinfo/SongInfo.h"

namespace sonvira {

// What a pass asks of the song window. A pass calls these on its own thread; the window carries
// them out on its user-interface thread in the order asked.
class TPassView {
 public:
  virtual ~TPassView() = default;
  virtual void StartProgress(int maximum) = 0;  // position 0
  virtual void SetProgress(int position) = 0;
  virtual void ShowConnection(const std::string& name) = 0;
  virtual void ShowSong(const TSongInfo& song, std::int32_t playState) = 0;
  virtual void PassEnded() = 0;
};

using TConnectionList = std::vector<TConnection*>;

inline constexpr const char* kUpdateAll = "Update All";

// Each connection is served on its own: a failure of one (a missing template, a Local Save
// folder that is gone, a full disk) ends that connection's part of the pass, is logged at ERROR
// as "<name>: <reason>", and the pass goes on with the next; the failing connection still saves
// its history.

// For each connection: the song (when changed), the play state, a delivery when the state
// changed or enough songs were added, and the history saved.
void TransferAll(const TConnectionList& connections, const TSongInfo& song, bool changed, std::int32_t playState,
                 TPassView& view);
// Delivers the current output of the connection of that name (the first of them), or of all
// for "Update All".
void ManualUpdate(const TConnectionList& connections, const std::string& name, TPassView& view);
// Every connection delivers once more with the player stopped, and saves its history.
void FinishAll(const TConnectionList& connections);

}  // namespace sonvira
