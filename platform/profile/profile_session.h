// Batching the writes of one save into a single replacement of the file.
//
//   {
//     dvr::ProfileWriteSession session("C:\\Windows\\Tobrin.dat");
//     WritePrivateProfileString("Camera1", "USE", "1", "Tobrin.dat");
//     ... thousands more ...
//   }  // the file is replaced once, here
//
// While a session is open, WritePrivateProfileString and
// WritePrivateProfileSection on its file, called from the thread that
// opened it, edit a copy of the file in memory instead of replacing the
// file per call; GetPrivateProfile* from that thread read that copy, so
// they see the pending edits. The file is replaced atomically once when the
// session ends, or earlier by Flush or WritePrivateProfileString(NULL, NULL,
// NULL, file). What lands on disk is exactly what the same writes would
// have produced one by one; a session without a change writes nothing.
//
// Lock: the session holds the file's exclusive lock (atomic_file.h FileLock)
// from its start to its end, so no other writer — another thread or another
// process — can change the file in between and be overwritten; they wait
// for the session to end. Keep sessions short: open one around one save,
// never around a dialog or a wait. Other threads and processes reading the
// file see the old contents until the session writes.
//
// Sessions nest: a second session on the same file in the same thread joins
// the first, and the file is written when the outermost one ends. A session
// that cannot take the lock or read the file is inactive (active() false,
// last error set) and writes then go to the file one by one as usual.
//
// A session belongs to its thread and must end on it (it is not movable).
// Other threads' writes to the file are not batched; they wait for the lock.
#pragma once

#include "platform/base/wintypes.h"

namespace dvr {

class ProfileWriteSession {
 public:
  // fileName as for the profile functions ("Tobrin.dat" is in the Windows
  // directory). Blocks until the file's lock is held.
  explicit ProfileWriteSession(LPCSTR fileName);
  // Writes pending edits (errors are lost here: call Flush first to see
  // them) and releases the lock.
  ~ProfileWriteSession();
  ProfileWriteSession(const ProfileWriteSession&) = delete;
  ProfileWriteSession& operator=(const ProfileWriteSession&) = delete;

  bool active() const { return state_ != nullptr; }
  // Writes pending edits now; FALSE with the last error set when the file
  // could not be replaced (the edits stay pending and are tried again at
  // the end). TRUE when nothing was pending.
  BOOL Flush();

  struct State;

 private:
  State* state_ = nullptr;
};

}  // namespace dvr
