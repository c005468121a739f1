#pragma once
// The plug-in's log file: one complete open, append, close per line.
#include <memory>
#include <string>

#include "io/FileStream.h"
#include "logging/WriterAppender.h"

namespace sonvira {

class TSVFileAppender : public TWriterAppender {
 public:
  // Creates the file when it is missing and appends the header line. Throws TLogError
  // when the file cannot be opened.
  explicit TSVFileAppender(std::string fileName);

  // Throws TLogError when the file cannot be opened (it is never re-created here); the line
  // is then lost, and the next call tries again.
  void WriteEvent(const TLoggingEvent& event) override;

  const std::string& FileName() const { return fileName_; }

 private:
  // Opens the file at its end into stream_ with a new writer on it.
  void OpenForAppend();
  void CloseFile();

  std::unique_ptr<TFileStream> stream_;  // only while one line is written
  std::string fileName_;
};

}  // namespace sonvira
