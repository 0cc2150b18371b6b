/*
 * Turns host errors and times into their Windows forms. Win32ErrorOf is a plain table, and
 * SetErrorForPath consults it for all codes but ENOENT, which needs a look at the disk. The two
 * time functions undo each other down to the 100 ns step of FILETIME.
 */
#include "platform/files/win_errno.h"

#include <sys/stat.h>

#include <cerrno>
#include <ctime>

#include "platform/base/errors.h"
#include "platform/files/file_api.h"

namespace dvr {

DWORD Win32ErrorOf(int error) {
  switch (error) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case EBUSY: return ERROR_BUSY;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case EBADF: return ERROR_INVALID_HANDLE;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    default: return ERROR_GEN_FAILURE;
  }
}

// The error comes in as an argument, so the stat below may overwrite errno without changing the
// result.
void SetErrorForPath(int error, const std::filesystem::path& hostPath) {
  if (error == ENOENT) {
    struct stat st;
    const bool folderThere = ::stat(hostPath.parent_path().c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    SetLastError(folderThere ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
    return;
  }
  SetLastError(Win32ErrorOf(error));
}

namespace {
// 134774 days of 86400 seconds.
constexpr std::int64_t kSecondsFrom1601To1970 = 11644473600LL;
}

// The start of 1970 becomes 11644473600 * 10000000 = 116444736000000000 ticks, split into two
// 32-bit halves. Nanoseconds short of a full tick are dropped.
FILETIME FileTimeOf(const struct timespec& time) {
  const std::uint64_t ticks =
      static_cast<std::uint64_t>(time.tv_sec + kSecondsFrom1601To1970) * 10000000ULL + time.tv_nsec / 100;
  return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

struct timespec TimespecOf(const FILETIME& time) {
  const std::uint64_t ticks = (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  struct timespec result {};
  // The shift comes off after the division, so a time before 1970 gets negative seconds while
  // tv_nsec stays within 0 to 999999900.
  result.tv_sec = static_cast<time_t>(ticks / 10000000ULL) - kSecondsFrom1601To1970;
  result.tv_nsec = static_cast<long>(ticks % 10000000ULL) * 100;
  return result;
}

}  // namespace dvr
