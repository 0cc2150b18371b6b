#include "platform/base/clock.h"

#include <atomic>
#include <chrono>
#include <map>

namespace dvr::clock {
namespace {

std::int64_t RealNs() {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t RealWallUs() {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

// Registry of blocked threads by deadline. Lock order: a waiter's own mutex
// first, then this one; Advance takes only this one and notifies under it,
// which is what makes a waiter's "check the time, then block" atomic with
// respect to Advance.
struct State {
  std::mutex mutex;
  std::multimap<std::uint64_t, std::condition_variable_any*> waiters;
  std::atomic<bool> isVirtual{false};
  std::atomic<std::int64_t> virtualNs{0};
  std::int64_t virtualStartNs = 0;
  std::int64_t virtualStartWallUs = 0;
};

State& S() {
  static State* state = new State;  // outlives static destructors of other objects
  return *state;
}

void NotifyAllLocked(State& s) {
  for (auto& [deadline, cv] : s.waiters) cv->notify_all();
}

// Locks a waiter's mutex and the registry as one, in the fixed order, so a
// condition variable can release both at once.
struct BothLocks {
  std::unique_lock<std::mutex>& outer;
  std::unique_lock<std::mutex>& registry;
  void lock() {
    outer.lock();
    registry.lock();
  }
  void unlock() {
    registry.unlock();
    outer.unlock();
  }
};

}  // namespace

std::int64_t MonotonicNs() {
  State& s = S();
  return s.isVirtual.load() ? s.virtualNs.load() : RealNs();
}

std::uint64_t MonotonicMs() { return static_cast<std::uint64_t>(MonotonicNs() / 1'000'000); }

std::int64_t WallTimeUs() {
  State& s = S();
  if (!s.isVirtual.load()) return RealWallUs();
  std::lock_guard lock(s.mutex);
  return s.virtualStartWallUs + (s.virtualNs.load() - s.virtualStartNs) / 1000;
}

std::uint64_t DeadlineAfter(std::uint32_t ms) {
  if (ms == 0xFFFFFFFFu) return kNever;
  // Rounded up, so that a wait never ends before `ms` full milliseconds.
  std::int64_t until = MonotonicNs() + static_cast<std::int64_t>(ms) * 1'000'000;
  return static_cast<std::uint64_t>((until + 999'999) / 1'000'000);
}

void UseVirtualTime(std::int64_t startWallUs) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  // Start on a whole millisecond so that Advance(n) moves MonotonicMs by n.
  std::int64_t now = s.isVirtual.load() ? s.virtualNs.load() : RealNs();
  now -= now % 1'000'000;
  s.virtualNs = now;
  s.virtualStartNs = now;
  s.virtualStartWallUs = startWallUs;
  s.isVirtual = true;
  NotifyAllLocked(s);
}

void Advance(std::uint64_t ms) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  if (!s.isVirtual.load()) return;
  s.virtualNs += static_cast<std::int64_t>(ms) * 1'000'000;
  auto nowMs = static_cast<std::uint64_t>(s.virtualNs.load() / 1'000'000);
  for (auto it = s.waiters.begin(); it != s.waiters.end() && it->first <= nowMs; ++it) it->second->notify_all();
}

void UseRealTime() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.isVirtual = false;
  NotifyAllLocked(s);
}

bool IsVirtual() { return S().isVirtual.load(); }

std::uint64_t NextDeadline() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return s.waiters.empty() ? kNever : s.waiters.begin()->first;
}

std::size_t WaiterCount() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return s.waiters.size();
}

namespace detail {

void BlockOnce(std::unique_lock<std::mutex>& lock, std::condition_variable_any& cv, std::uint64_t deadlineMs,
               std::uint32_t pollRealMs) {
  using namespace std::chrono;
  State& s = S();
  std::unique_lock registry(s.mutex);
  auto entry = s.waiters.emplace(deadlineMs, &cv);
  if (!s.isVirtual.load()) {
    registry.unlock();
    auto until = deadlineMs == kNever ? steady_clock::time_point::max()
                                      : steady_clock::time_point(duration_cast<steady_clock::duration>(
                                            milliseconds(static_cast<std::int64_t>(deadlineMs))));
    if (pollRealMs) until = std::min(until, steady_clock::now() + milliseconds(pollRealMs));
    if (until == steady_clock::time_point::max()) {
      cv.wait(lock);
    } else {
      cv.wait_until(lock, until);
    }
    registry.lock();
  } else if (static_cast<std::uint64_t>(s.virtualNs.load() / 1'000'000) < deadlineMs) {
    BothLocks both{lock, registry};
    if (pollRealMs) {
      cv.wait_for(both, milliseconds(pollRealMs));
    } else {
      cv.wait(both);
    }
  }
  s.waiters.erase(entry);
}

}  // namespace detail

void SleepUntil(std::uint64_t deadlineMs) {
  std::mutex mutex;
  std::condition_variable_any cv;
  std::unique_lock lock(mutex);
  WaitUntil(lock, cv, deadlineMs, [] { return false; });
}

}  // namespace dvr::clock
