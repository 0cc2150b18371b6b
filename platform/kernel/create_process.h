// Starting programs: CreateProcess and WinExec.
//
// The program is found as program_folder.h describes ("Name.exe" is the
// executable `Name` in the program folder). With no application name the
// first word of the command line names it; an unquoted name with blanks is
// tried at each blank, as Windows does. The rest of the command line is
// split as command_line.h describes and handed over as the arguments; the
// child's first argument is its host path. The child inherits the
// environment (with it DVR_ROOT, so it sees the same system root) unless an
// environment block is given; a block without DVR_ROOT gets this one's.
//
// The current directory of the child may be NULL (this process's), the
// program folder or a folder below it. Creation flags, window placement and standard handles of
// STARTUPINFO are accepted and not used; no handle is inherited.
//
// Errors (FALSE / a code of 31 or below from WinExec): ERROR_FILE_NOT_FOUND
// when no such program exists in the program folder, ERROR_PATH_NOT_FOUND
// for another current directory, ERROR_INVALID_PARAMETER without a program,
// ERROR_NOT_SUPPORTED for CREATE_SUSPENDED, ERROR_NOT_ENOUGH_MEMORY when the
// system cannot start it.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/wintypes.h"
#include "platform/base/show_window.h"
#include "platform/kernel/security_attributes.h"


#define STARTF_USESHOWWINDOW 0x00000001u
#define NORMAL_PRIORITY_CLASS 0x00000020u
#define CREATE_NEW_CONSOLE 0x00000010u
#define CREATE_NO_WINDOW 0x08000000u
#define DETACHED_PROCESS 0x00000008u

struct STARTUPINFO {
  DWORD cb;
  LPSTR lpReserved;
  LPSTR lpDesktop;
  LPSTR lpTitle;
  DWORD dwX;
  DWORD dwY;
  DWORD dwXSize;
  DWORD dwYSize;
  DWORD dwXCountChars;
  DWORD dwYCountChars;
  DWORD dwFillAttribute;
  DWORD dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  LPBYTE lpReserved2;
  HANDLE hStdInput;
  HANDLE hStdOutput;
  HANDLE hStdError;
};
using LPSTARTUPINFO = STARTUPINFO*;
using STARTUPINFOA = STARTUPINFO;

// hProcess is a process handle (process.h); hThread is a second handle to
// the same process, standing for its main thread, which ends with it.
// dwThreadId equals dwProcessId. The caller closes both handles.
struct PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
};
using LPPROCESS_INFORMATION = PROCESS_INFORMATION*;

BOOL CreateProcess(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                   LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                   LPVOID environment, LPCSTR currentDirectory, LPSTARTUPINFO startupInfo,
                   LPPROCESS_INFORMATION processInformation);
#define CreateProcessA CreateProcess

// Starts a command line; returns a value above 31 on success, else
// ERROR_FILE_NOT_FOUND (2), ERROR_PATH_NOT_FOUND (3) or 0.
UINT WinExec(LPCSTR commandLine, UINT showCommand);

namespace dvr {

// Starts `program` with `args` (not including the program) and returns its
// pid, or -1 with the last error set. `directory` null or empty keeps ours;
// `environmentBlock` null inherits ours.
pid_t StartProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                   const char* directory, const char* environmentBlock);

// The host folder for a Windows current-directory argument (null stays
// null), or nothing (ERROR_PATH_NOT_FOUND) when it is not supported.
bool HostDirectoryFor(LPCSTR windowsDirectory, std::string* host);

}  // namespace dvr
