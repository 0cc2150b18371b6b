// Calls on files and folders by name.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/base/errors.h"
#include "platform/files/file_api.h"
#include "platform/files/files_changed.h"
#include "platform/files/host_path.h"
#include "platform/files/win_errno.h"

namespace {

bool IsFolder(const std::filesystem::path& host) {
  struct stat st;
  return ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The host path a file is moved or copied to. When the new Windows name
// differs from the old one only in case, it resolves to the old file; the
// rename then takes the new spelling.
bool TargetPath(LPCSTR newName, const std::filesystem::path& source, std::filesystem::path* target) {
  if (!dvr::HostPath(newName, target)) return false;
  if (*target == source) {
    std::string full;
    dvr::NormalizeWindowsPath(newName, &full);
    *target = target->parent_path() / full.substr(full.find_last_of('\\') + 1);
  }
  return true;
}

BOOL Fail(int error, const std::filesystem::path& host) {
  dvr::SetErrorForPath(error, host);
  return FALSE;
}

// A directory call on the host path; `ownErrno` has an error of its own
// here, where the path-based mapping would say something else.
template <typename Call>
BOOL OnDirectory(LPCSTR path, Call call, int ownErrno, DWORD ownError) {
  std::filesystem::path host;
  if (!dvr::HostPath(path, &host)) return FALSE;
  if (call(host.c_str()) == 0) return TRUE;
  if (errno == ownErrno) {
    SetLastError(ownError);
    return FALSE;
  }
  return Fail(errno, host);
}

BOOL CopyContents(const std::filesystem::path& from, const std::filesystem::path& to, bool failIfExists) {
  std::error_code ec;
  const auto options = failIfExists ? std::filesystem::copy_options::none
                                    : std::filesystem::copy_options::overwrite_existing;
  if (std::filesystem::copy_file(from, to, options, ec)) return TRUE;
  if (ec.value() == EEXIST) {
    SetLastError(failIfExists ? ERROR_FILE_EXISTS : ERROR_ACCESS_DENIED);
    return FALSE;
  }
  struct stat st;
  return Fail(ec.value(), ::stat(from.c_str(), &st) != 0 ? from : to);
}

}  // namespace

BOOL DeleteFile(LPCSTR name) {
  std::filesystem::path host;
  if (!dvr::HostPath(name, &host)) return FALSE;
  if (IsFolder(host)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (::unlink(host.c_str()) != 0) return Fail(errno, host);
  dvr::NoteFilesChanged();
  return TRUE;
}

namespace {

BOOL MoveHostFile(const std::filesystem::path& from, const std::filesystem::path& to, DWORD flags) {
  struct stat st;
  if (::lstat(from.c_str(), &st) != 0) return Fail(errno, from);
  const bool replace = flags & MOVEFILE_REPLACE_EXISTING;
  if (replace && IsFolder(to)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  const int result = replace ? ::rename(from.c_str(), to.c_str())
                             : ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
  if (result == 0) return TRUE;
  if (errno == EEXIST) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  // Another file system (the program folder may sit on one): copy, then
  // remove the original, as Windows does when copying is allowed.
  if (errno == EXDEV && (flags & MOVEFILE_COPY_ALLOWED) && S_ISREG(st.st_mode)) {
    if (!CopyContents(from, to, !replace)) return FALSE;
    return ::unlink(from.c_str()) == 0 ? TRUE : Fail(errno, from);
  }
  return Fail(errno, errno == ENOENT ? to : from);
}

}  // namespace

BOOL MoveFileEx(LPCSTR existing, LPCSTR newName, DWORD flags) {
  std::filesystem::path from, to;
  if (!dvr::HostPath(existing, &from) || !TargetPath(newName, from, &to)) return FALSE;
  const BOOL moved = MoveHostFile(from, to, flags);
  // Even a failed move across file systems may have left a copy behind.
  dvr::NoteFilesChanged();
  return moved;
}

BOOL MoveFile(LPCSTR existing, LPCSTR newName) { return MoveFileEx(existing, newName, MOVEFILE_COPY_ALLOWED); }

BOOL CopyFile(LPCSTR existing, LPCSTR newName, BOOL failIfExists) {
  std::filesystem::path from, to;
  if (!dvr::HostPath(existing, &from) || !dvr::HostPath(newName, &to)) return FALSE;
  if (IsFolder(from) || IsFolder(to)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  const BOOL copied = CopyContents(from, to, failIfExists);
  dvr::NoteFilesChanged();  // a failed copy may have left part of a file
  return copied;
}

BOOL CreateDirectory(LPCSTR path, LPSECURITY_ATTRIBUTES) {
  return OnDirectory(path, [](const char* host) { return ::mkdir(host, 0777); }, ENOENT, ERROR_PATH_NOT_FOUND);
}

BOOL RemoveDirectory(LPCSTR path) {
  return OnDirectory(path, [](const char* host) { return ::rmdir(host); }, ENOTDIR, ERROR_DIRECTORY);
}

DWORD GetFileAttributes(LPCSTR name) {
  std::filesystem::path host;
  if (!dvr::HostPath(name, &host)) return INVALID_FILE_ATTRIBUTES;
  struct stat st;
  if (::stat(host.c_str(), &st) != 0) {
    dvr::SetErrorForPath(errno, host);
    return INVALID_FILE_ATTRIBUTES;
  }
  DWORD attributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0;
  if (!(st.st_mode & 0222)) attributes |= FILE_ATTRIBUTE_READONLY;
  return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}
