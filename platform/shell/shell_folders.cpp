// The special folders as Windows paths of the system root.
#include "platform/shell/shell_folders.h"

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/base/errors.h"
#include "platform/files/host_path.h"
#include "platform/kernel/system_info.h"

namespace {

// Turns CSIDL numbers into fixed Windows paths and, through HostPath, into folders on the host.
// Both public calls end in Resolve, which asks FolderOf for the path, creates the host folder if
// told to and copies the Windows path out. SHGetFolderPath takes the create request from a bit of
// csidl, SHGetSpecialFolderPath from fCreate. A user name that is empty or cannot be read becomes
// "User".
std::string UserName() {
  char name[256] = {};
  DWORD size = sizeof name;
  return GetUserName(name, &size) && name[0] ? std::string(name) : std::string("User");
}

std::optional<std::string> FolderOf(int csidl) {
  const std::string profiles = "C:\\Documents and Settings\\";
  const std::string user = profiles + UserName();
  switch (csidl) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY: return user + "\\Desktop";
    case CSIDL_PERSONAL: return user + "\\My Documents";
    case CSIDL_TEMPLATES: return user + "\\Templates";
    case CSIDL_APPDATA: return user + "\\Application Data";
    case CSIDL_LOCAL_APPDATA: return user + "\\Local Settings\\Application Data";
    case CSIDL_COMMON_APPDATA: return profiles + "All Users\\Application Data";
    case CSIDL_COMMON_DOCUMENTS: return profiles + "All Users\\Documents";
    case CSIDL_WINDOWS: return std::string("C:\\Windows");
    case CSIDL_SYSTEM: return std::string("C:\\Windows\\System32");
    case CSIDL_FONTS: return std::string("C:\\Windows\\Fonts");
    case CSIDL_PROGRAM_FILES: return std::string("C:\\Program Files");
    default: return std::nullopt;
  }
}

// Names the folder, making it when asked; S_FALSE when it does not exist.
HRESULT Resolve(int csidl, bool create, LPSTR out) {
  if (!out) return E_INVALIDARG;
  // Cleared before the later checks, so a failure leaves an empty string and not stale text.
  out[0] = '\0';
  // CSIDL_APPDATA with CSIDL_FLAG_CREATE is 0x801A; clearing 0xFF00 leaves 0x001A to look up.
  auto folder = FolderOf(csidl & ~CSIDL_FLAG_MASK);
  if (!folder) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return E_INVALIDARG;
  }
  std::filesystem::path host;
  if (!dvr::HostPath(folder->c_str(), &host)) return E_FAIL;
  std::error_code error;
  if (create) std::filesystem::create_directories(host, error);
  // This check decides the outcome, so the result of the creation above needs no look of its own.
  bool exists = std::filesystem::is_directory(host, error);
  if (create && !exists) {
    SetLastError(ERROR_ACCESS_DENIED);
    return E_FAIL;
  }
  std::memcpy(out, folder->c_str(), folder->size() + 1);  // well below MAX_PATH
  return exists ? S_OK : S_FALSE;
}

}  // namespace

HRESULT SHGetFolderPath(HWND, int csidl, HANDLE, DWORD, LPSTR pszPath) {
  return Resolve(csidl, (csidl & CSIDL_FLAG_CREATE) != 0, pszPath);
}

BOOL SHGetSpecialFolderPath(HWND, LPSTR lpszPath, int csidl, BOOL fCreate) {
  // S_FALSE is 1 and so counts as success: a folder that is merely missing still gives TRUE and
  // its path.
  return SUCCEEDED(Resolve(csidl, fCreate != FALSE, lpszPath)) ? TRUE : FALSE;
}
