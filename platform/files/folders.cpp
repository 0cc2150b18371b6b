// The well-known folders, the current directory and the drives.
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cctype>
#include <cerrno>
#include <fstream>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/base/errors.h"
#include "platform/files/file_api.h"
#include "platform/files/host_path.h"
#include "platform/files/system_root.h"
#include "platform/files/win_errno.h"

namespace {

// Copies `text` when it fits with its terminator; the Windows convention of
// the folder queries.
DWORD CopyOut(const std::string& text, LPSTR buffer, DWORD size) {
  // The two results mean different things: the size needed including the terminator on failure,
  // the length without it on success. For the 11 characters of "D:\work\sub", a size of 11 still
  // fails and returns 12; a size of 12 succeeds and returns 11.
  if (!buffer || size <= text.size()) return static_cast<DWORD>(text.size() + 1);
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<DWORD>(text.size());
}

bool IsHostFolder(const std::filesystem::path& host) {
  struct stat st;
  return ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// "X:", "X:\" or "X:/" name a drive root; anything else names none.
bool DriveOfRoot(LPCSTR path, char* letter) {
  // A null path stands for the root of the current directory, its first three characters.
  std::string root = path ? std::string(path) : dvr::CurrentWindowsDirectory().substr(0, 3);
  if (root.size() < 2 || root.size() > 3 || root[1] != ':') return false;
  if (root.size() == 3 && root[2] != '\\' && root[2] != '/') return false;
  // Setting bit 0x20 turns 'D' (0x44) into 'd' (0x64). Characters that are not ASCII letters still
  // fall outside the range tested next.
  const char c = static_cast<char>(root[0] | 0x20);
  if (c < 'a' || c > 'z') return false;
  *letter = c;
  return true;
}

// Expects a lower-case letter. Drive C: counts as present in every case; another drive exists when
// its folder does.
bool DriveExists(char letter) {
  if (letter == 'c') {
    std::filesystem::path host;
    dvr::HostPath("C:\\", &host);  // creates drive C: on first use
    return true;
  }
  return IsHostFolder(dvr::DriveFolder(letter));
}

}  // namespace

UINT GetWindowsDirectory(LPSTR buffer, UINT size) {
  std::filesystem::path host;
  // Called for its side effect: mapping a path on C: creates the Windows directory, so a caller
  // that goes on to use the returned name finds it.
  dvr::HostPath("C:\\Windows", &host);
  return CopyOut("C:\\Windows", buffer, size);
}

UINT GetSystemDirectory(LPSTR buffer, UINT size) { return CopyOut("C:\\Windows\\System32", buffer, size); }

DWORD GetTempPath(DWORD size, LPSTR buffer) {
  std::filesystem::path host;
  dvr::HostPath("C:\\Windows\\Temp", &host);
  std::error_code ec;
  // Mapping alone does not create Temp, so it is made here before its name is handed out. The
  // returned text ends in a separator, ready for a file name to be appended.
  std::filesystem::create_directories(host, ec);
  return CopyOut("C:\\Windows\\Temp\\", buffer, size);
}

DWORD GetCurrentDirectory(DWORD size, LPSTR buffer) { return CopyOut(dvr::CurrentWindowsDirectory(), buffer, size); }

BOOL SetCurrentDirectory(LPCSTR path) {
  std::string full;
  if (!path) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The new directory is stored only after it is known to be an existing folder; each failure
  // before that leaves the current one as it was.
  if (!dvr::NormalizeWindowsPath(path, &full)) return FALSE;
  const auto host = dvr::HostPathOfNormalized(full);
  struct stat st;
  if (::stat(host.c_str(), &st) != 0) {
    // A missing folder gets its own code here; other errno values go through the general mapping.
    SetLastError(errno == ENOENT ? ERROR_FILE_NOT_FOUND : dvr::Win32ErrorOf(errno));
    return FALSE;
  }
  if (!S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_DIRECTORY);
    return FALSE;
  }
  // Only the Windows text changes, not the host process's working directory. It keeps the caller's
  // spelling, so "d:\work" is stored as "D:\work" even if the host folder is "Work".
  dvr::SetCurrentWindowsDirectory(full);
  return TRUE;
}

DWORD GetLogicalDrives() {
  DWORD mask = 0;
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    // Bit 0 is A:, so C: sets bit 2 (value 4) and D: bit 3 (value 8).
    if (DriveExists(letter)) mask |= 1u << (letter - 'a');
  }
  return mask;
}

namespace {

// The type the drive table gives `letter`, DRIVE_FIXED when it is silent.
UINT TableDriveType(char letter) {
  // The table is read afresh on each call, so an edit counts from the next one. If it can't be
  // opened, the loop does not run and the drive is fixed.
  std::ifstream table(dvr::SystemRoot() / "drive_types.ini");
  static const std::pair<const char*, UINT> kTypes[] = {{"removable", DRIVE_REMOVABLE}, {"fixed", DRIVE_FIXED},
                                                        {"remote", DRIVE_REMOTE},       {"cdrom", DRIVE_CDROM},
                                                        {"ramdisk", DRIVE_RAMDISK}};
  std::string line;
  while (std::getline(table, line)) {
    // Lines have the form "D=cdrom", with the letter in either case. The length test comes first
    // because it guards the access to `line[1]`.
    if (line.size() < 3 || line[1] != '=' || std::tolower(static_cast<unsigned char>(line[0])) != letter) continue;
    std::string type = line.substr(2);
    while (!type.empty() && std::isspace(static_cast<unsigned char>(type.back()))) type.pop_back();
    for (char& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& [name, value] : kTypes) {
      // The first line with a known type wins; a line with an unknown type is passed over and a
      // later one for the same letter may still decide.
      if (type == name) return value;
    }
  }
  return DRIVE_FIXED;
}

}  // namespace

UINT GetDriveType(LPCSTR rootPath) {
  char letter = 0;
  // The drive must exist before the table is asked, so a table line alone does not bring up a
  // drive.
  if (!DriveOfRoot(rootPath, &letter) || !DriveExists(letter)) return DRIVE_NO_ROOT_DIR;
  return TableDriveType(static_cast<char>(std::tolower(static_cast<unsigned char>(letter))));
}

BOOL dvr::DiskFreeSpace(LPCSTR directory, ULONGLONG* freeToCaller, ULONGLONG* total, ULONGLONG* totalFree) {
  std::filesystem::path host;
  const std::string folder = directory ? directory : dvr::CurrentWindowsDirectory();
  if (!dvr::HostPath(folder.c_str(), &host)) return FALSE;
  struct statvfs vfs;
  if (!IsHostFolder(host) || ::statvfs(host.c_str(), &vfs) != 0) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  // statvfs counts blocks in units of `f_frsize`; `f_bsize` stands in when that is 0. With a unit
  // of 4096, 1000 blocks are 4096000 bytes.
  const std::uint64_t unit = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
  // `f_bavail` leaves out blocks reserved for privileged users while `f_bfree` includes them, so
  // the caller's share can be smaller than the total free space. Each output may be null.
  if (freeToCaller) *freeToCaller = unit * vfs.f_bavail;
  if (total) *total = unit * vfs.f_blocks;
  if (totalFree) *totalFree = unit * vfs.f_bfree;
  return TRUE;
}
