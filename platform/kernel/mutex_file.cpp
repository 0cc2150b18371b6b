#include "platform/kernel/mutex_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <strings.h>

#include "platform/base/errors.h"
#include "platform/files/system_root.h"

namespace dvr {
namespace {

constexpr off_t kPresenceByte = 0;
constexpr off_t kOwnerByte = 1;
constexpr off_t kAbandonedByte = 2;

bool SetLock(int fd, short type, off_t byte, bool wait) {
  struct flock lock{};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = byte;
  lock.l_len = 1;
  for (;;) {
    if (fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) == 0) return true;
    if (errno != EINTR) return false;
  }
}

void WriteMark(int fd, char value) {
  // The marker is advisory: if it cannot be written the next owner merely
  // misses an abandonment, so the result is not checked further.
  [[maybe_unused]] ssize_t n = pwrite(fd, &value, 1, kAbandonedByte);
}

char ReadMark(int fd) {
  char value = 0;
  return pread(fd, &value, 1, kAbandonedByte) == 1 ? value : 0;
}

DWORD ErrorFromErrno(int error) {
  switch (error) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM: return ERROR_ACCESS_DENIED;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    default: return ERROR_INVALID_HANDLE;
  }
}

}  // namespace

std::string_view StripNamespacePrefix(std::string_view name) {
  for (std::string_view prefix : {"Global\\", "Local\\"}) {
    if (name.size() >= prefix.size() && strncasecmp(name.data(), prefix.data(), prefix.size()) == 0) {
      return name.substr(prefix.size());
    }
  }
  return name;
}

std::string MutexFile::FileNameFor(std::string_view name) {
  std::string out;
  for (unsigned char c : name) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-') {
      out += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      out += escaped;
    }
  }
  constexpr std::size_t kMax = 200;
  if (out.size() > kMax) {
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a over the whole name
    for (unsigned char c : name) hash = (hash ^ c) * 1099511628211ull;
    char tail[24];
    std::snprintf(tail, sizeof tail, "~%016llx", static_cast<unsigned long long>(hash));
    out = out.substr(0, kMax - 20) + tail;
  }
  return out;
}

std::unique_ptr<MutexFile> MutexFile::Open(std::string_view name, bool create, bool* existed) {
  std::error_code ec;
  auto folder = RunDirectory() / "mutex";
  std::filesystem::create_directories(folder, ec);
  auto path = folder / FileNameFor(name);
  int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0666);
  if (fd < 0) {
    SetLastError(ErrorFromErrno(errno));
    return nullptr;
  }
  std::unique_ptr<MutexFile> file(new MutexFile(fd));
  // A write lock on the presence byte succeeds only when no other process
  // has the name open; turning it into a read lock is atomic, so of two
  // processes opening the name at once exactly one finds it new.
  bool alone = SetLock(fd, F_WRLCK, kPresenceByte, false);
  if (alone) {
    if (!create) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return nullptr;
    }
    WriteMark(fd, 0);  // a mutex nobody has open starts fresh
  }
  if (!SetLock(fd, F_RDLCK, kPresenceByte, true)) {
    SetLastError(ErrorFromErrno(errno));
    return nullptr;
  }
  *existed = !alone;
  return file;
}

MutexFile::~MutexFile() { close(fd_); }

bool MutexFile::TryLock(bool* abandoned) {
  if (!SetLock(fd_, F_WRLCK, kOwnerByte, false)) return false;
  *abandoned = ReadMark(fd_) != 0;
  WriteMark(fd_, 1);
  return true;
}

void MutexFile::Unlock(bool released) {
  if (released) WriteMark(fd_, 0);
  SetLock(fd_, F_UNLCK, kOwnerByte, false);
}

}  // namespace dvr
