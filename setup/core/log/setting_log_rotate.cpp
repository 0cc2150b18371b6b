// Rotation of a log past its size limit into one dated backup.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/base/errors.h"
#include "platform/base/time_class.h"
#include "platform/files/file_api.h"
#include "platform/files/host_path.h"
#include "setup/core/log/setting_log.h"

// Called under the file lock with the handle on the current file. The move
// comes before the removal of older backups, so a refused move costs
// nothing: the log stays where it is and takes the record.
BOOL CSettingLog::RotateIfLong() {
  DWORD high = 0;
  const DWORD low = GetFileSize(m_hFile, &high);
  if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) return FALSE;
  const ULONGLONG size = (static_cast<ULONGLONG>(high) << 32) | low;
  const ULONGLONG limit = static_cast<ULONGLONG>(std::max(m_nLimitMB, 0)) * 1048576ULL;
  if (size <= limit) return TRUE;

  const std::string name(m_szFileName);
  const std::string base = name.substr(0, name.find('.'));
  const CString stamp = CTime::GetCurrentTime().Format("%Y%m%d %H%M%S");
  const std::string backupName = base + stamp.GetString() + ".bak";
  const std::string backup = std::string(m_szFolder) + backupName;
  if (!MoveFileEx(m_szPath, backup.c_str(), MOVEFILE_REPLACE_EXISTING)) return FALSE;
  RemoveOlderBackups(backupName.c_str());
  // Until the fresh log opens, the handle still reaches the moved file,
  // which then takes the record.
  FollowPath();
  return TRUE;
}

void CSettingLog::RemoveOlderBackups(const char* keep) const {
  const std::string name(m_szFileName);
  const std::string pattern = std::string(m_szFolder) + name.substr(0, name.find('.')) + "*.bak";
  WIN32_FIND_DATA found{};
  HANDLE find = FindFirstFile(pattern.c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    if (dvr::EqualsNoCase(found.cFileName, keep)) continue;
    DeleteFile((std::string(m_szFolder) + found.cFileName).c_str());
  } while (FindNextFile(find, &found));
  FindClose(find);
}
