// Critical sections: a recursive lock of one process, as Windows has it.
// The owning thread may enter again and must leave as often. The record
// holds the lock itself, so it can neither be copied nor moved; it works
// from construction on, and Initialize/Delete only mark its life as Windows
// code expects. Leaving a section one does not own is a programming error,
// as on Windows, and is not diagnosed.
#pragma once

#include <mutex>

#include "platform/base/wintypes.h"

struct CRITICAL_SECTION {
  std::recursive_mutex lock;
  DWORD OwningThread = 0;  // informational: the id of the thread inside, or 0
  LONG RecursionCount = 0;
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;

void InitializeCriticalSection(LPCRITICAL_SECTION section);
// The spin count has no meaning here; always TRUE.
BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION section, DWORD spinCount);
void DeleteCriticalSection(LPCRITICAL_SECTION section);
void EnterCriticalSection(LPCRITICAL_SECTION section);
// TRUE when the section was free or already the caller's (then entered).
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section);
void LeaveCriticalSection(LPCRITICAL_SECTION section);
