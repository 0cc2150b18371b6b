// The process list and the module list of a process:
// CreateToolhelp32Snapshot with TH32CS_SNAPPROCESS, then
// Process32First/Process32Next; with TH32CS_SNAPMODULE and a process id (0:
// this process), then Module32First/Module32Next; both over /proc.
//
// szExeFile is the executable's file name as Windows code expects it: with
// ".exe" appended unless it ends so already ("Halbrek" lists as
// "Halbrek.exe"), so that a caller comparing with "Halbrek.exe" without
// regard to case finds it. The name comes from the executable link, or for
// processes whose link cannot be read from their first argument or kernel
// name. Processes that end while the snapshot is taken are left out.
//
// The modules of a process are its executable first, named as the process
// list names it (szModule "Briscan.exe" for the program "Briscan"), then
// every shared object mapped into it, once each, in the order of their
// addresses, under their own file names ("libc.so.6"). szExePath is the
// host path; modBaseAddr and modBaseSize span the object's mappings.
//
// Errors: a snapshot asking for neither kind gives INVALID_HANDLE_VALUE
// with ERROR_NOT_SUPPORTED; the modules of a process that does not exist,
// or whose mappings this process may not read (another user's), give
// INVALID_HANDLE_VALUE with ERROR_ACCESS_DENIED, as on Windows. dwSize
// below the entry's size gives FALSE with ERROR_BAD_LENGTH; past the last
// entry FALSE with ERROR_NO_MORE_FILES. The snapshot is closed with
// CloseHandle. A snapshot handle may be used by one thread at a time.
#pragma once

#include "platform/base/wintypes.h"

#define TH32CS_SNAPPROCESS 0x00000002u
#define TH32CS_SNAPMODULE 0x00000008u
#define MAX_MODULE_NAME32 255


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

struct MODULEENTRY32 {
  DWORD dwSize;
  DWORD th32ModuleID;
  DWORD th32ProcessID;
  DWORD GlblcntUsage;
  DWORD ProccntUsage;
  BYTE* modBaseAddr;
  DWORD modBaseSize;
  HMODULE hModule;
  char szModule[MAX_MODULE_NAME32 + 1];
  char szExePath[MAX_PATH];
};
using LPMODULEENTRY32 = MODULEENTRY32*;

HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD processId);
BOOL Process32First(HANDLE snapshot, LPPROCESSENTRY32 entry);
BOOL Process32Next(HANDLE snapshot, LPPROCESSENTRY32 entry);
BOOL Module32First(HANDLE snapshot, LPMODULEENTRY32 entry);
BOOL Module32Next(HANDLE snapshot, LPMODULEENTRY32 entry);

namespace dvr {
// Whether process `pid` belongs to this process's system root (the machine
// the platform stands for): its environment names the same root by the
// rule of SystemRoot. False when its environment cannot be read (another
// user's process, or one that ended).
bool IsProcessOfThisSystemRoot(DWORD pid);

// Whether two executable names are one without regard to case and to a
// trailing ".exe" on either ("HALBREK" matches "Halbrek.exe").
bool SameExecutableName(const char* a, const char* b);
}  // namespace dvr
