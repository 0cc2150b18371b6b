/*
 * Maps critical sections onto a recursive mutex and keeps owner and depth beside it. Both fields
 * are written while the lock is held, except by initialization.
 */
#include "platform/kernel/critical_section.h"

#include "platform/kernel/thread.h"

namespace {
// Call only with the lock held.
void Entered(LPCRITICAL_SECTION section) {
  section->OwningThread = GetCurrentThreadId();
  ++section->RecursionCount;
}
}  // namespace

void InitializeCriticalSection(LPCRITICAL_SECTION section) {
  section->OwningThread = 0;
  section->RecursionCount = 0;
}

BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION section, DWORD) {
  InitializeCriticalSection(section);
  return TRUE;
}

void DeleteCriticalSection(LPCRITICAL_SECTION) {}

void EnterCriticalSection(LPCRITICAL_SECTION section) {
  section->lock.lock();
  Entered(section);
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section) {
  if (!section->lock.try_lock()) return FALSE;
  Entered(section);
  return TRUE;
}

void LeaveCriticalSection(LPCRITICAL_SECTION section) {
  // Must precede the unlock, after which another thread may write these fields.
  if (--section->RecursionCount == 0) section->OwningThread = 0;
  section->lock.unlock();
}
