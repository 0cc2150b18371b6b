// CSettingLog: the writer of the binary logs (records in
// setting_log_record.h), over the file side in common/binary_log_file.h. A
// writer makes one on the stack or as a member:
//
//   CSettingLog log;
//   log.SetMode(1, header, nullptr, 0);
//   log.Open("c:\\SettingLog.dat", 5);   // limit in megabytes
//   log.Write(&record);                  // once per record
//   log.Close();
//
// Disk guard: a write is refused while the log's drive has 100 MB or less
// free. Size limit: a write to a log longer than limit × 1 MB first moves it
// to "<folder><name up to its first dot><yyyymmdd hhmmss>.bak" (local time)
// and removes the log's older .bak files, so one backup remains; the record
// goes to the fresh log. When the move is refused the record goes to the
// current log, so no record is lost to a failed rotation.
//
// Sharing: every writer of a file (thread, object or process) appends under
// a dvr::FileLock on it and finds the file by its path on each write, so
// concurrent writers leave whole records in turn, a log another process has
// rotated is followed to the fresh file, and a log is rotated once per
// crossing of its limit. Write also holds the object's critical section;
// SetMode, Open and Close are called by one thread.
//
// Reading (mode 2) only opens the file: the key groups are made and cleared
// but nothing fills them.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/base/wintypes.h"
#include "common/binary_log_file.h"
#include "platform/kernel/critical_section.h"
#include "setup/core/log/setting_log_record.h"

// The setup program's change log: the pages record there what an operator
// changed, in a file kept to this many megabytes.
inline constexpr char kChangeLogPath[] = "c:\\SettingLog.dat";
inline constexpr int kChangeLogLimitMB = 5;

class CSettingLog {
 public:
  // Free bytes of the drive of `directory` ("C:\"); FALSE when unknown. The
  // default asks GetDiskFreeSpaceEx; tests give their own answer.
  using FreeSpaceProbe = dvr::BinaryLogFile::FreeSpaceProbe;

  CSettingLog();
  ~CSettingLog();
  CSettingLog(const CSettingLog&) = delete;
  CSettingLog& operator=(const CSettingLog&) = delete;

  // mode 0 none, 1 write, 2 read. Copies 404 bytes of `header` when given
  // (kept in memory; the file's header is always written as zeros). In mode
  // 2 drops the records of the key groups and makes one empty group per
  // key. Ignored while busy.
  void SetMode(int mode, const void* header, const DWORD* keys, int keyCount);

  // 1 opened for writing (creating the file, never truncating it, header
  // rewritten as zeros), 2 opened for reading, -1 / -2 the write / read open
  // failed (also for a path of 255 characters or more), 0 when a file is
  // already open (nothing changes) or the mode is neither 1 nor 2.
  int Open(const char* path, int limitMB);
  // Opens the change log (kChangeLogPath unless a test names another file)
  // for writing as every page does: mode 1, a header marked 2, the change
  // log's limit. Answers as Open.
  int OpenChangeLog(const char* path = kChangeLogPath);
  // One change-log record of `kind` for item `itemIndex` with `text`,
  // stamped with the local time: the change log is opened, the record
  // written and the log closed again. Answers as Write.
  int WriteChange(DWORD kind, DWORD itemIndex, const char* text);

  // 1 the record was appended; 0 no file is open; -2 the drive has 100 MB or
  // less free (or its free space cannot be read), nothing written; -1 the
  // record could not be written.
  int Write(const SETTINGLOGREC* record);

  // 1 closed in write mode, 2 in read mode; 0 when no file is open.
  int Close();

  void SetFreeSpaceProbe(FreeSpaceProbe probe) { m_File.SetFreeSpaceProbe(probe); }

 private:
  struct KeyGroup {
    DWORD key;
    std::vector<std::unique_ptr<SETTINGLOGREC>> records;
  };

  void ClearRecords();

  int m_nMode;
  int m_bBusy;
  std::vector<KeyGroup> m_groups;
  int m_nRecordCount;
  std::array<BYTE, kSettingLogRecordSize> m_header;
  CRITICAL_SECTION m_lock;
  dvr::BinaryLogFile m_File;
};
