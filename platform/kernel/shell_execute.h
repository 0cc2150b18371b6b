// ShellExecuteEx: opening a program of the program folder with arguments.
//
// The verb must be NULL, "" or "open". lpFile names the program as
// CreateProcess finds it ("Name.exe" in the program folder, or a Windows
// path to it); lpParameters is split into its arguments; lpDirectory may be
// NULL or the program folder. With SEE_MASK_NOCLOSEPROCESS the started
// process's handle is left in hProcess for the caller to wait on and close;
// otherwise hProcess is NULL.
//
// There are no file associations here: a document that is not a program
// (any extension other than ".exe", or none with no such program) fails
// with ERROR_NO_ASSOCIATION, an unknown verb likewise. Errors give FALSE,
// the code in GetLastError and the old-style code (SE_ERR_*, 32 or below)
// in hInstApp; success sets hInstApp above 32.
#pragma once

#include "platform/base/wintypes.h"

#define SEE_MASK_DEFAULT 0x00000000u
#define SEE_MASK_NOCLOSEPROCESS 0x00000040u
#define SEE_MASK_FLAG_NO_UI 0x00000400u
#define SEE_MASK_NOASYNC 0x00000100u

#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_NOASSOC 31

#ifndef ERROR_NO_ASSOCIATION
#define ERROR_NO_ASSOCIATION 1155L
#endif

struct SHELLEXECUTEINFO {
  DWORD cbSize;
  ULONG fMask;
  HWND hwnd;
  LPCSTR lpVerb;
  LPCSTR lpFile;
  LPCSTR lpParameters;
  LPCSTR lpDirectory;
  int nShow;
  HINSTANCE hInstApp;
  void* lpIDList;
  LPCSTR lpClass;
  HKEY hkeyClass;
  DWORD dwHotKey;
  HANDLE hIcon;
  HANDLE hProcess;
};
using LPSHELLEXECUTEINFO = SHELLEXECUTEINFO*;
using SHELLEXECUTEINFOA = SHELLEXECUTEINFO;

BOOL ShellExecuteEx(LPSHELLEXECUTEINFO info);
#define ShellExecuteExA ShellExecuteEx
