// Host mapping: where a Windows path lives on this machine.
//
//   X:\...                       <root>/drives/x/...   (root: SystemRoot())
//   C:\Windows                   <root>/drives/c/windows
//   C:\Program Files\DVR\...     ProgramFolderHost()/...  ("Name.exe" finds
//                                the host executable "Name" when no file
//                                "Name.exe" exists there)
//
// Windows paths take `\` or `/`. Existing components are found without
// regard to case (an exact match first, then a scan of the folder); new
// components keep the case they were given. `.` and `..` are resolved on
// the text and never climb above the drive root. A relative path starts at
// the current directory, a path starting with a separator at the root of
// the current drive.
//
// Paths that have no place on the machine are refused before anything is
// touched: UNC and device paths ("\\server\share", "\\.\COM1", "NUL"),
// characters Windows forbids in names, embedded NULs (ERROR_INVALID_NAME),
// names of MAX_PATH characters or more, components over 255 characters
// (ERROR_FILENAME_EXCED_RANGE), an empty path (ERROR_PATH_NOT_FOUND).
//
// All functions are thread-safe. The current directory is one per process.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/base/wintypes.h"

namespace dvr {

// Turns a Windows path into its full form ("C:\Windows\Tobrin.dat": drive
// letter upper case, `\` separators, dots resolved, components as given).
// `allowWildcards` lets `*` and `?` stand in the last component (find
// patterns). False with SetLastError when the path is refused.
bool NormalizeWindowsPath(std::string_view windowsPath, std::string* out, bool allowWildcards = false);

// The host file or folder of a Windows path (see above). Creates the drive
// folder of C: and the Windows directory when first used; creates nothing
// else. False with SetLastError when the path is refused.
bool HostPath(const char* windowsPath, std::filesystem::path* out);

// HostPath for a path already made full by NormalizeWindowsPath.
std::filesystem::path HostPathOfNormalized(const std::string& fullWindowsPath);

// The inverse for host paths inside the program folder or a drive folder
// of the system root ("C:\Program Files\DVR\Corvane"); empty for any other
// host path.
std::string WindowsPath(const std::filesystem::path& hostPath);

// <root>/drives/<letter in lower case>; `letter` is 'A'..'Z' or 'a'..'z'.
std::filesystem::path DriveFolder(char letter);

// The process's current directory as a full Windows path; the program
// folder until SetCurrentDirectory changes it.
std::string CurrentWindowsDirectory();
void SetCurrentWindowsDirectory(const std::string& fullWindowsPath);

// ASCII comparison without regard to case, as Windows compares names.
bool EqualsNoCase(std::string_view a, std::string_view b);

}  // namespace dvr
