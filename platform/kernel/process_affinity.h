// Processor affinity of a process: GetCurrentProcess,
// SetProcessAffinityMask and GetProcessAffinityMask.
//
// Bit n of a mask stands for processor n (at most 64). Setting a mask
// applies it to every thread the process has now (the system keeps
// affinity per thread; threads started later inherit it from their
// creator). The system mask holds the processors the host has configured.
//
// `process` is GetCurrentProcess() (a pseudo handle that needs no closing)
// or a handle from OpenProcess / CreateProcess.
//
// Errors: ERROR_INVALID_HANDLE for a handle that is not a process (or a
// process that ended); ERROR_INVALID_PARAMETER for a null out pointer, a
// mask of 0, bits outside the system mask, or processors the process may
// not use (a cpuset); ERROR_ACCESS_DENIED when the system refuses (another
// user's process). Thread-safe.
#pragma once

#include "platform/base/wintypes.h"

using PDWORD_PTR = DWORD_PTR*;

#ifndef PROCESS_SET_INFORMATION
#define PROCESS_SET_INFORMATION 0x0200u
#endif

// The pseudo handle of the calling process ((HANDLE)-1, as on Windows);
// it is not closed.
HANDLE GetCurrentProcess();
BOOL SetProcessAffinityMask(HANDLE process, DWORD_PTR processAffinityMask);
BOOL GetProcessAffinityMask(HANDLE process, PDWORD_PTR processAffinityMask, PDWORD_PTR systemAffinityMask);
