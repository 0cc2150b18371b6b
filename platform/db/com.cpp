/*
 * Keeps one nesting count per thread; a surplus CoUninitialize leaves it at zero rather than
 * below.
 */
#include "platform/db/com.h"

namespace {
thread_local int g_initialised = 0;
}  // namespace

HRESULT CoInitialize(LPVOID reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }

HRESULT CoInitializeEx(LPVOID, DWORD) { return g_initialised++ == 0 ? S_OK : S_FALSE; }

void CoUninitialize() {
  if (g_initialised > 0) --g_initialised;
}
