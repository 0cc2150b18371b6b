/*
 * Surveys the drives that can hold recordings, reads volume counts out of a command text and
 * deletes the files in a drive's data folder. Scan fills m_Drives from the system's free space and
 * the volume counts in the database, and uses Capacity to estimate how many volumes a drive can
 * hold. ParseVolumeCommand works on fields of its own and needs no earlier Scan.
 */
#include "setup/system/disk_info.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "platform/files/file_api.h"
#include "platform/ui/controls/progress.h"

namespace {

constexpr uint64_t kKbPerVolume = 67000;
constexpr uint64_t kKbPerPresentVolume = 1464;
constexpr const char* kDataFolder = "M4DATA";

bool Recordable(UINT type) { return type == DRIVE_FIXED || type == DRIVE_REMOTE || type == DRIVE_REMOVABLE; }

}  // namespace

CDiskInfo::CDiskInfo() = default;

CDiskInfo::~CDiskInfo() = default;

// Volumes present plus those that still fit. With 1 GB free and 2 present, 1048576 KB less 2 ×
// 1464 leaves 1045648, which holds 15 times 67000, so the result is 17. If the deduction uses up
// the free space, only the present ones count.
uint32_t CDiskInfo::Capacity(uint64_t freeBytes, uint32_t present) {
  const uint64_t freeKb = freeBytes >> 10;
  const uint64_t used = kKbPerPresentVolume * present;
  const uint64_t further = freeKb > used ? (freeKb - used) / kKbPerVolume : 0;
  const uint64_t total = further + present;
  return total > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                       : static_cast<uint32_t>(total);
}

int CDiskInfo::Scan() {
  m_bVolumeFound = 0;
  std::memset(m_Drives, 0, sizeof m_Drives);
  // Without the database the scan goes on, with volume counts of 0.
  const bool open = m_Db.OpenUtilDataBase() != 0;
  const DWORD present = ::GetLogicalDrives();
  int entry = 0;
  for (int bit = 2; bit < 2 + kDiskLetters; ++bit) {
    if (!(present & (1u << bit))) continue;
    char root[4] = {static_cast<char>('A' + bit), ':', '\\', '\0'};
    if (!Recordable(::GetDriveType(root))) continue;
    // Entries are packed in letter order, so an index is not a drive letter. The entry is taken
    // before the space query: a drive that does not answer stays listed with its root and bValid
    // 0.
    DRIVEINFO& drive = m_Drives[entry++];
    std::snprintf(drive.szRoot, sizeof drive.szRoot, "%s", root);
    ULARGE_INTEGER freeToCaller{}, total{}, totalFree{};
    if (!::GetDiskFreeSpaceEx(root, &freeToCaller, &total, &totalFree)) continue;
    drive.bValid = 1;
    drive.nTotalMB = static_cast<uint32_t>(total.QuadPart >> 20);
    drive.nFreeMB = static_cast<uint32_t>(totalFree.QuadPart >> 20);
    drive.nUsedMB = drive.nTotalMB - drive.nFreeMB;
    drive.nVolumes = open ? m_Db.GetVolumeCnt(root) : 0;
    if (drive.nVolumes > 0) m_bVolumeFound = 1;
    drive.nCapacity = Capacity(totalFree.QuadPart, drive.nVolumes);
  }
  if (open) {
    m_Db.GetVolumeInfomation(&m_nVolumeInfo[0], &m_nVolumeInfo[1], &m_nVolumeInfo[2]);
    m_Db.CloseUtilDataBase(0);
  } else {
    std::memset(m_nVolumeInfo, 0, sizeof m_nVolumeInfo);
  }
  return 1;
}

// Skips the first word, then reads pairs of capital letter and number, each ended by a space. "X C
// 12 D 3 " gives C 12, D 3 and a total of 15; without the last space D would be dropped. A null
// command leaves all counts zero.
void CDiskInfo::ParseVolumeCommand(const char* pszCommand, int nValue) {
  std::memset(m_nVolumeCounts, 0, sizeof m_nVolumeCounts);
  m_nVolumeTotal = 0;
  m_nCommandValue = nValue;
  if (!pszCommand) return;
  const std::string text = pszCommand;
  std::size_t at = text.find(' ');
  if (at == std::string::npos) return;
  ++at;
  while (at < text.size()) {
    const char letter = text[at];
    if (!std::isupper(static_cast<unsigned char>(letter)) || at + 1 >= text.size() || text[at + 1] != ' ') {
      ++at;
      continue;
    }
    std::size_t end = at + 2;
    uint64_t count = 0;
    bool fits = true;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) {
      count = count * 10 + static_cast<uint64_t>(text[end] - '0');
      // Once false, this stays false, so a very long number is rejected even if the count wraps
      // round.
      if (count > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) fits = false;
      ++end;
    }
    const bool token = end > at + 2 && end < text.size() && text[end] == ' ';
    if (token && fits && letter >= 'C' && letter <= 'Z') m_nVolumeCounts[letter - 'C'] = static_cast<int32_t>(count);
    // A complete pair is skipped whole, also when its letter or number was not accepted; otherwise
    // the search moves on by one character.
    at = token ? end + 1 : at + 1;
  }
  // Summed in 64 bits, as several counts near the 32-bit limit would overflow, then capped.
  int64_t total = 0;
  for (int32_t count : m_nVolumeCounts) total += count;
  m_nVolumeTotal = static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max()));
}

int CDiskInfo::DeleteRecordings(char chDrive, HWND hProgress) {
  char pattern[MAX_PATH];
  std::snprintf(pattern, sizeof pattern, "%c:\\%s\\*.*", chDrive, kDataFolder);
  WIN32_FIND_DATA found{};
  HANDLE find = ::FindFirstFile(pattern, &found);
  // Nothing to delete counts as success.
  if (find == INVALID_HANDLE_VALUE) return 1;
  int result = 1;
  int deleted = 0;
  do {
    // Subfolders are none of the recorder's volumes: they stay.
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    char path[MAX_PATH];
    std::snprintf(path, sizeof path, "%c:\\%s\\%s", chDrive, kDataFolder, found.cFileName);
    // A file that cannot be deleted turns the result to 0, but the loop goes on with the others.
    if (!::DeleteFile(path)) result = 0;
    m_Db.DeleteDiskHeader(chDrive);
    ++deleted;
    if (hProgress) ::SendMessage(hProgress, PBM_SETPOS, static_cast<WPARAM>(deleted), 0);
  } while (::FindNextFile(find, &found));
  ::FindClose(find);
  return result;
}
