#include "logging/SVFileAppender.h"

#include <mutex>

#include "logging/LogError.h"
#include "logging/SVLogLayout.h"
#include "platform/Files.h"

namespace sonvira {

namespace {

// Both the player's thread and the transfer thread log; one append at a time keeps every
// line whole, whichever appender (old or new) writes it.
std::mutex& AppendMutex() {
  static std::mutex* mutex = new std::mutex;  // never destroyed: logging may outlive statics
  return *mutex;
}

}  // namespace

TSVFileAppender::TSVFileAppender(std::string fileName) : fileName_(std::move(fileName)) {
  SetLayout(std::make_unique<TSVLogLayout>());
  SetThreshold(&TLevel::Debug());
  SetName("TSVFileAppender");

  const std::lock_guard lock(AppendMutex());
  if (!FileExists(fileName_)) {
    // A failure here shows as the open error below.
    TFile::Open(fileName_, FileMode::CreateAlways, FileShare::None).Close();
  }
  OpenForAppend();
  try {
    Writer()->PrintLine(Layout()->HeaderText());
  } catch (...) {
    CloseFile();
    throw;
  }
  CloseFile();
}

void TSVFileAppender::WriteEvent(const TLoggingEvent& event) {
  const std::lock_guard lock(AppendMutex());
  OpenForAppend();
  try {
    TWriterAppender::WriteEvent(event);
  } catch (...) {
    CloseFile();
    throw;
  }
  CloseFile();
}

void TSVFileAppender::OpenForAppend() {
  std::string error;
  TFile file = TFile::Open(fileName_, FileMode::ReadWrite, FileShare::Read, &error);
  if (!file.IsOpen()) throw TLogError("Cannot open file \"" + fileName_ + "\". " + error);
  // Writing anywhere but the end would overwrite earlier lines.
  if (file.Seek(0, SeekOrigin::End) < 0)
    throw TLogError("Cannot seek to the end of file \"" + fileName_ + "\".");
  stream_ = std::make_unique<TFileStream>(std::move(file));
  AttachStream(*stream_);
}

void TSVFileAppender::CloseFile() {
  DetachStream();
  stream_.reset();
}

}  // namespace sonvira
