#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <vector>
#include <thread>

#include "platform/base/clock.h"
#include "platform/kernel/kernel.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_test_support.h"
#include "platform/testing/eventually.h"

using dvr::testing::PumpPending;
using dvr::testing::RegisterTestClass;

namespace {

std::map<UINT_PTR, int> g_fired;
int g_procFired = 0;

LRESULT TimerProcWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER) ++g_fired[wParam];
  return DefWindowProc(hwnd, message, wParam, lParam);
}

void CountingTimerProc(HWND, UINT, UINT_PTR, DWORD) { ++g_procFired; }

// Advances the virtual clock in steps, handling the queue after each, the
// way a message loop would see time pass.
void RunFor(std::uint64_t ms, std::uint64_t step) {
  for (std::uint64_t t = 0; t < ms; t += step) {
    dvr::clock::Advance(step);
    PumpPending();
  }
}

TEST(Timers, FireOnTheClockWithoutPilingUp) {
  dvr::testing::VirtualClock virtualClock;
  PumpPending();
  std::string cls = RegisterTestClass("Timers", TimerProcWindow);
  HWND hwnd = CreateWindowEx(0, cls.c_str(), "", 0, 0, 0, 1, 1, HWND(), nullptr, nullptr, nullptr);
  g_fired.clear();
  g_procFired = 0;
  ASSERT_EQ(SetTimer(hwnd, 1, 100, nullptr), 1u);
  ASSERT_EQ(SetTimer(hwnd, 2, 250, nullptr), 2u);
  ASSERT_EQ(SetTimer(hwnd, 3, 400, nullptr), 3u);
  UINT_PTR threadTimer = SetTimer(HWND(), 0, 300, CountingTimerProc);
  ASSERT_NE(threadTimer, 0u);

  PumpPending();
  EXPECT_TRUE(g_fired.empty()) << "nothing is due before the clock moves";
  RunFor(1000, 50);
  EXPECT_EQ(g_fired[1], 10);
  EXPECT_EQ(g_fired[2], 4);
  EXPECT_EQ(g_fired[3], 2);
  EXPECT_EQ(g_procFired, 3);

  EXPECT_TRUE(KillTimer(hwnd, 2));
  EXPECT_FALSE(KillTimer(hwnd, 2));
  RunFor(1000, 50);
  EXPECT_EQ(g_fired[1], 20);
  EXPECT_EQ(g_fired[2], 4);
  EXPECT_EQ(g_fired[3], 5);

  // A thread that falls behind by many periods gets one WM_TIMER per timer.
  dvr::clock::Advance(5000);
  MSG msg;
  int timers = 0;
  while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
    timers += msg.message == WM_TIMER;
    DispatchMessage(&msg);
  }
  EXPECT_EQ(timers, 3) << "timers 1 and 3 and the thread timer, once each";
  EXPECT_EQ(g_fired[1], 21);
  EXPECT_EQ(g_fired[3], 6);

  KillTimer(HWND(), threadTimer);
  DestroyWindow(hwnd);
  dvr::clock::Advance(1000);
  EXPECT_EQ(PumpPending(), 0) << "a destroyed window's timers die with it";
}

// A thread blocked in GetMessage wakes exactly when virtual time reaches
// its timer, and not before; with a coalescable timer and nothing else to
// wake the thread, when its tolerance has passed too.
TEST(Timers, GetMessageSleepsUntilTheTimerFallsDue) {
  struct Case {
    UINT periodMs;
    ULONG toleranceMs;  // 0: SetTimer
    std::uint64_t wakeMs;
  };
  for (const Case& c : {Case{700, 0, 700}, Case{16, 10, 26}}) {
    SCOPED_TRACE(c.periodMs);
    dvr::testing::VirtualClock virtualClock;
    std::atomic<DWORD> firedAt{0};
    std::atomic<bool> ready{false};
    std::uint64_t start = dvr::clock::MonotonicMs();
    std::thread loop([&] {
      UINT_PTR id = c.toleranceMs ? SetCoalescableTimer(HWND(), 0, c.periodMs, nullptr, c.toleranceMs)
                                  : SetTimer(HWND(), 0, c.periodMs, nullptr);
      ready = true;
      MSG msg;
      GetMessage(&msg, HWND(), 0, 0);
      EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
      EXPECT_EQ(msg.wParam, id);
      firedAt = static_cast<DWORD>(dvr::clock::MonotonicMs() - start);
    });
    ASSERT_TRUE(dvr::testing::Eventually([&] { return ready && dvr::clock::WaiterCount() != 0; }));
    EXPECT_EQ(dvr::clock::NextDeadline(), start + c.wakeMs);
    dvr::clock::Advance(c.wakeMs - 1);
    // Not due yet: the loop's wait still stands on the clock.
    EXPECT_EQ(dvr::clock::NextDeadline(), start + c.wakeMs);
    EXPECT_EQ(firedAt.load(), 0u);
    dvr::clock::Advance(1);
    loop.join();
    EXPECT_EQ(firedAt.load(), c.wakeMs);
  }
}

