// The cross-process side of a named mutex: one file per name under
// <root>/run/mutex, locked with open-file-description locks, which the
// system drops when the holder closes the file or dies. A crashed process
// therefore never leaves a mutex held or a name in use.
//
//   byte 0: every process with the name open holds a read lock on it; a
//           process that can take a write lock is alone with the name.
//   byte 1: the owning process holds a write lock on it.
//   byte 2: 1 while a thread owns the mutex; found 1 by the next owner, it
//           means the last owner ended without releasing (abandoned).
//
// Not thread-safe by itself: the mutex object calls it under KernelLock.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/base/wintypes.h"

namespace dvr {

class MutexFile {
 public:
  ~MutexFile();

  // Opens the name for this process. `create` false only opens a name that
  // another process has open. On success *existed tells whether another
  // process had it open. On failure null with the last error set
  // (ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED, ...).
  static std::unique_ptr<MutexFile> Open(std::string_view name, bool create, bool* existed);

  // Takes the ownership lock without blocking. *abandoned tells that the
  // previous owner ended without releasing.
  bool TryLock(bool* abandoned);
  // Drops the ownership lock; `released` false leaves the mutex marked as
  // abandoned for its next owner.
  void Unlock(bool released);

  // The file name for a mutex name: case kept, every character outside
  // [A-Za-z0-9_-] escaped, over-long names shortened with a hash, so that
  // no name can leave the folder or collide with another.
  static std::string FileNameFor(std::string_view name);

 private:
  explicit MutexFile(int fd) : fd_(fd) {}
  int fd_;
};

// Removes the "Global\" or "Local\" namespace prefix, which has no meaning here.
std::string_view StripNamespacePrefix(std::string_view name);

}  // namespace dvr
