/*
 * Wraps Win32 file handles in the movable TFile and offers lookups of files and folders by name.
 * Every failing call stores its error code in a thread-local slot, which LastFileError turns into
 * text. Opening for reading admits disk files only. Read, ReadAt and Write loop in chunks until
 * the full count is moved, the file ends, or a call fails, and they return the number of bytes
 * moved. FindFile backs FileExists and FindFileSize, and it matches exactly one non-folder entry.
 */
#include "platform/Files.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <utility>

namespace sonvira {

namespace {

// The error of this thread's last failed file call, kept apart from GetLastError(), which
// any later system call (the log appending a line, say) may overwrite.
thread_local DWORD lastFileError = ERROR_SUCCESS;

// Must run directly after the failing call, before any other system call can replace
// GetLastError's value.
void RecordError() { lastFileError = GetLastError(); }

HANDLE ToHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// Every mode other than Read gets both read and write access.
DWORD Access(FileMode mode) { return mode == FileMode::Read ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE; }

// Only CreateAlways creates or truncates a file; every other mode needs the file to exist already.
DWORD Disposition(FileMode mode) { return mode == FileMode::CreateAlways ? CREATE_ALWAYS : OPEN_EXISTING; }

DWORD Sharing(FileShare share) {
  switch (share) {
    case FileShare::None:
      return 0;
    case FileShare::Read:
      return FILE_SHARE_READ;
    case FileShare::ReadWrite:
      return FILE_SHARE_READ | FILE_SHARE_WRITE;
  }
  return 0;
}

// Reading takes disk files only: a named pipe, the console or another device named as a song
// or a picture would block the first read, maybe for ever. Anything else is refused as if it
// could not be opened.
HANDLE CheckedForReading(HANDLE handle, FileMode mode) {
  // Failed handles, handles opened for writing, and disk files are returned unchanged. Only a
  // non-disk handle opened for reading is closed.
  if (handle == INVALID_HANDLE_VALUE || mode != FileMode::Read || GetFileType(handle) == FILE_TYPE_DISK) return handle;
  CloseHandle(handle);
  // Set after CloseHandle, so that the caller's RecordError stores this reason.
  SetLastError(ERROR_BAD_FILE_TYPE);
  return INVALID_HANDLE_VALUE;
}

bool HasWildcard(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

// The directory entry of one file (not a folder) by its exact name.
bool FindFile(const std::string& name, WIN32_FIND_DATAA& data) {
  // A name with wildcards would match other files; no file is called that.
  if (name.empty() || HasWildcard(name)) {
    // Set directly, because no system call failed here that GetLastError could report.
    lastFileError = ERROR_INVALID_NAME;
    return false;
  }
  const HANDLE search = FindFirstFileA(name.c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) {
    RecordError();
    return false;
  }
  FindClose(search);
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    // A folder counts as missing, so FileExists is false and FindFileSize is -1 for folders.
    lastFileError = ERROR_FILE_NOT_FOUND;
    return false;
  }
  return true;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

bool FileSharingEnforced() { return true; }

TFile::~TFile() { Close(); }

// The source is left as kClosed, so its destructor does not close the moved handle.
TFile::TFile(TFile&& other) noexcept : handle_(std::exchange(other.handle_, kClosed)) {}

// Without the self check, Close would close the very handle about to be kept.
TFile& TFile::operator=(TFile&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = std::exchange(other.handle_, kClosed);
  }
  return *this;
}

// On failure, the error is recorded and, if asked for, written as text; the returned TFile is then
// closed, which the caller must test with IsOpen.
TFile TFile::Open(const std::string& name, FileMode mode, FileShare share, std::string* error) {
  const HANDLE handle = CheckedForReading(CreateFileA(name.c_str(), Access(mode), Sharing(share), nullptr,
                                                      Disposition(mode), FILE_ATTRIBUTE_NORMAL, nullptr),
                                          mode);
  if (handle == INVALID_HANDLE_VALUE) {
    RecordError();
    if (error) *error = LastFileError();
    return TFile();
  }
  return TFile(reinterpret_cast<std::intptr_t>(handle));
}

// Same as Open, but the UTF-16 name goes to CreateFileW; char16_t and wchar_t are both 16 bits on
// Windows.
TFile TFile::OpenWide(const std::u16string& name, FileMode mode, FileShare share, std::string* error) {
  const HANDLE handle = CheckedForReading(CreateFileW(reinterpret_cast<const wchar_t*>(name.c_str()), Access(mode),
                                                      Sharing(share), nullptr, Disposition(mode),
                                                      FILE_ATTRIBUTE_NORMAL, nullptr),
                                          mode);
  if (handle == INVALID_HANDLE_VALUE) {
    RecordError();
    if (error) *error = LastFileError();
    return TFile();
  }
  return TFile(reinterpret_cast<std::intptr_t>(handle));
}

std::size_t TFile::Read(void* buffer, std::size_t count) {
  if (!IsOpen()) return 0;
  auto* bytes = static_cast<char*>(buffer);
  std::size_t total = 0;
  while (total < count) {
    // Each request is capped at 1 << 30 bytes to fit a DWORD, so a request of 3 GiB takes three
    // reads.
    const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(count - total, 1u << 30));
    DWORD got = 0;
    if (!ReadFile(ToHandle(handle_), bytes + total, ask, &got, nullptr)) {
      RecordError();
      break;
    }
    // A successful read of zero bytes is the end of the file. A total short of count therefore
    // means end of file or failure, and only a failure updates the recorded error.
    if (got == 0) break;  // end of the file
    total += got;
  }
  return total;
}

std::size_t TFile::ReadAt(std::int64_t position, void* buffer, std::size_t count) {
  // A negative position returns 0 without recording any error.
  if (!IsOpen() || position < 0) return 0;
  auto* bytes = static_cast<char*>(buffer);
  std::size_t total = 0;
  while (total < count) {
    const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(count - total, 1u << 30));
    // Each chunk starts at the position plus what was already read, so consecutive chunks continue
    // one another.
    const auto at = static_cast<std::uint64_t>(position) + total;
    // On a handle opened for synchronous use the offset goes with the read itself.
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(at);
    where.OffsetHigh = static_cast<DWORD>(at >> 32);
    DWORD got = 0;
    if (!ReadFile(ToHandle(handle_), bytes + total, ask, &got, &where)) {
      // Reading at or past the end reports ERROR_HANDLE_EOF; that is the normal end, not an error
      // to record.
      if (GetLastError() != ERROR_HANDLE_EOF) RecordError();
      break;
    }
    if (got == 0) break;  // end of the file
    total += got;
  }
  return total;
}

