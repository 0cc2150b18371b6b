/*
 * Packs a site record into a fixed byte image and appends that image to a log through the binary
 * log writer. SetMode comes first if the default append mode is not wanted, Open then builds the
 * full path and opens it for that mode, and Write packs and appends under the lock. The mode
 * cannot change while the file is open, so Close comes before a switch.
 */
#include "viewer/records/site_log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/files/file_api.h"

namespace {

template <typename T>
BYTE* Put(BYTE* at, T value) {
  // Shifting makes the lowest byte come first whatever the host's byte order; a signed -2 cast to
  // uint32_t comes out as fe ff ff ff.
  for (std::size_t i = 0; i < sizeof(T); ++i) at[i] = static_cast<BYTE>(static_cast<uint64_t>(value) >> (8 * i));
  return at + sizeof(T);
}

template <std::size_t N>
BYTE* PutText(BYTE* at, const char (&field)[N]) {
  std::memcpy(at, field, N);
  at[N - 1] = 0;  // a field is always terminated
  return at + N;
}

}  // namespace

void PackSiteLogRecord(const SITE_LOG_RECORD& r, BYTE (&out)[sizeof(SITE_LOG_RECORD)]) {
  // The widths must add up to the buffer: 20 + 32 + 3 * 4 + 16 + 4 + 20 + 300 = 404. A field added
  // to the struct needs its own step here, in the struct's order.
  BYTE* at = out;
  at = PutText(at, r.siteName);
  at = PutText(at, r.address);
  at = Put<uint32_t>(at, r.cameraMask);
  at = Put<uint32_t>(at, static_cast<uint32_t>(r.cameraValue));
  at = Put<uint32_t>(at, static_cast<uint32_t>(r.code));
  const WORD time[8] = {r.time.wYear, r.time.wMonth,  r.time.wDayOfWeek, r.time.wDay,
                        r.time.wHour, r.time.wMinute, r.time.wSecond,    r.time.wMilliseconds};
  for (WORD w : time) at = Put<uint16_t>(at, w);
  at = Put<uint32_t>(at, static_cast<uint32_t>(r.reserved));
  at = PutText(at, r.profileName);
  PutText(at, r.text);
}

CSiteLog::CSiteLog()
    : m_szPath{}, m_szFolder{}, m_szName{}, m_nMode(kSiteLogAppend), m_nLimitMb(0),
      m_file(sizeof(SITE_LOG_RECORD), false) {
  // The name holds the profile's, which may hold dots.
  m_file.SetBackupBase(dvr::BinaryLogFile::BackupBase::kWithoutExtension);
  InitializeCriticalSection(&m_lock);
}

CSiteLog::~CSiteLog() {
  Close();
  DeleteCriticalSection(&m_lock);
}

void CSiteLog::SetMode(int mode, const int* positions, int count) {
  if (m_file.IsOpen()) return;
  m_nMode = mode;
  // A null pointer or a count of zero or less leaves the list empty.
  if (mode == kSiteLogRead) m_positions.assign(positions, positions + (positions && count > 0 ? count : 0));
}

int CSiteLog::Open(const char* folder, const char* fileName, int limitMb) {
  if (!folder || !fileName) return m_nMode == kSiteLogRead ? -2 : (m_nMode == kSiteLogAppend ? -1 : 0);
  std::snprintf(m_szFolder, sizeof m_szFolder, "%s", folder);
  const std::size_t folderLength = std::strlen(m_szFolder);
  // Without the closing backslash _splitpath would take the last folder for a file name, and
  // "c:\logs" would lose "logs".
  if (folderLength == 0 || (m_szFolder[folderLength - 1] != '\\' && folderLength + 1 < sizeof m_szFolder)) {
    m_szFolder[folderLength] = '\\';
    m_szFolder[folderLength + 1] = '\0';
  }
  std::snprintf(m_szName, sizeof m_szName, "%s", fileName);
  char drive[_MAX_DRIVE] = {}, directory[_MAX_DIR] = {};
  _splitpath(m_szFolder, drive, directory, nullptr, nullptr);
  const int length = std::snprintf(m_szPath, sizeof m_szPath, "%s%s%s", drive, directory, m_szName);
  m_nLimitMb = limitMb;
  // A path cut to the field would name another file.
  if (length < 0 || static_cast<std::size_t>(length) >= sizeof m_szPath)
    return m_nMode == kSiteLogRead ? -2 : (m_nMode == kSiteLogAppend ? -1 : 0);
  if (m_nMode == kSiteLogAppend) return m_file.Open(m_szPath, limitMb) ? 1 : -1;
  if (m_nMode == kSiteLogRead) return m_file.OpenForReading(m_szPath) ? 2 : -2;
  return 0;
}

void CSiteLog::Close() { m_file.Close(); }

int CSiteLog::Write(const SITE_LOG_RECORD& record) {
  EnterCriticalSection(&m_lock);
  int result;
  // Checked before packing, so a full drive is told apart from a failed append.
  if (!m_file.HasRoomOnDrive()) {
    result = -2;
  } else {
    BYTE bytes[sizeof(SITE_LOG_RECORD)];
    PackSiteLogRecord(record, bytes);
    result = m_file.Append(bytes) ? 1 : -1;
  }
  LeaveCriticalSection(&m_lock);
  return result;
}
