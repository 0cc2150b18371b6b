// The one clock behind GetTickCount, Sleep, waits with a time-out, timers,
// QueryPerformanceCounter and the wall time (GetLocalTime, CTime). Real by
// default; tests switch it to virtual time and advance it by hand, so that
// everything timed runs deterministically.
//
// Deadlines are absolute values of MonotonicMs(). A thread that must block
// until a deadline (Sleep, a wait with a time-out, a timer loop) does so
// through WaitUntil/SleepUntil below: in real mode it wakes when the real
// time passes the deadline; in virtual mode it wakes when Advance moves the
// virtual time past it, and never on its own.
//
// Threads: every function may be called from any thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <limits>
#include <mutex>

namespace dvr::clock {

// A deadline that never comes (INFINITE waits).
inline constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();

// Milliseconds since an arbitrary start; never goes back while one mode runs.
std::uint64_t MonotonicMs();
// Nanoseconds since the same start, for the performance counter.
std::int64_t MonotonicNs();
// Microseconds since 1970-01-01 00:00 UTC.
std::int64_t WallTimeUs();

// The deadline at least `ms` milliseconds from now (rounded up to the next
// whole millisecond); kNever for 0xFFFFFFFF (INFINITE).
std::uint64_t DeadlineAfter(std::uint32_t ms);

// Switches to virtual time: the monotonic time stands still at its present
// value and the wall time becomes `startWallUs` (microseconds since 1970);
// both move only by Advance. Threads blocked at the switch are woken so that
// they wait on again under the new time. Meant for tests, called before the
// threads under test start waiting.
void UseVirtualTime(std::int64_t startWallUs);
// Moves the virtual time on and wakes every waiter whose deadline it passes.
// Ignored in real mode.
void Advance(std::uint64_t ms);
// Back to real time (the monotonic time may jump); wakes every waiter.
void UseRealTime();
bool IsVirtual();

// The earliest deadline any thread is blocked on right now (in WaitUntil or
// SleepUntil), or kNever when none is. A test advances to it to release the
// next sleeper; a timer loop learns when to run next.
std::uint64_t NextDeadline();
// How many threads are blocked on a deadline right now (kNever included).
// Lets a test wait until its threads under test are asleep before it
// advances the virtual time.
std::size_t WaiterCount();

namespace detail {
// One round of blocking: returns when `cv` is notified, on a spurious
// wake-up, when the deadline passes, or after `pollRealMs` real
// milliseconds when that is not zero. `lock` is held on entry and exit.
void BlockOnce(std::unique_lock<std::mutex>& lock, std::condition_variable_any& cv, std::uint64_t deadlineMs,
               std::uint32_t pollRealMs);
}  // namespace detail

// Blocks with `lock` held on entry and exit until `ready()` is true (then
// returns true) or the clock reaches `deadlineMs` (then false). `ready` runs
// under `lock`; whoever makes it true must notify `cv` while holding, or
// after releasing, the same mutex. `pollRealMs` (0: none) re-checks `ready`
// at least that often in real time, for conditions that change outside this
// process and so cannot notify.
template <typename Ready>
bool WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable_any& cv, std::uint64_t deadlineMs,
               Ready ready, std::uint32_t pollRealMs = 0) {
  for (;;) {
    if (ready()) return true;
    if (MonotonicMs() >= deadlineMs) return false;
    detail::BlockOnce(lock, cv, deadlineMs, pollRealMs);
  }
}

// Blocks the calling thread until the clock reaches `deadlineMs`.
void SleepUntil(std::uint64_t deadlineMs);

}  // namespace dvr::clock