std::size_t TFile::Write(const void* buffer, std::size_t count) {
  if (!IsOpen()) return 0;
  const auto* bytes = static_cast<const char*>(buffer);
  std::size_t total = 0;
  while (total < count) {
    const DWORD give = static_cast<DWORD>(std::min<std::size_t>(count - total, 1u << 30));
    DWORD put = 0;
    if (!WriteFile(ToHandle(handle_), bytes + total, give, &put, nullptr)) {
      RecordError();
      break;
    }
    // A successful write of zero bytes stops the loop, which would otherwise never end.
    if (put == 0) break;
    total += put;
  }
  return total;
}

std::int64_t TFile::Seek(std::int64_t offset, SeekOrigin origin) {
  if (!IsOpen()) return -1;
  // Any origin other than Begin or Current is taken as End.
  const DWORD method = origin == SeekOrigin::Begin     ? FILE_BEGIN
                       : origin == SeekOrigin::Current ? FILE_CURRENT
                                                       : FILE_END;
  LARGE_INTEGER distance;
  distance.QuadPart = offset;
  LARGE_INTEGER position;
  if (!SetFilePointerEx(ToHandle(handle_), distance, &position, method)) {
    RecordError();
    return -1;
  }
  // The new position counted from the start of the file, or -1 on failure.
  return position.QuadPart;
}

