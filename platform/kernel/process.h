// Process handles: OpenProcess, GetExitCodeProcess, TerminateProcess.
//
// A process handle is waitable and becomes signalled when the process ends.
// Processes started by this one (CreateProcess, ShellExecuteEx, WinExec) are
// reaped by it: their exit code is the one they returned, or 128 + the
// signal number when a signal ended them; one whose handles are all closed
// while it runs is reaped when it ends, never left behind. For any other
// process only the end can be seen: its exit code reads as 0.
// Access rights are accepted and not checked. Thread-safe.
#pragma once

#include <sys/types.h>

#include <memory>

#include "platform/base/wintypes.h"

#ifndef PROCESS_TERMINATE
#define PROCESS_TERMINATE 0x0001u
#define PROCESS_QUERY_INFORMATION 0x0400u
#define PROCESS_QUERY_LIMITED_INFORMATION 0x1000u
#define PROCESS_ALL_ACCESS 0x001FFFFFu
#endif
#ifndef SYNCHRONIZE
#define SYNCHRONIZE 0x00100000u
#endif

// NULL with ERROR_INVALID_PARAMETER when no process has that id.
HANDLE OpenProcess(DWORD access, BOOL inheritHandle, DWORD processId);
// STILL_ACTIVE (259) while the process runs.
BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode);
// Kills the process (it gets no chance to clean up, as on Windows); its exit
// code becomes `exitCode`. FALSE with ERROR_ACCESS_DENIED when the system
// refuses.
BOOL TerminateProcess(HANDLE process, UINT exitCode);
DWORD GetProcessId(HANDLE process);

namespace dvr {
// A handle for a child just started by this process; the handle owns its
// reaping.
HANDLE RegisterChildProcess(pid_t pid);
}  // namespace dvr
