// Mutexes: CreateMutex, OpenMutex, ReleaseMutex; waited on with
// WaitForSingleObject/WaitForMultipleObjects.
//
// A mutex is owned by one thread at a time and recursively: the owner may
// wait on it again and must release it as often. A mutex whose owner thread
// ends, or whose owning process dies, without releasing it is abandoned: the
// next wait that takes it returns WAIT_ABANDONED (and owns it).
//
// A named mutex is shared by every process of the system root (through files
// under <root>/run, see mutex_file.h); an unnamed one lives in this process.
// Names are case-sensitive; a "Global\" or "Local\" prefix is ignored; any
// character may appear in a name. The mutex lives while some handle to it is
// open; when the last process closes its last handle the name is free again.
//
// Errors: CreateMutex sets ERROR_ALREADY_EXISTS when this or another process
// already has the name open (it then returns a handle to that mutex and
// `initialOwner` is ignored), else ERROR_SUCCESS. OpenMutex gives NULL with
// ERROR_FILE_NOT_FOUND when no process has the name open. ReleaseMutex by a
// thread that does not own the mutex gives FALSE with ERROR_NOT_OWNER.
// Thread-safe.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/kernel/security_attributes.h"

#ifndef MUTEX_ALL_ACCESS
#define MUTEX_MODIFY_STATE 0x0001u
#define MUTEX_ALL_ACCESS 0x001F0001u
#endif
#ifndef SYNCHRONIZE
#define SYNCHRONIZE 0x00100000u
#endif

HANDLE CreateMutex(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCSTR name);
HANDLE OpenMutex(DWORD access, BOOL inheritHandle, LPCSTR name);
BOOL ReleaseMutex(HANDLE mutex);

#define CreateMutexA CreateMutex
#define OpenMutexA OpenMutex

namespace dvr {
// Abandons every mutex the calling thread still owns. Runs by itself when a
// thread ends; the thread functions call it before their handle signals.
void AbandonMutexesOfThisThread();
}  // namespace dvr
