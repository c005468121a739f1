#pragma once
// One configured output target. It owns its settings (a private copy of its connection
// element), its song history (kept in memory, stored in connections\<name>.xml below the
// plug-in's folder), and the builder and transferrer that turn the history into a text and
// deliver it. A pass calls AddSong (for a changed song), SetStatus, IsUpdateDue, Transfer when
// either answered yes, and SaveHistory. One thread uses a connection at a time.
#include <libxml/tree.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "delivery/ConnectionParts.h"
#include "delivery/Transferrer.h"
#include "lib/xml/Xml.h"
#include "songinfo/SongInfo.h"

namespace sonvira {

// The song history file of the connection of that name: the player's folder +
// "Plugins\Sonvira\connections\" + the name without what a file name cannot hold + ".xml".
std::string HistoryFileNameOf(const std::string& name);

class TConnection {
 public:
  explicit TConnection(TConnectionParts parts = {});
  ~TConnection();
  TConnection(const TConnection&) = delete;
  TConnection& operator=(const TConnection&) = delete;

  // Reads the settings from a copy of `connection` (its document may be freed afterwards),
  // makes the builder and the transferrer and loads the history. Throws TXmlError when a
  // history it has to create cannot be written (no connections folder).
  void LoadConfig(const xmlNode* connection);
  // Reads the history file; one that is missing or unreadable is replaced by an empty history,
  // saved at once. An unreadable one is kept beside it as <file>.bad (.bad.1, ... when taken).
  void LoadHistory(const std::string& fileName);
  // For a trial from the connection editor: the settings as LoadConfig reads them and the
  // history file read but never written; `sample` alone when there is none or it is unreadable.
  void LoadForTrial(const xmlNode* connection, const TSongInfo& sample);

  // The file-type filter: `extension` without the dot, any case.
  bool AcceptsExtension(const std::string& extension) const;
  // Counts and records an accepted song (newest first), then trims the history. Null: nothing.
  void AddSong(const TSongInfo* song);
  // Stores the play state and rebuilds the output; answers whether the stored one differed.
  bool SetStatus(std::int32_t playState);
  bool IsUpdateDue() const;
  // Resets the song counter and delivers the output of the last SetStatus. A failed delivery
  // adds "<name>: delivery failed: <reason>" at DEBUG after the transferrer's own line.
  TDeliveryResult Transfer();
  // Delivers the output of the last SetStatus once more, quietly and leaving the counter alone:
  // the retry of a failed delivery.
  TDeliveryResult Redeliver();
  // Builds the output from the history as it stands and delivers it once.
  TDeliveryResult BuildAndDeliver();
  // Replaces the history file in one step; throws TXmlError when it cannot be written.
  void SaveHistory();

  const std::string& Name() const { return name_; }
  const std::string& HistoryFileName() const { return historyFileName_; }
  std::int32_t HistoryLength() const { return historyLength_; }
  std::int32_t UpdateFrequency() const { return updateFrequency_; }
  std::int32_t SongCounter() const { return songCounter_; }
  xmlDoc* HistoryDocument() const { return historyDocument_.get(); }
  const xmlDoc* ConfigDocument() const { return configDocument_.get(); }

  // Receives the texts about missing history and frequency settings, when assigned.
  std::function<void(const std::string& message)> OnMessage;

 private:
  void ReadSettings(const xmlNode* connection);
  void ChooseBuilderAndTransferrer();
  void Message(const std::string& text) const;

  TConnectionParts parts_;
  TXmlDocument historyDocument_;
  TXmlDocument configDocument_;
  std::int32_t songCounter_ = 0;
  std::string name_;
  std::string historyFileName_;
  std::int32_t historyLength_ = 10;
  // After the documents, so that they go first: they borrow the history and the settings.
  std::unique_ptr<TInfoCreator> creator_;
  std::unique_ptr<TTransferrer> transferrer_;
  std::int32_t updateFrequency_ = 1;
};

}  // namespace sonvira
