// GetVersionEx: the Windows version the suite runs as. The answer is fixed:
// Windows 7 (6.1, build 7601, the NT platform), so code that chooses
// between the older and the newer Windows family takes the newer one.
// FALSE with ERROR_INVALID_PARAMETER when the record is null or its
// dwOSVersionInfoSize is smaller than the record.
#pragma once

#include "platform/base/wintypes.h"

#define VER_PLATFORM_WIN32_WINDOWS 1
#define VER_PLATFORM_WIN32_NT 2

struct OSVERSIONINFO {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  CHAR szCSDVersion[128];
};
using LPOSVERSIONINFO = OSVERSIONINFO*;
using OSVERSIONINFOA = OSVERSIONINFO;

BOOL GetVersionEx(LPOSVERSIONINFO info);
#define GetVersionExA GetVersionEx
