#include "output/HtmlCreator.h"

#include <stdexcept>

#include "io/FileStream.h"
#include "output/HtmlTemplate.h"
#include "platform/Files.h"
#include "platform/HostPaths.h"

namespace sonvira {

namespace {

// Others may read the template meanwhile; nobody may change it under the read.
std::string ReadTemplate(const std::string& fileName) {
  std::string error;
  TFile file = TFile::Open(fileName, FileMode::Read, FileShare::Read, &error);
  if (!file.IsOpen()) throw std::runtime_error("Cannot open file \"" + fileName + "\". " + error);
  TFileStream stream(std::move(file));
  const std::int64_t size = stream.Size();
  std::string bytes(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
  if (size < 0 || stream.Read(bytes.data(), bytes.size()) != bytes.size())
    throw std::runtime_error("Cannot read file \"" + fileName + "\". " + LastFileError());
  return bytes;
}

}  // namespace

std::string TemplatesFolder() { return HostFolder() + "Plugins\\Sonvira\\templates\\"; }

void THtmlCreator::Build() {
  std::string page = ReadTemplate(TemplatesFolder() + templateName_);
  output_ = ExpandTemplate(std::move(page), BuildValues(document_), CountSongs(document_));
}

}  // namespace sonvira
