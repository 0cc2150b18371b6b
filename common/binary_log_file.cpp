/*
 * Appends fixed-size records to a log that other writers may extend or rotate meanwhile. Open
 * stores the path and its parts, which the later steps rely on: Append takes the file lock,
 * reopens the path through FollowPath, lets RotateIfLong move an overlong file away, and only then
 * seeks to the end and writes. So file_ can be replaced while the log is open, and
 * INVALID_HANDLE_VALUE in it means closed. Append does not consult the disk guard, so the owner
 * asks HasRoomOnDrive itself.
 */
#include "common/binary_log_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/base/errors.h"
#include "platform/base/time_class.h"
#include "platform/files/atomic_file.h"
#include "platform/files/file_api.h"
#include "platform/files/host_path.h"

namespace dvr {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE;
constexpr double kMegabyte = 1048576.0;
constexpr double kMinimumFreeMB = 100.0;
constexpr std::size_t kStampLength = 15;  // "yyyymmdd hhmmss"

// A backup name of the log whose backup base is `stem`: the stem, the stamp
// and ".bak".
bool IsBackupOf(const std::string& stem, const char* name) {
  const std::size_t length = std::strlen(name);
  // The exact length shuts out longer names that start alike: for "Viewer" it is 6 + 15 + 4 = 25,
  // while "Viewer220240101 120000.bak" has 26. It also keeps the indexing below within the name.
  if (length != stem.size() + kStampLength + 4) return false;
  if (!EqualsNoCase(std::string(name, stem.size()).c_str(), stem.c_str())) return false;
  if (!EqualsNoCase(name + stem.size() + kStampLength, ".bak")) return false;
  const char* stamp = name + stem.size();
  for (std::size_t i = 0; i < kStampLength; ++i) {
    const bool digit = stamp[i] >= '0' && stamp[i] <= '9';
    if (i == 8 ? stamp[i] != ' ' : !digit) return false;
  }
  return true;
}

// Reports the volume's total free bytes, not the share available to the calling user, so a
// per-user quota does not show here.
BOOL AskDisk(LPCSTR directory, ULONGLONG* freeBytes) {
  ULARGE_INTEGER totalFree{};
  if (!GetDiskFreeSpaceEx(directory, nullptr, nullptr, &totalFree)) return FALSE;
  *freeBytes = totalFree.QuadPart;
  return TRUE;
}

HANDLE OpenForAppend(const char* path) {
  return CreateFile(path, GENERIC_WRITE, kShareAll, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::filesystem::path HostOf(const std::string& path) {
  std::filesystem::path host;
  if (!HostPath(path.c_str(), &host)) host = path;  // the lock then guards the name as given
  return host;
}

}  // namespace

BinaryLogFile::BinaryLogFile(std::size_t recordSize, bool headerBlock)
    : recordSize_(recordSize), headerBlock_(headerBlock), file_(INVALID_HANDLE_VALUE), probe_(&AskDisk) {}

BinaryLogFile::~BinaryLogFile() { Close(); }

// "c:\logs\Viewer.log.dat" gives the file name "Viewer.log.dat" and the folder "c:\logs\", whose
// trailing backslash lets a backup name be appended directly.
void BinaryLogFile::TakePath(const char* path) {
  path_ = path;
  char name[_MAX_FNAME] = {}, ext[_MAX_EXT] = {};
  _splitpath(path, nullptr, nullptr, name, ext);
  fileName_ = std::string(name) + ext;
  folder_ = path_.substr(0, path_.size() - std::min(fileName_.size(), path_.size()));
}

BOOL BinaryLogFile::Open(const char* path, int limitMB) {
  if (IsOpen() || !path) return FALSE;
  TakePath(path);
  limitMB_ = limitMB;
  FileLock lock(HostOf(path_));
  writing_ = true;
  file_ = OpenForAppend(path);
  if (file_ != INVALID_HANDLE_VALUE && headerBlock_ && !WriteZeroHeader(file_)) {
    CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
  }
  return IsOpen();
}

BOOL BinaryLogFile::OpenForReading(const char* path) {
  if (IsOpen() || !path) return FALSE;
  TakePath(path);
  writing_ = false;
  file_ = CreateFile(path, GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  return IsOpen();
}

BOOL BinaryLogFile::Close() {
  if (!IsOpen()) return FALSE;
  CloseHandle(file_);
  file_ = INVALID_HANDLE_VALUE;
  return TRUE;
}

BOOL BinaryLogFile::IsOpen() const { return file_ != INVALID_HANDLE_VALUE; }

BOOL BinaryLogFile::HasRoomOnDrive() const {
  char drive[_MAX_DRIVE] = {};
  _splitpath(path_.c_str(), drive, nullptr, nullptr, nullptr);
  const std::string root = std::string(drive) + "\\";
  ULONGLONG freeBytes = 0;
  if (!probe_ || !probe_(drive[0] ? root.c_str() : nullptr, &freeBytes)) return FALSE;
  // Rounded to whole megabytes before comparing: 100.4 MB counts as 100 and is refused, 100.6 MB
  // counts as 101 and passes.
  return std::nearbyint(static_cast<double>(freeBytes) / kMegabyte) > kMinimumFreeMB ? TRUE : FALSE;
}

// The header block at offset 0 is zeros whatever stood there.
BOOL BinaryLogFile::WriteZeroHeader(HANDLE file) const {
  const std::vector<BYTE> zeros(recordSize_);
  LONG high = 0;
  DWORD written = 0;
  return SetFilePointer(file, 0, &high, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
         WriteFile(file, zeros.data(), static_cast<DWORD>(zeros.size()), &written, nullptr) &&
         written == zeros.size();
}

// Reopens the path and swaps handles only once the new one is usable, so a failure leaves file_ as
// it was. A file shorter than one record counts as fresh and gets its header here.
void BinaryLogFile::FollowPath() {
  HANDLE fresh = OpenForAppend(path_.c_str());
  if (fresh == INVALID_HANDLE_VALUE) return;  // keep writing where the handle points
  DWORD high = 0;
  const DWORD low = GetFileSize(fresh, &high);
  if (headerBlock_ && high == 0 && low < recordSize_ && !WriteZeroHeader(fresh)) {
    CloseHandle(fresh);
    return;
  }
  CloseHandle(file_);
  file_ = fresh;
}

// Called under the file lock with the handle on the current file. The move
// comes before the removal of older backups, so a refused move costs
// nothing: the log stays where it is and takes the record.
BOOL BinaryLogFile::RotateIfLong() {
  DWORD high = 0;
  const DWORD low = GetFileSize(file_, &high);
  if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) return FALSE;
  const ULONGLONG size = (static_cast<ULONGLONG>(high) << 32) | low;
  // Widened before multiplying, since 4096 MB is already 2^32 bytes. The size is taken before the
  // record is added, so a log may pass its limit by part of a record until the next append rotates
  // it.
  const ULONGLONG limit = static_cast<ULONGLONG>(std::max(limitMB_, 0)) * 1048576ULL;
  if (size <= limit) return TRUE;

  const std::string base = BackupStem();
  const CString stamp = CTime::GetCurrentTime().Format("%Y%m%d %H%M%S");
  const std::string backupName = base + stamp.GetString() + ".bak";
  // Stamps count whole seconds, so a second rotation within the same second replaces the first
  // one's backup.
  if (!MoveFileEx(path_.c_str(), (folder_ + backupName).c_str(), MOVEFILE_REPLACE_EXISTING)) return FALSE;
  RemoveOlderBackups(backupName);
  // Until the fresh log opens, the handle still reaches the moved file,
  // which then takes the record.
  FollowPath();
  return TRUE;
}

std::string BinaryLogFile::BackupStem() const {
  // "NET_a.1.log" gives "NET_a" up to the first dot and "NET_a.1" without its extension; a name
  // with no dot is taken whole.
  const std::size_t dot =
      backupBase_ == BackupBase::kWithoutExtension ? fileName_.rfind('.') : fileName_.find('.');
  return fileName_.substr(0, dot);
}

void BinaryLogFile::RemoveOlderBackups(const std::string& keep) const {
  const std::string stem = BackupStem();
  const std::string pattern = folder_ + stem + "*.bak";
  WIN32_FIND_DATA found{};
  HANDLE find = FindFirstFile(pattern.c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    // The search pattern also matches logs whose names start alike, so each name is checked in
    // full, and the backup just made is spared.
    if (EqualsNoCase(found.cFileName, keep.c_str()) || !IsBackupOf(stem, found.cFileName)) continue;
    DeleteFile((folder_ + found.cFileName).c_str());
  } while (FindNextFile(find, &found));
  FindClose(find);
}

BOOL BinaryLogFile::Append(const BYTE* record) {
  if (!IsOpen() || !writing_ || !record) return FALSE;
  FileLock lock(HostOf(path_));
  // Must precede the rotation: a handle left on a file already rotated by another writer would
  // give the old size, and the fresh log would be moved away.
  FollowPath();
  RotateIfLong();
  LONG high = 0;
  DWORD written = 0;
  // INVALID_SET_FILE_POINTER can also be the low half of a valid offset in a log near 4 GB, so
  // only the last error tells a failure.
  if (SetFilePointer(file_, 0, &high, FILE_END) == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR)
    return FALSE;
  return WriteFile(file_, record, static_cast<DWORD>(recordSize_), &written, nullptr) && written == recordSize_;
}

}  // namespace dvr
