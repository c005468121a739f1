#pragma once
#include "platform/Window.h"
#include "songinfo/TagCreator.h"

namespace sonvira {

// The player's own answers: file name, playlist title, metadata, media library values.
class TWinAmpTag : public TTagCreator {
 public:
  TWinAmpTag(WindowHandle libraryWindow, WindowHandle mainWindow)
      : libraryWindow_(libraryWindow), mainWindow_(mainWindow) {}
  // True only for a stream, which no file reader can read.
  bool Fill(TSongInfo& song) override;

 private:
  WindowHandle libraryWindow_;
  WindowHandle mainWindow_;
};

// The record's time stamp text: short date, and the long time unless it is exactly midnight.
std::string StartTimeText();

}  // namespace sonvira
