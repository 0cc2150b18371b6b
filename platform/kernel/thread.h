// Threads: CreateThread, _beginthreadex, ResumeThread, GetExitCodeThread,
// GetCurrentThreadId, GetCurrentProcessId.
//
// A thread handle is waitable and becomes signalled when the thread's
// function returns; GetExitCodeThread gives STILL_ACTIVE until then and the
// function's result after. Closing the handle of a running thread neither
// stops nor leaks it: the thread runs to its end and its record goes with
// the last reference.
//
// Threads are cooperative: there is no TerminateThread or SuspendThread.
// Code that must stop a thread sets a flag (and closes what the thread
// blocks on) and waits for the thread to return.
//
// Thread ids are the system's thread ids, unique across processes while the
// thread lives; the main thread's id equals the process id.
#pragma once

#include <cstdint>

#include "platform/base/wintypes.h"
#include "platform/kernel/security_attributes.h"

#define STILL_ACTIVE 259u
#define CREATE_SUSPENDED 0x00000004u

using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID parameter);

// Starts `start(parameter)` on a new thread. With CREATE_SUSPENDED the
// thread exists (and has its id) but runs only after ResumeThread. The stack
// size is a minimum in bytes, 0 for the default. Returns NULL with
// ERROR_NOT_ENOUGH_MEMORY when no thread can be made, ERROR_INVALID_PARAMETER
// without a start routine.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T stackSize, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD creationFlags, LPDWORD threadId);

// The C runtime's form: the same thread, the handle as a number (0 on failure).
std::uintptr_t _beginthreadex(void* security, unsigned stackSize, unsigned (*start)(void*), void* argument,
                              unsigned initFlags, unsigned* threadId);

// Lets a thread created suspended run. Returns the previous suspend count
// (1, then 0 for a thread already running), or (DWORD)-1 with
// ERROR_INVALID_HANDLE.
DWORD ResumeThread(HANDLE thread);

// STILL_ACTIVE while the thread runs, then the value its function returned.
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);

DWORD GetCurrentThreadId();
DWORD GetCurrentProcessId();
