/*
 * Checks sleeping, timed waits and the time queries against a clock that moves when the test calls
 * Advance. Worker threads block on that clock, the test waits until the expected number are
 * registered, then advances and looks at who has finished. This makes deadlines testable to the
 * millisecond.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <ctime>

#include "platform/base/clock.h"
#include "platform/kernel/event.h"
#include "platform/kernel/kernel_time.h"
#include "platform/kernel/test_support.h"
#include "platform/kernel/thread.h"
#include "platform/kernel/waitable.h"

namespace {

using dvr::testing::Eventually;
using dvr::testing::VirtualTime;

// 2024-02-29 23:59:59.500 UTC
constexpr std::int64_t kLeapEveUs = 1709251199'500000LL;

// One worker's orders and its report. The first three fields are set before the thread starts; the
// atomics are written by the worker while the test reads them.
struct Sleeper {
  enum Kind { kSleep, kEventTimeout, kEventSignalled } kind;
  DWORD ms;
  HANDLE event = nullptr;
  std::atomic<bool> done{false};
  std::atomic<DWORD> result{0};
};

DWORD RunSleeper(LPVOID p) {
  auto* s = static_cast<Sleeper*>(p);
  if (s->kind == Sleeper::kSleep) {
    Sleep(s->ms);
  } else {
    s->result = WaitForSingleObject(s->event, s->ms);
  }
  // Stored after result, so whoever sees done also sees the final result.
  s->done = true;
  return 0;
}

// Threads reach their wait in their own time, so the count is polled. Advancing before a thread
// has registered would leave its deadline counted from a later start.
bool WaitersSettleAt(std::size_t count) {
  return Eventually([&] { return dvr::clock::WaiterCount() == count; });
}

TEST(VirtualClock, SleepersAndTimedWaitsEndExactlyWhenAdvancePassesTheirDeadline) {
  VirtualTime virtualTime(kLeapEveUs);
  HANDLE never = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  HANDLE later = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  Sleeper sleepers[] = {{Sleeper::kSleep, 100}, {Sleeper::kEventTimeout, 250, never},
                        {Sleeper::kSleep, 250}, {Sleeper::kEventSignalled, 1000, later}};
  std::uint64_t start = dvr::clock::MonotonicMs();
  HANDLE threads[4];
  for (int i = 0; i < 4; ++i) threads[i] = CreateThread(nullptr, 0, RunSleeper, &sleepers[i], 0, nullptr);
  ASSERT_TRUE(WaitersSettleAt(4));
  // The earliest of the deadlines at 100, 250, 250 and 1000 ms.
  EXPECT_EQ(dvr::clock::NextDeadline(), start + 100);

  // {advance by, which sleepers have finished after it}
  struct Step {
    std::uint64_t advance;
    bool signal;
    bool done[4];
    std::size_t stillWaiting;
  } steps[] = {
      {99, false, {false, false, false, false}, 4},
      {1, false, {true, false, false, false}, 3},
      {149, false, {true, false, false, false}, 3},
      {0, true, {true, false, false, true}, 2},
      {1, false, {true, true, true, true}, 0},
  };
  // Time since start runs 99, 100, 249, 249, 250. The fourth step moves no time: the event alone
  // ends the last sleeper's wait, long before its 1000 ms.
  for (const auto& step : steps) {
    SCOPED_TRACE(step.advance);
    if (step.signal) SetEvent(later);
    dvr::clock::Advance(step.advance);
    ASSERT_TRUE(WaitersSettleAt(step.stillWaiting));
    for (int i = 0; i < 4; ++i) {
      // A worker leaves the waiter count before it sets done, so a finished one is polled for. One
      // that must still be waiting can be checked directly.
      if (step.done[i]) {
        EXPECT_TRUE(Eventually([&] { return sleepers[i].done.load(); })) << i;
      } else {
        EXPECT_FALSE(sleepers[i].done) << i;
      }
    }
  }
  EXPECT_EQ(sleepers[1].result, WAIT_TIMEOUT);
  EXPECT_EQ(sleepers[3].result, WAIT_OBJECT_0);
  EXPECT_EQ(dvr::clock::MonotonicMs(), start + 250);
  // The threads use the sleepers array on this stack and the two events, so they have to end
  // before either goes away.
  EXPECT_EQ(WaitForMultipleObjects(4, threads, TRUE, 5000), WAIT_OBJECT_0);
  for (HANDLE h : threads) CloseHandle(h);
  CloseHandle(never);
  CloseHandle(later);
}

TEST(VirtualClock, TickCountAndWallTimeFollowAdvance) {
  VirtualTime virtualTime(kLeapEveUs);
  DWORD tick = GetTickCount();
  ULONGLONG tick64 = GetTickCount64();
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  SYSTEMTIME st;
  GetSystemTime(&st);
  EXPECT_EQ(st.wYear, 2024);
  EXPECT_EQ(st.wMonth, 2);
  EXPECT_EQ(st.wDay, 29);
  EXPECT_EQ(st.wHour, 23);
  EXPECT_EQ(st.wSecond, 59);
  EXPECT_EQ(st.wMilliseconds, 500);

  // 23:59:59.500 plus 600 ms is 00:00:00.100 on 1 March, the day after the leap day.
  dvr::clock::Advance(600);
  EXPECT_EQ(GetTickCount() - tick, 600u);
  EXPECT_EQ(GetTickCount64() - tick64, 600u);
  LARGE_INTEGER after;
  QueryPerformanceCounter(&after);
  // 600 ms give 6,000,000 counts, so the counter runs at 10,000 per millisecond.
  EXPECT_EQ(after.QuadPart - counter.QuadPart, 6'000'000);
  GetSystemTime(&st);
  EXPECT_EQ(st.wMonth, 3);
  EXPECT_EQ(st.wDay, 1);
  EXPECT_EQ(st.wHour, 0);
  EXPECT_EQ(st.wSecond, 0);
  EXPECT_EQ(st.wMilliseconds, 100);
  EXPECT_EQ(st.wDayOfWeek, 5);  // a Friday

  // Local time: a fixed zone two hours east of UTC.
  std::string oldTz = std::getenv("TZ") ? std::getenv("TZ") : "";
  // POSIX TZ offsets count westwards, so -2 means two hours ahead of UTC.
  setenv("TZ", "XYZ-2", 1);
  tzset();
  SYSTEMTIME local;
  GetLocalTime(&local);
  if (oldTz.empty()) unsetenv("TZ"); else setenv("TZ", oldTz.c_str(), 1);
  tzset();
  EXPECT_EQ(local.wDay, 1);
  EXPECT_EQ(local.wHour, 2);
  EXPECT_EQ(local.wMilliseconds, 100);
}

// Nothing here advances the clock or runs on another thread, so a call that blocked would have
// nobody to end it.
TEST(VirtualClock, ZeroTimeoutAndSleepZeroNeverBlock) {
  VirtualTime virtualTime(kLeapEveUs);
  HANDLE event = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  Sleep(0);
  SetEvent(event);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  CloseHandle(event);
}

}  // namespace
