// GetVersionEx: the Windows version the suite's code sees.
//
// The platform answers Windows XP (5.1, build 2600, the NT platform), so
// code that picks a way of working by version takes the one of Windows
// 2000 and later. dwOSVersionInfoSize must be sizeof(OSVERSIONINFO), else
// FALSE with ERROR_INSUFFICIENT_BUFFER.
#pragma once

#include "platform/base/wintypes.h"

#define VER_PLATFORM_WIN32s 0u
#define VER_PLATFORM_WIN32_WINDOWS 1u
#define VER_PLATFORM_WIN32_NT 2u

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