// Timers of one thread share its wake-ups: a coalescable timer that falls
// due between two ticks of a plain one fires with the next tick instead of
// waking the thread for itself, and keeps its own period on average.
TEST(Timers, CoalescableTimerFiresWithTheThreadsNextWakeUp) {
  dvr::testing::VirtualClock virtualClock;
  const std::uint64_t start = dvr::clock::MonotonicMs();
  std::mutex firedLock;
  std::vector<std::pair<UINT_PTR, std::uint64_t>> fired;
  std::atomic<DWORD> threadId{0};
  std::atomic<UINT_PTR> round{0};
  std::thread loop([&] {
    ASSERT_NE(SetTimer(HWND(), 0, 10, nullptr), 0u);
    round = SetCoalescableTimer(HWND(), 0, 16, nullptr, 10);
    threadId = GetCurrentThreadId();
    MSG msg;
    while (GetMessage(&msg, HWND(), 0, 0) > 0) {
      std::lock_guard hold(firedLock);
      if (msg.message == WM_TIMER) fired.emplace_back(msg.wParam, dvr::clock::MonotonicMs() - start);
    }
  });
  // The loop asleep again, on a deadline still to come.
  const auto asleep = [&] {
    return dvr::testing::Eventually([&] {
      const std::uint64_t next = dvr::clock::NextDeadline();
      return threadId != 0 && next != dvr::clock::kNever && next > dvr::clock::MonotonicMs();
    });
  };
  std::vector<std::uint64_t> wakes;
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(asleep());
    wakes.push_back(dvr::clock::NextDeadline() - start);
    dvr::clock::Advance(dvr::clock::NextDeadline() - dvr::clock::MonotonicMs());
  }
  ASSERT_TRUE(asleep());
  PostThreadMessage(threadId, WM_QUIT, 0, 0);
  loop.join();
  EXPECT_EQ(wakes, (std::vector<std::uint64_t>{10, 20, 30, 40, 50})) << "only the plain timer wakes the thread";
  std::vector<std::uint64_t> rounds;
  for (const auto& [id, at] : fired) {
    if (id == round) rounds.push_back(at);
  }
  // Due at 16, 32 and 48.
  EXPECT_EQ(rounds, (std::vector<std::uint64_t>{20, 40, 50}));
}

TEST(Timers, PumpForFollowsVirtualTime) {
  dvr::testing::VirtualClock virtualClock;
  std::atomic<bool> returned{false};
  const std::uint64_t start = dvr::clock::MonotonicMs();
  std::thread pumping([&] {
    EXPECT_EQ(dvr::PumpFor(500), dvr::PumpResult::kTimedOut);
    returned = true;
  });
  ASSERT_TRUE(dvr::testing::Eventually([] { return dvr::clock::WaiterCount() != 0; }));
  dvr::clock::Advance(499);
  // Not due yet: the pump's wait still stands on the clock.
  EXPECT_EQ(dvr::clock::NextDeadline(), start + 500);
  EXPECT_FALSE(returned.load());
  dvr::clock::Advance(1);
  pumping.join();
  EXPECT_TRUE(returned.load());
}

TEST(Timers, BadInput) {
  EXPECT_EQ(SetTimer(HWND(0x00020999u), 1, 100, nullptr), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_EQ(SetCoalescableTimer(HWND(), 0, 100, nullptr, TIMERV_COALESCING_MAX + 1), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(KillTimer(HWND(), 0x12345));
}

}  // namespace
