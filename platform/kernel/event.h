// Events: CreateEvent, SetEvent, ResetEvent, OpenEvent.
//
// A manual-reset event stays signalled until ResetEvent and releases every
// waiter; an auto-reset event releases one waiter and resets itself. A name
// is shared within this process only (events do not cross processes here):
// CreateEvent with a name already in use returns a new handle to the same
// event, leaves its state alone and sets ERROR_ALREADY_EXISTS; otherwise the
// last error is ERROR_SUCCESS. Handles are closed with CloseHandle; the
// event lives while any handle or waiter holds it. Thread-safe.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/kernel/security_attributes.h"

#ifndef EVENT_ALL_ACCESS
#define EVENT_MODIFY_STATE 0x0002u
#define EVENT_ALL_ACCESS 0x001F0003u
#endif
#ifndef SYNCHRONIZE
#define SYNCHRONIZE 0x00100000u
#endif

HANDLE CreateEvent(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState, LPCSTR name);
// Another handle to a named event of this process; NULL with
// ERROR_FILE_NOT_FOUND when there is none. Access rights are not checked.
HANDLE OpenEvent(DWORD access, BOOL inheritHandle, LPCSTR name);
// FALSE with ERROR_INVALID_HANDLE when `event` is not an event.
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

#define CreateEventA CreateEvent
#define OpenEventA OpenEvent