std::int64_t TFile::Size() {
  if (!IsOpen()) return -1;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(ToHandle(handle_), &size)) {
    RecordError();
    return -1;
  }
  return size.QuadPart;
}

bool TFile::Flush() {
  if (!IsOpen()) return false;
  if (!FlushFileBuffers(ToHandle(handle_))) {
    RecordError();
    return false;
  }
  return true;
}

void TFile::Close() {
  if (!IsOpen()) return;
  CloseHandle(ToHandle(handle_));
  // Reset, so that a second Close or the destructor does nothing.
  handle_ = kClosed;
}

bool FileExists(const std::string& name) {
  WIN32_FIND_DATAA data;
  return FindFile(name, data);
}

bool FolderExists(const std::string& name) {
  // A missing path records its error. An existing file gives false without recording anything.
  const DWORD attributes = GetFileAttributesA(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    RecordError();
    return false;
  }
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::int64_t FindFileSize(const std::string& name) {
  WIN32_FIND_DATAA data;
  if (!FindFile(name, data)) return -1;
  // The two halves joined: a high part of 1 and a low part of 0 give 4294967296.
  return (static_cast<std::int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

std::vector<std::string> ListFiles(const std::string& folder, const std::string& wildcard) {
  std::string pattern = folder;
  // A separator is added only when one is missing, so "C:\\Music" and "*.mp3" give
  // "C:\\Music\\*.mp3".
  if (!pattern.empty() && !IsSeparator(pattern.back())) pattern += '\\';
  pattern += wildcard;
  std::vector<std::string> names;
  WIN32_FIND_DATAA data;
  const HANDLE search = FindFirstFileA(pattern.c_str(), &data);
  // When nothing matches, the list is empty and the search's error is recorded.
  if (search == INVALID_HANDLE_VALUE) {
    RecordError();
    return names;
  }
  do {
    // Folders are skipped, and names are kept without their folder.
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.emplace_back(data.cFileName);
  } while (FindNextFileA(search, &data));
  FindClose(search);
  return names;
}

bool DeleteFileAt(const std::string& name) {
  if (!DeleteFileA(name.c_str())) {
    RecordError();
    return false;
  }
  return true;
}

bool MoveFileTo(const std::string& from, const std::string& to, bool replace) {
  // Without replace, an existing target makes the move fail.
  if (!MoveFileExA(from.c_str(), to.c_str(), replace ? MOVEFILE_REPLACE_EXISTING : 0)) {
    RecordError();
    return false;
  }
  return true;
}

bool CreateFolders(const std::string& name) {
  if (name.empty()) {
    lastFileError = ERROR_PATH_NOT_FOUND;
    return false;
  }
  // Each parent in turn; the drive, a share or an existing folder simply fail to be made.
  for (std::size_t i = 1; i < name.size(); ++i) {
    // For "C:\\a\\b\\c" this tries "C:", "C:\\a" and "C:\\a\\b". The check on the previous
    // character skips runs of separators, so the empty prefix of a leading "\\\\" share is never
    // tried.
    if (IsSeparator(name[i]) && !IsSeparator(name[i - 1])) CreateDirectoryA(name.substr(0, i).c_str(), nullptr);
  }
  const bool made = CreateDirectoryA(name.c_str(), nullptr);
  // Taken before FolderExists, whose own system call could change GetLastError.
  const DWORD error = made ? ERROR_SUCCESS : GetLastError();
  // The folder existing afterwards counts as success, even when it existed before and
  // CreateDirectoryA failed.
  if (FolderExists(name)) return true;
  lastFileError = error;
  return false;
}

std::string LastFileError() {
  // Read once, so the text and the fallback number both describe the same code.
  const DWORD error = lastFileError;
  char* text = nullptr;
  const DWORD length =
      FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
  std::string message;
  if (length > 0 && text) message.assign(text, length);
  if (text) LocalFree(text);
  // The system ends its messages with a line break; the caller puts them inside a line.
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
  // Used when the system has no text for the code.
  if (message.empty()) message = "System error " + std::to_string(error);
  return message;
}

}  // namespace sonvira
