// BinaryLogFile: the file side of the suite's binary logs, whatever their
// records hold. A log is one header block of zeros followed by fixed-size
// records; the owner encodes each record and hands its bytes here.
//
//   dvr::BinaryLogFile file(404);
//   file.Open("c:\\SettingLog.dat", 5);     // limit in megabytes
//   if (file.HasRoomOnDrive()) file.Append(bytes);
//   file.Close();
//
// Open creates the file or opens it without truncating, and rewrites the
// header block as zeros (a log made without a header block keeps every
// byte it holds). Append, under a dvr::FileLock on the file: follows
// the path (a log another writer rotated is continued in the fresh file,
// which gets its zero header), rotates a log longer than limit × 1 MB to
// "<folder><base><yyyymmdd hhmmss>.bak" (local time; the base is the name up
// to its first dot, or without its extension alone, see BackupBase) and
// removes that log's older .bak files (that name followed by exactly such a
// stamp, so the backups of a log whose name merely starts the same stay), then writes the record at the end.
// A refused rotation leaves the log where it is, and it takes the record.
// Every writer of a file (thread, object or process) goes through the lock,
// so records never interleave and a log is rotated once per crossing of its
// limit.
//
// Disk guard: HasRoomOnDrive is FALSE while the drive of the last opened
// path has 100 MB or less free, or its free space cannot be read.
//
// Threads: one thread at a time per object (the owner serialises); any
// number of objects and processes per file.
#pragma once

#include <cstddef>
#include <string>

#include "platform/base/wintypes.h"

namespace dvr {

class BinaryLogFile {
 public:
  // Free bytes of the drive of `directory` ("C:\", or null for the current
  // drive); FALSE when unknown. The default asks GetDiskFreeSpaceEx.
  using FreeSpaceProbe = BOOL (*)(LPCSTR directory, ULONGLONG* freeBytes);

  // `recordSize` bytes per record; the header block, when the log has one,
  // has the same size.
  explicit BinaryLogFile(std::size_t recordSize, bool headerBlock = true);
  ~BinaryLogFile();
  BinaryLogFile(const BinaryLogFile&) = delete;
  BinaryLogFile& operator=(const BinaryLogFile&) = delete;

  // Opens `path` for appending as described above; `limitMB` below 0 counts
  // as 0. FALSE when the file cannot be opened or its header not written.
  // The path is kept for the disk guard and rotation even on failure.
  BOOL Open(const char* path, int limitMB);
  // Opens an existing `path` for reading only (Append then fails); FALSE
  // when it cannot be opened. The path is kept as Open keeps it.
  BOOL OpenForReading(const char* path);
  // Appends one record of recordSize bytes; FALSE when it was not written.
  BOOL Append(const BYTE* record);
  // Closes the file; FALSE when none was open.
  BOOL Close();
  BOOL IsOpen() const;
  BOOL HasRoomOnDrive() const;

  void SetFreeSpaceProbe(FreeSpaceProbe probe) { probe_ = probe; }

  // What of the log's name its backups start with. kUpToFirstDot is the
  // setup program's change log's rule. A log whose name holds a user's
  // text, dots included, takes kWithoutExtension, so that "NET_a.1.log"
  // and "NET_a.2.log" keep backups of their own.
  enum class BackupBase { kUpToFirstDot, kWithoutExtension };
  void SetBackupBase(BackupBase base) { backupBase_ = base; }

 private:
  void TakePath(const char* path);
  BOOL WriteZeroHeader(HANDLE file) const;
  void FollowPath();
  BOOL RotateIfLong();
  void RemoveOlderBackups(const std::string& keep) const;
  std::string BackupStem() const;

  const std::size_t recordSize_;
  const bool headerBlock_;
  std::string path_;
  std::string folder_;    // the path up to its file name
  std::string fileName_;  // name and extension
  int limitMB_ = 0;
  bool writing_ = false;
  HANDLE file_;
  FreeSpaceProbe probe_;
  BackupBase backupBase_ = BackupBase::kUpToFirstDot;
};

}  // namespace dvr
