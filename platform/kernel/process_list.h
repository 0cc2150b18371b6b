// The process list: CreateToolhelp32Snapshot with TH32CS_SNAPPROCESS, then
// Process32First/Process32Next, over /proc.
//
// szExeFile is the executable's file name as Windows code expects it: with
// ".exe" appended unless it ends so already ("Halbrek" lists as
// "Halbrek.exe"), so that a caller comparing with "Halbrek.exe" without
// regard to case finds it. The name comes from the executable link, or for
// processes whose link cannot be read from their first argument or kernel
// name. Processes that end while the snapshot is taken are left out.
//
// Errors: a kind other than TH32CS_SNAPPROCESS gives INVALID_HANDLE_VALUE
// with ERROR_NOT_SUPPORTED; dwSize below sizeof(PROCESSENTRY32) gives FALSE
// with ERROR_BAD_LENGTH; past the last entry FALSE with ERROR_NO_MORE_FILES.
// The snapshot is closed with CloseHandle. A snapshot handle may be used by
// one thread at a time.
#pragma once

#include "platform/base/wintypes.h"

#define TH32CS_SNAPPROCESS 0x00000002u

#ifndef ERROR_BAD_LENGTH
#define ERROR_BAD_LENGTH 24L
#endif

struct PROCESSENTRY32 {
  DWORD dwSize;
  DWORD cntUsage;
  DWORD th32ProcessID;
  ULONG_PTR th32DefaultHeapID;
  DWORD th32ModuleID;
  DWORD cntThreads;
  DWORD th32ParentProcessID;
  LONG pcPriClassBase;
  DWORD dwFlags;
  CHAR szExeFile[MAX_PATH];
};
using LPPROCESSENTRY32 = PROCESSENTRY32*;

HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD processId);
BOOL Process32First(HANDLE snapshot, LPPROCESSENTRY32 entry);
BOOL Process32Next(HANDLE snapshot, LPPROCESSENTRY32 entry);

namespace dvr {
// Whether two executable names are one without regard to case and to a
// trailing ".exe" on either ("HALBREK" matches "Halbrek.exe").
bool SameExecutableName(const char* a, const char* b);
}  // namespace dvr
