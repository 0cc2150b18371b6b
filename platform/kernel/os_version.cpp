/*
 * Fills the caller's version record with fixed values; a refused record is left untouched.
 */
#include "platform/kernel/os_version.h"

#include <cstring>

#include "platform/base/errors.h"

BOOL GetVersionEx(LPOSVERSIONINFO info) {
  // A larger size is accepted, and only the fields of this record are written.
  if (!info || info->dwOSVersionInfoSize < sizeof(OSVERSIONINFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  info->dwMajorVersion = 6;
  info->dwMinorVersion = 1;
  info->dwBuildNumber = 7601;
  info->dwPlatformId = VER_PLATFORM_WIN32_NT;
  std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
  std::strcpy(info->szCSDVersion, "Service Pack 1");
  return TRUE;
}
