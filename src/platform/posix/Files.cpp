// POSIX files under Windows-style names: "Z:\a\b.txt" and "/a/b.txt" name the same file.
// Sharing modes cannot be enforced here; within the process, callers serialise themselves.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "platform/CodePage.h"
#include "platform/Files.h"

namespace sonvira {

namespace {

// Per thread, the text for the errno of the last failing call, which LastFileError returns.
// Successful calls leave it unchanged.
thread_local std::string lastError;

void RememberError() { lastError = std::strerror(errno); }

std::string NativeName(const std::string& name) {
  std::string path = name;
  // Drops a leading "Z:" in either case, then turns backslashes into slashes, so "Z:\a\b.txt"
  // becomes "/a/b.txt". Any other drive letter stays part of the name.
  if (path.size() >= 2 && (path[0] == 'Z' || path[0] == 'z') && path[1] == ':') path.erase(0, 2);
  for (char& c : path)
    if (c == '\\') c = '/';
  // Names arrive in the 8-bit code page; the file system here is addressed in UTF-8.
  return AnsiToUtf8(path);
}

int OpenFlags(FileMode mode) {
  switch (mode) {
    case FileMode::Read: return O_RDONLY;
    case FileMode::ReadWrite: return O_RDWR;
    case FileMode::CreateAlways: return O_RDWR | O_CREAT | O_TRUNC;
  }
  // Reached only for a value outside the enum.
  return O_RDONLY;
}

// Reading takes regular files only: a FIFO or a device named as a song or a picture would
// block the open or the first read, maybe for ever. So the open does not wait, and anything
// but a regular file is refused as if it could not be opened. The regular file keeps the
// flag that kept the open from waiting: its reads never wait for input anyway.
bool IsRegularForReading(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    RememberError();
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    lastError = S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "Not a regular file";
    return false;
  }
  return true;
}

void OpenNative(const std::string& native, FileMode mode, std::string* error, int& fd) {
  const int wait = mode == FileMode::Read ? O_NONBLOCK : 0;
  // The mode 0644 matters only when CreateAlways creates the file. O_CLOEXEC keeps the descriptor
  // out of programs started with exec.
  fd = ::open(native.c_str(), OpenFlags(mode) | wait | O_CLOEXEC, 0644);
  if (fd < 0) {
    RememberError();
  } else if (mode == FileMode::Read && !IsRegularForReading(fd)) {
    ::close(fd);
    fd = -1;
  }
  // error receives the text only on failure, and may be null.
  if (fd < 0 && error) *error = lastError;
}

}  // namespace

// The FileShare arguments to Open and OpenWide are ignored here.
bool FileSharingEnforced() { return false; }

TFile::~TFile() { Close(); }

// Moving leaves the source closed, so only one TFile ever closes a given descriptor.
TFile::TFile(TFile&& other) noexcept : handle_(other.handle_) { other.handle_ = kClosed; }

TFile& TFile::operator=(TFile&& other) noexcept {
  if (this != &other) {
    // Closes what this object held before taking over. Self-assignment is skipped so that the
    // handle is not closed under itself.
    Close();
    handle_ = other.handle_;
    other.handle_ = kClosed;
  }
  return *this;
}

TFile TFile::Open(const std::string& name, FileMode mode, FileShare, std::string* error) {
  int fd = -1;
  OpenNative(NativeName(name), mode, error, fd);
  return fd < 0 ? TFile() : TFile(fd);
}

TFile TFile::OpenWide(const std::u16string& name, FileMode mode, FileShare, std::string* error) {
  // Same drive and separator handling as NativeName, but converted from UTF-16 straight to UTF-8,
  // without passing through the 8-bit code page.
  std::string path = Utf16ToUtf8(name);
  if (path.size() >= 2 && (path[0] == 'Z' || path[0] == 'z') && path[1] == ':') path.erase(0, 2);
  for (char& c : path)
    if (c == '\\') c = '/';
  int fd = -1;
  OpenNative(path, mode, error, fd);
  return fd < 0 ? TFile() : TFile(fd);
}

