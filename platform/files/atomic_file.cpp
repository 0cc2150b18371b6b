#include "platform/files/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "platform/base/errors.h"
#include "platform/files/files_changed.h"
#include "platform/files/system_root.h"
#include "platform/files/win_errno.h"

namespace dvr {
namespace {

std::string LockName(const std::filesystem::path& file) {
  std::string key = std::filesystem::absolute(file).lexically_normal().native();
  std::uint64_t hash = 14695981039346656037ULL;  // FNV-1a, stable across processes
  for (char c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
  }
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.lock", static_cast<unsigned long long>(hash));
  return name;
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

FileLock::FileLock(const std::filesystem::path& file) {
  const auto folder = RunDirectory() / "locks";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  fd_ = ::open((folder / LockName(file)).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ < 0) {
    SetLastError(Win32ErrorOf(errno));
    return;
  }
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    SetLastError(Win32ErrorOf(errno));
    ::close(fd_);
    fd_ = -1;
    return;
  }
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing drops the flock
}

bool ReplaceFileContents(const std::filesystem::path& file, std::string_view contents) {
  // The replacement stands for a write into the file, which a read-only
  // file refuses; the rename alone would go through it (and root passes
  // every permission check), so the mode is looked at here.
  struct stat target;
  if (::stat(file.c_str(), &target) == 0 && !S_ISDIR(target.st_mode) && (target.st_mode & 0222) == 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  const auto folder = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
  std::string tempName = ".";
  tempName += file.filename().native();
  tempName += ".~XXXXXX";
  std::string temp = (folder / tempName).native();
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    SetErrorForPath(errno, file);
    return false;
  }
  const mode_t mode = ::stat(file.c_str(), &target) == 0 ? (target.st_mode & 07777) : [] {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
  }();
  bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, contents) && ::fsync(fd) == 0;
  const int writeError = errno;
  ok = (::close(fd) == 0) && ok;
  // The folder is not flushed after the rename: the rename is atomic
  // either way, and flushing the folder on every settings write doubles
  // its cost for durability against power loss only.
  if (ok && ::rename(temp.c_str(), file.c_str()) == 0) {
    NoteFilesChanged();
    return true;
  }
  SetLastError(Win32ErrorOf(ok ? errno : writeError));
  ::unlink(temp.c_str());
  return false;
}

bool ReadWholeFile(const std::filesystem::path& file, std::string* contents) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    SetErrorForPath(errno, file);
    return false;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  contents->clear();
  contents->reserve(static_cast<size_t>(st.st_size));
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      SetLastError(ERROR_READ_FAULT);
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    contents->append(chunk, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

}  // namespace dvr
