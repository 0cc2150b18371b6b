// Time functions, all on the one clock (platform/base/clock.h), so that they
// follow virtual time in tests: Sleep, GetTickCount(64), the performance
// counter, the system and local time, and FILETIME conversions.
//
// FILETIME counts 100-nanosecond intervals since 1601-01-01 00:00 UTC.
// Local time is the host's time zone (TZ). Conversions of a local FILETIME
// use the zone's offset at that instant (daylight saving included).
// Errors: a null pointer or a time outside 1601..30827 gives FALSE with
// ERROR_INVALID_PARAMETER.
#pragma once

#include "platform/base/wintypes.h"

// Blocks the calling thread for `milliseconds` on the clock; 0 gives the
// rest of the time slice to another thread; INFINITE never returns.
void Sleep(DWORD milliseconds);

// Milliseconds since an arbitrary start; wraps after 49.7 days.
DWORD GetTickCount();
ULONGLONG GetTickCount64();

// Counts at QueryPerformanceFrequency per second (10 MHz); never fails.
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);

void GetSystemTime(LPSYSTEMTIME time);  // UTC
void GetLocalTime(LPSYSTEMTIME time);
void GetSystemTimeAsFileTime(LPFILETIME time);

BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime);
BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime);
BOOL FileTimeToLocalFileTime(const FILETIME* utc, LPFILETIME local);
BOOL LocalFileTimeToFileTime(const FILETIME* local, LPFILETIME utc);
