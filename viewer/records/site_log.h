// CSiteLog: the event log the viewer keeps for the current site profile,
// "NET_<profile>.log" in the profile's log folder: every status and event
// record the live view reports, 404 bytes each (SITE_LOG_RECORD), appended
// through the suite's binary log writer (common/binary_log_file.h): under
// the file lock, rotated to a dated .bak of this log above its size limit
// (named after the whole name but its extension, so a profile name with
// dots keeps its own backups), nothing written while the log's drive has
// 100 MB or less free. The log has no header block; old records are never
// read or rewritten.
//
// Threads: Write holds the log's lock; records come from the main window's
// thread.
#pragma once

#include <vector>

#include "common/binary_log_file.h"
#include "platform/kernel/critical_section.h"
#include "viewer/records/site_log_record.h"

inline constexpr int kSiteLogAppend = 1;
inline constexpr int kSiteLogRead = 2;

// The record's 404 bytes, field by field, little-endian.
void PackSiteLogRecord(const SITE_LOG_RECORD& record, BYTE (&out)[sizeof(SITE_LOG_RECORD)]);

class CSiteLog {
 public:
  CSiteLog();
  ~CSiteLog();
  CSiteLog(const CSiteLog&) = delete;
  CSiteLog& operator=(const CSiteLog&) = delete;

  // Only while no file is open: mode 1 append, 2 read; in read mode the
  // readers' positions become `positions` (`count` of them).
  void SetMode(int mode, const int* positions, int count);
  // `folder` with or without its trailing backslash. Append mode: 1, or -1
  // when the file cannot be opened; read mode: 2, or -2; other modes 0.
  int Open(const char* folder, const char* fileName, int limitMb);
  void Close();
  BOOL IsOpen() const { return m_file.IsOpen(); }
  // 1 written; -2 with 100 MB or less free on the log's drive (nothing
  // written); -1 when the record could not be written. A log above its
  // limit is rotated first; when the rotation is refused the record goes
  // into the current log.
  int Write(const SITE_LOG_RECORD& record);

  // The full file name of the last Open.
  const char* GetPath() const { return m_szPath; }
  void SetFreeSpaceProbe(dvr::BinaryLogFile::FreeSpaceProbe probe) { m_file.SetFreeSpaceProbe(probe); }

 private:
  char m_szPath[255];
  char m_szFolder[255];
  char m_szName[255];
  int m_nMode;
  int m_nLimitMb;
  std::vector<int> m_positions;
  CRITICAL_SECTION m_lock;
  dvr::BinaryLogFile m_file;
};
