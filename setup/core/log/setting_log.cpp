// Open, write and close of the binary logs; rotation lives in
// setting_log_rotate.cpp.
#include "setup/core/log/setting_log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/base/errors.h"
#include "platform/files/atomic_file.h"
#include "platform/files/file_api.h"
#include "platform/files/host_path.h"

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE;
constexpr double kMegabyte = 1048576.0;
constexpr double kMinimumFreeMB = 100.0;

BOOL AskDisk(LPCSTR directory, ULONGLONG* freeBytes) {
  ULARGE_INTEGER totalFree{};
  if (!GetDiskFreeSpaceEx(directory, nullptr, nullptr, &totalFree)) return FALSE;
  *freeBytes = totalFree.QuadPart;
  return TRUE;
}

class SectionGuard {
 public:
  explicit SectionGuard(CRITICAL_SECTION* section) : section_(section) { EnterCriticalSection(section_); }
  ~SectionGuard() { LeaveCriticalSection(section_); }
  SectionGuard(const SectionGuard&) = delete;
  SectionGuard& operator=(const SectionGuard&) = delete;

 private:
  CRITICAL_SECTION* section_;
};

HANDLE OpenForAppend(const char* path) {
  return CreateFile(path, GENERIC_WRITE, kShareAll, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The header block at offset 0 is zeros whatever stood there.
BOOL WriteZeroHeader(HANDLE file) {
  const BYTE zeros[kSettingLogRecordSize] = {};
  LONG high = 0;
  DWORD written = 0;
  return SetFilePointer(file, 0, &high, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
         WriteFile(file, zeros, sizeof zeros, &written, nullptr) && written == sizeof zeros;
}

std::filesystem::path HostOf(const char* path) {
  std::filesystem::path host;
  if (!dvr::HostPath(path, &host)) host = path;  // the lock then guards the name as given
  return host;
}

}  // namespace

CSettingLog::CSettingLog()
    : m_szPath{},
      m_szFolder{},
      m_szFileName{},
      m_nMode(0),
      m_nLimitMB(0),
      m_bBusy(0),
      m_bOpen(0),
      m_nRecordCount(0),
      m_header{},
      m_hFile(INVALID_HANDLE_VALUE),
      m_pProbe(&AskDisk) {
  InitializeCriticalSection(&m_lock);
}

CSettingLog::~CSettingLog() {
  ClearRecords();
  if (m_hFile != INVALID_HANDLE_VALUE) CloseHandle(m_hFile);
  DeleteCriticalSection(&m_lock);
}

void CSettingLog::SetMode(int mode, const void* header, const DWORD* keys, int keyCount) {
  if (m_bBusy) return;
  m_nMode = mode;
  if (header) std::memcpy(m_header.data(), header, m_header.size());
  if (mode != 2) return;
  ClearRecords();
  m_groups.clear();
  for (int i = 0; keys && i < keyCount; ++i) m_groups.push_back(KeyGroup{keys[i], {}});
}

void CSettingLog::ClearRecords() {
  for (KeyGroup& group : m_groups) group.records.clear();
  m_nRecordCount = 0;
}

int CSettingLog::Open(const char* path, int limitMB) {
  if (m_bOpen) return 0;
  if (m_nMode != 1 && m_nMode != 2) return 0;
  const int failed = m_nMode == 1 ? -1 : -2;
  if (!path || strnlen(path, sizeof m_szPath) >= sizeof m_szPath) return failed;
  std::memset(m_szPath, 0, sizeof m_szPath);
  std::strcpy(m_szPath, path);
  m_nLimitMB = limitMB;
  char name[_MAX_FNAME] = {}, ext[_MAX_EXT] = {};
  _splitpath(path, nullptr, nullptr, name, ext);
  std::snprintf(m_szFileName, sizeof m_szFileName, "%s%s", name, ext);
  const std::size_t nameLength = std::strlen(m_szFileName);
  const std::size_t folderLength = std::strlen(path) - std::min(nameLength, std::strlen(path));
  std::memset(m_szFolder, 0, sizeof m_szFolder);
  std::memcpy(m_szFolder, path, folderLength);

  if (m_nMode == 2) {
    m_hFile = CreateFile(path, GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    m_bOpen = m_hFile != INVALID_HANDLE_VALUE;
    return m_bOpen ? 2 : -2;
  }
  dvr::FileLock lock(HostOf(path));
  m_hFile = OpenForAppend(path);
  if (m_hFile != INVALID_HANDLE_VALUE && !WriteZeroHeader(m_hFile)) {
    CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
  }
  m_bOpen = m_hFile != INVALID_HANDLE_VALUE;
  return m_bOpen ? 1 : -1;
}

int CSettingLog::Close() {
  if (!m_bOpen) return 0;
  CloseHandle(m_hFile);
  m_hFile = INVALID_HANDLE_VALUE;
  m_bOpen = 0;
  return m_nMode == 1 ? 1 : m_nMode == 2 ? 2 : 0;
}

BOOL CSettingLog::HasRoomOnDrive() const {
  char drive[_MAX_DRIVE] = {};
  _splitpath(m_szPath, drive, nullptr, nullptr, nullptr);
  const std::string root = std::string(drive) + "\\";
  ULONGLONG freeBytes = 0;
  if (!m_pProbe || !m_pProbe(drive[0] ? root.c_str() : nullptr, &freeBytes)) return FALSE;
  return std::nearbyint(static_cast<double>(freeBytes) / kMegabyte) > kMinimumFreeMB ? TRUE : FALSE;
}

void CSettingLog::FollowPath() {
  HANDLE fresh = OpenForAppend(m_szPath);
  if (fresh == INVALID_HANDLE_VALUE) return;  // keep writing where the handle points
  DWORD high = 0;
  const DWORD low = GetFileSize(fresh, &high);
  if (high == 0 && low < static_cast<DWORD>(kSettingLogRecordSize) && !WriteZeroHeader(fresh)) {
    CloseHandle(fresh);
    return;
  }
  CloseHandle(m_hFile);
  m_hFile = fresh;
}

BOOL CSettingLog::AppendRecord(const BYTE* bytes) {
  LONG high = 0;
  DWORD written = 0;
  if (SetFilePointer(m_hFile, 0, &high, FILE_END) == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR)
    return FALSE;
  return WriteFile(m_hFile, bytes, kSettingLogRecordSize, &written, nullptr) && written == kSettingLogRecordSize;
}

int CSettingLog::Write(const SETTINGLOGREC* record) {
  if (!record) return -1;
  SectionGuard guard(&m_lock);
  BYTE bytes[kSettingLogRecordSize];
  EncodeSettingLogRecord(*record, bytes);
  if (!HasRoomOnDrive()) return -2;
  if (!m_bOpen || m_nMode != 1) return 0;
  dvr::FileLock lock(HostOf(m_szPath));
  FollowPath();
  RotateIfLong();
  return AppendRecord(bytes) ? 1 : -1;
}
