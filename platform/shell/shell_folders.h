// The shell's known folders: where Windows keeps the desktop, documents,
// application data and the system, as Windows paths inside the system root
// (each with its host folder under <root>/drives/c).
//
//   CSIDL_DESKTOP, CSIDL_DESKTOPDIRECTORY  C:\Documents and Settings\<user>\Desktop
//   CSIDL_PERSONAL                         C:\Documents and Settings\<user>\My Documents
//   CSIDL_APPDATA                          C:\Documents and Settings\<user>\Application Data
//   CSIDL_LOCAL_APPDATA                    C:\Documents and Settings\<user>\Local Settings\Application Data
//   CSIDL_COMMON_APPDATA                   C:\Documents and Settings\All Users\Application Data
//   CSIDL_COMMON_DOCUMENTS                 C:\Documents and Settings\All Users\Documents
//   CSIDL_WINDOWS                          C:\Windows
//   CSIDL_SYSTEM                           C:\Windows\System32
//   CSIDL_PROGRAM_FILES                    C:\Program Files
//   CSIDL_FONTS                            C:\Windows\Fonts
//   CSIDL_TEMPLATES                        C:\Documents and Settings\<user>\Templates
//
// <user> is GetUserName's. A folder is made when asked with
// CSIDL_FLAG_CREATE (SHGetFolderPath) or fCreate (SHGetSpecialFolderPath);
// otherwise a missing one is still named (SHGetFolderPath answers S_FALSE
// then, as Windows does for a folder that does not exist yet). Other
// CSIDL values fail: E_INVALIDARG / FALSE. The path buffer holds MAX_PATH
// characters. Thread-safe.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/shell/hresult.h"

#define CSIDL_DESKTOP 0x0000
#define CSIDL_PERSONAL 0x0005
#define CSIDL_TEMPLATES 0x0015
#define CSIDL_DESKTOPDIRECTORY 0x0010
#define CSIDL_FONTS 0x0014
#define CSIDL_APPDATA 0x001A
#define CSIDL_LOCAL_APPDATA 0x001C
#define CSIDL_COMMON_APPDATA 0x0023
#define CSIDL_WINDOWS 0x0024
#define CSIDL_SYSTEM 0x0025
#define CSIDL_PROGRAM_FILES 0x0026
#define CSIDL_COMMON_DOCUMENTS 0x002E
#define CSIDL_FLAG_CREATE 0x8000
#define CSIDL_FLAG_MASK 0xFF00

#define SHGFP_TYPE_CURRENT 0
#define SHGFP_TYPE_DEFAULT 1

HRESULT SHGetFolderPath(HWND hwnd, int csidl, HANDLE hToken, DWORD dwFlags, LPSTR pszPath);
BOOL SHGetSpecialFolderPath(HWND hwndOwner, LPSTR lpszPath, int csidl, BOOL fCreate);
#define SHGetFolderPathA SHGetFolderPath
#define SHGetSpecialFolderPathA SHGetSpecialFolderPath