std::size_t TFile::Read(void* buffer, std::size_t count) {
  if (!IsOpen()) return 0;
  std::size_t done = 0;
  // Loops because read may return fewer bytes than asked. EINTR retries; end of file or an error
  // stops the loop, and the count read so far is returned.
  while (done < count) {
    const ssize_t n = ::read(static_cast<int>(handle_), static_cast<char*>(buffer) + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

std::size_t TFile::ReadAt(std::int64_t position, void* buffer, std::size_t count) {
  if (!IsOpen() || position < 0) return 0;
  std::size_t done = 0;
  while (done < count) {
    // pread leaves the file position unchanged; each retry reads at the start position plus what
    // has already been read.
    const ssize_t n = ::pread(static_cast<int>(handle_), static_cast<char*>(buffer) + done, count - done,
                              static_cast<off_t>(position) + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

std::size_t TFile::Write(const void* buffer, std::size_t count) {
  if (!IsOpen()) return 0;
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = ::write(static_cast<int>(handle_), static_cast<const char*>(buffer) + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Unlike reads, a failed write records its error. The short count tells the caller.
      RememberError();
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  return done;
}

std::int64_t TFile::Seek(std::int64_t offset, SeekOrigin origin) {
  if (!IsOpen()) return -1;
  const int whence = origin == SeekOrigin::Begin ? SEEK_SET : origin == SeekOrigin::Current ? SEEK_CUR : SEEK_END;
  return ::lseek(static_cast<int>(handle_), static_cast<off_t>(offset), whence);
}

std::int64_t TFile::Size() {
  struct stat info {};
  // -1 for a closed file or a failed fstat.
  if (!IsOpen() || ::fstat(static_cast<int>(handle_), &info) != 0) return -1;
  return info.st_size;
}

bool TFile::Flush() {
  if (!IsOpen() || ::fsync(static_cast<int>(handle_)) != 0) {
    RememberError();
    return false;
  }
  return true;
}

void TFile::Close() {
  // handle_ is reset even when the file is already closed, so calling Close twice does nothing
  // more.
  if (IsOpen()) ::close(static_cast<int>(handle_));
  handle_ = kClosed;
}

bool FileExists(const std::string& name) {
  struct stat info {};
  // Only regular files count, so a folder of that name gives false.
  return ::stat(NativeName(name).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool FolderExists(const std::string& name) {
  struct stat info {};
  return ::stat(NativeName(name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::int64_t FindFileSize(const std::string& name) {
  struct stat info {};
  if (::stat(NativeName(name).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  return info.st_size;
}

std::vector<std::string> ListFiles(const std::string& folder, const std::string& wildcard) {
  std::vector<std::string> names;
  std::string native = NativeName(folder);
  // An empty folder name lists the current directory.
  if (native.empty()) native = ".";
  DIR* dir = ::opendir(native.c_str());
  if (!dir) {
    RememberError();
    return names;
  }
  const std::string pattern = AnsiToUtf8(wildcard);
  while (const dirent* entry = ::readdir(dir)) {
    // Windows matches wildcards without regard to case.
    if (::fnmatch(pattern.c_str(), entry->d_name, FNM_CASEFOLD) != 0) continue;
    // Each match is checked with stat, which follows symbolic links, so folders and other
    // non-regular entries are dropped. Names are returned in the 8-bit code page.
    struct stat info {};
    const std::string path = native + "/" + entry->d_name;
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) names.push_back(Utf8ToAnsi(entry->d_name));
  }
  ::closedir(dir);
  return names;
}

bool DeleteFileAt(const std::string& name) {
  if (::unlink(NativeName(name).c_str()) == 0) return true;
  RememberError();
  return false;
}

bool MoveFileTo(const std::string& from, const std::string& to, bool replace) {
  const std::string target = NativeName(to);
  // rename replaces an existing target by itself, so without replace the check must come first,
  // and it fails with EEXIST.
  if (!replace && ::access(target.c_str(), F_OK) == 0) {
    errno = EEXIST;
    RememberError();
    return false;
  }
  if (::rename(NativeName(from).c_str(), target.c_str()) == 0) return true;
  RememberError();
  return false;
}

bool CreateFolders(const std::string& name) {
  const std::string native = NativeName(name);
  // Creates each prefix that ends before a slash, then the whole name. For "/a/b" it tries "/a"
  // and then "/a/b"; the lone "/" is never tried because i starts at 1.
  for (std::size_t i = 1; i <= native.size(); ++i) {
    if (i < native.size() && native[i] != '/') continue;
    const std::string part = native.substr(0, i);
    // An existing entry is not an error here. The stat below still returns false when the full
    // path exists as a file rather than a folder.
    if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
      RememberError();
      return false;
    }
  }
  struct stat info {};
  return ::stat(native.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string LastFileError() { return lastError; }

}  // namespace sonvira
