// COM initialisation, as far as the database objects need it: a count per
// thread. The first CoInitialize / CoInitializeEx of a thread gives S_OK,
// every further one S_FALSE; each call wants its CoUninitialize. Nothing
// else depends on it here: the database objects work on any thread.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/shell/hresult.h"

#define COINIT_MULTITHREADED 0x0u
#define COINIT_APARTMENTTHREADED 0x2u

HRESULT CoInitialize(LPVOID reserved);
HRESULT CoInitializeEx(LPVOID reserved, DWORD flags);
void CoUninitialize();
