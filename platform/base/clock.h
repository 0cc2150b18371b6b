// The one clock behind GetTickCount, Sleep, waits with a time-out, timers,
// QueryPerformanceCounter and the wall time (GetLocalTime, CTime). Real by
// default; tests switch it to virtual time and advance it by hand, so that
// everything timed runs deterministically.
#pragma once

#include <cstdint>

namespace dvr::clock {

// Milliseconds since an arbitrary start; never goes back.
std::uint64_t MonotonicMs();
// Nanoseconds since the same start, for the performance counter.
std::int64_t MonotonicNs();
// Microseconds since 1970-01-01 00:00 UTC.
std::int64_t WallTimeUs();

}  // namespace dvr::clock
