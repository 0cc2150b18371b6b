// Files that several programs share (INI files, logs, data files) are
// replaced whole and under a lock, so that a second writer never loses an
// update and a crash never leaves half a file:
//
//   dvr::FileLock lock(host);                    // blocks; other writers wait
//   std::string text;
//   dvr::ReadWholeFile(host, &text);             // the current contents
//   ... edit text ...
//   dvr::ReplaceFileContents(host, text);        // temp file, fsync, rename
//
// Readers take no lock: a rename swaps the whole file at once, so they see
// the old or the new contents.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace dvr {

// An exclusive lock between processes and threads on one file (which need
// not exist). It is an flock on <root>/run/locks/<hash of the path>.lock,
// not on the file itself, because the file is replaced by rename and a lock
// on the old copy would guard nothing. Paths that differ only in case share
// a lock. The kernel drops the lock when its holder dies.
class FileLock {
 public:
  // Blocks until the lock is held, or gives up when the lock file cannot be
  // made (held() false, last error set).
  explicit FileLock(const std::filesystem::path& file);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Replaces `file` by a file holding `contents`: written to a temporary file
// in the same folder, flushed to disk and renamed over `file`. The file keeps its permissions. False with the last error set
// (nothing changed) when any step fails, and ERROR_ACCESS_DENIED for a
// file without write permission (a read-only file), whoever the caller is. Callers that read, change and
// write hold a FileLock around all three.
bool ReplaceFileContents(const std::filesystem::path& file, std::string_view contents);

// The whole contents of `file`. False with ERROR_FILE_NOT_FOUND /
// ERROR_PATH_NOT_FOUND when it does not exist, another code when it cannot
// be read.
bool ReadWholeFile(const std::filesystem::path& file, std::string* contents);

}  // namespace dvr
