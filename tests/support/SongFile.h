#pragma once
// A song file opened for reading the way the tag chain opens it: a stream that fails from the
// start when the file cannot be opened.
#include <string>

#include "io/BufferedFileStream.h"

namespace sonvira::test {

inline TBufferedFileStream SongFile(const std::string& name) {
  return TBufferedFileStream(TFile::Open(name, FileMode::Read, FileShare::ReadWrite));
}

}  // namespace sonvira::test
