// The binary logs' modes and records over the shared log file.
#include "setup/core/log/setting_log.h"

#include <cstring>

#include "platform/kernel/kernel_time.h"

namespace {

// A path this long does not fit the writer's path field.
constexpr std::size_t kMaxPath = 255;

// Holds the section for its own lifetime, so Write releases it on each return after the lock.
class SectionGuard {
 public:
  explicit SectionGuard(CRITICAL_SECTION* section) : section_(section) { EnterCriticalSection(section_); }
  ~SectionGuard() { LeaveCriticalSection(section_); }
  SectionGuard(const SectionGuard&) = delete;
  SectionGuard& operator=(const SectionGuard&) = delete;

 private:
  CRITICAL_SECTION* section_;
};

}  // namespace

CSettingLog::CSettingLog() : m_nMode(0), m_bBusy(0), m_nRecordCount(0), m_header{}, m_File(kSettingLogRecordSize) {
  InitializeCriticalSection(&m_lock);
}

CSettingLog::~CSettingLog() {
  ClearRecords();
  m_File.Close();
  DeleteCriticalSection(&m_lock);
}

void CSettingLog::SetMode(int mode, const void* header, const DWORD* keys, int keyCount) {
  if (m_bBusy) return;
  m_nMode = mode;
  // Copies 404 bytes whatever the caller has, so `header` must point to at least that many.
  if (header) std::memcpy(m_header.data(), header, m_header.size());
  if (mode != 2) return;
  ClearRecords();
  m_groups.clear();
  // Null `keys` or a count of 0 or less makes no groups.
  for (int i = 0; keys && i < keyCount; ++i) m_groups.push_back(KeyGroup{keys[i], {}});
}

void CSettingLog::ClearRecords() {
  for (KeyGroup& group : m_groups) group.records.clear();
  m_nRecordCount = 0;
}

int CSettingLog::OpenChangeLog(const char* path) {
  const BYTE header[kSettingLogRecordSize] = {2};
  SetMode(1, header, nullptr, 0);
  return Open(path, kChangeLogLimitMB);
}

int CSettingLog::WriteChange(DWORD kind, DWORD itemIndex, const char* text) {
  SETTINGLOGREC record{};
  record.itemIndex = itemIndex;
  record.kind = kind;
  GetLocalTime(&record.time);
  SetSettingLogText(&record, text);
  // A failed open is not tested here: Write then finds no open file and answers 0, or -2 when the
  // drive lacks room.
  OpenChangeLog();
  const int written = Write(&record);
  Close();
  return written;
}

int CSettingLog::Open(const char* path, int limitMB) {
  if (m_File.IsOpen()) return 0;
  if (m_nMode != 1 && m_nMode != 2) return 0;
  const int failed = m_nMode == 1 ? -1 : -2;
  // strnlen stops at 255, so an overlong path is refused without being read to its end.
  if (!path || strnlen(path, kMaxPath) >= kMaxPath) return failed;
  if (m_nMode == 2) return m_File.OpenForReading(path) ? 2 : -2;
  return m_File.Open(path, limitMB) ? 1 : -1;
}

int CSettingLog::Close() {
  if (!m_File.Close()) return 0;
  // The answer follows the mode at the time of closing, so a SetMode between Open and Close
  // changes it.
  return m_nMode == 1 ? 1 : m_nMode == 2 ? 2 : 0;
}

int CSettingLog::Write(const SETTINGLOGREC* record) {
  if (!record) return -1;
  SectionGuard guard(&m_lock);
  BYTE bytes[kSettingLogRecordSize];
  EncodeSettingLogRecord(*record, bytes);
  // Room is checked before the open state, so a log with no open file also answers -2 when the
  // drive is short.
  if (!m_File.HasRoomOnDrive()) return -2;
  if (!m_File.IsOpen() || m_nMode != 1) return 0;
  return m_File.Append(bytes) ? 1 : -1;
}
