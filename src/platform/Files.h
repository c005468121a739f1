#pragma once
// Files by name. Names are 8-bit code page texts (or UTF-16 for OpenWide); the POSIX layer
// also takes Windows-style names: a leading "Z:" is dropped and "\" is read as "/".
#include <cstdint>
#include <string>
#include <vector>

namespace sonvira {

enum class FileMode {
  Read,          // existing regular file, read only; a folder, FIFO, pipe or device is refused at once
  ReadWrite,     // existing file, read and write
  CreateAlways,  // new or emptied file, read and write
};

// What others may do while the file is open (Win32 sharing; POSIX cannot deny).
enum class FileShare { None, Read, ReadWrite };
// Whether a FileShare that denies keeps others out while the file is open.
bool FileSharingEnforced();

enum class SeekOrigin { Begin, Current, End };

// An open file; move-only owner of the handle.
class TFile {
 public:
  TFile() = default;
  ~TFile();
  TFile(TFile&& other) noexcept;
  TFile& operator=(TFile&& other) noexcept;
  TFile(const TFile&) = delete;
  TFile& operator=(const TFile&) = delete;

  // On failure the result is closed and `error` (when given) holds the system's message.
  static TFile Open(const std::string& name, FileMode mode, FileShare share, std::string* error = nullptr);
  static TFile OpenWide(const std::u16string& name, FileMode mode, FileShare share,
                        std::string* error = nullptr);

  bool IsOpen() const { return handle_ != kClosed; }
  // Fewer bytes than asked at the end of the file or on a read error.
  std::size_t Read(void* buffer, std::size_t count);
  // Reads at `position` in one call, without a seek of its own (the file's position is then
  // undefined); fewer bytes than asked at the end of the file or on a read error.
  std::size_t ReadAt(std::int64_t position, void* buffer, std::size_t count);
  std::size_t Write(const void* buffer, std::size_t count);
  // The new position, or -1 on failure.
  std::int64_t Seek(std::int64_t offset, SeekOrigin origin);
  std::int64_t Size();
  // Forces written bytes to the disk; false on failure.
  bool Flush();
  void Close();

 private:
  static constexpr std::intptr_t kClosed = -1;
  explicit TFile(std::intptr_t handle) : handle_(handle) {}
  std::intptr_t handle_ = kClosed;
};

// Whether a file of that name exists (the file system's own name matching decides).
bool FileExists(const std::string& name);
bool FolderExists(const std::string& name);
// The size found by a directory search, -1 when there is no such file.
std::int64_t FindFileSize(const std::string& name);
// The names (without folder) of the files in `folder` that match `wildcard` ("*.xml").
std::vector<std::string> ListFiles(const std::string& folder, const std::string& wildcard);
bool DeleteFileAt(const std::string& name);
// Moves a file; with `replace` an existing target is replaced in one step.
bool MoveFileTo(const std::string& from, const std::string& to, bool replace);
// Creates the folder and any missing parents; true when it exists afterwards.
bool CreateFolders(const std::string& name);
// The system's message for the last failed file call of this thread.
std::string LastFileError();

}  // namespace sonvira
