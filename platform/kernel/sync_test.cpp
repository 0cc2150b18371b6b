/*
 * Checks the waiting functions, events, threads, critical sections, mutexes and the lock classes
 * with real threads. Many expectations are probed with a zero time-out, which reports an object's
 * state at once but also takes an auto-reset event or a mutex when it succeeds, so the order of
 * probes matters. Where a second thread is needed, Start runs a local lambda, and the test waits
 * for that thread, or for an event it sets, before its locals go away.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "platform/base/errors.h"
#include "platform/base/handle_table.h"
#include "platform/kernel/critical_section.h"
#include "platform/kernel/event.h"
#include "platform/kernel/kernel_time.h"
#include "platform/kernel/mutex.h"
#include "platform/kernel/sync_objects.h"
#include "platform/kernel/test_support.h"
#include "platform/kernel/thread.h"
#include "platform/kernel/waitable.h"

namespace {

using dvr::testing::Eventually;

// Runs a lambda on a kernel thread; the handle is the caller's to close.
template <typename F>
HANDLE Start(F* body, DWORD flags = 0, DWORD* id = nullptr) {
  // The captureless lambda converts to a plain function pointer and gets the body's address as its
  // parameter. The body is not copied, so it must outlive the thread's use of it.
  return CreateThread(
      nullptr, 0, [](LPVOID p) -> DWORD { return (*static_cast<F*>(p))(); }, body, flags, id);
}

// Two unnamed events that start unset; the flags choose manual reset, and both handles are closed
// at the end of the scope.
struct Events {
  HANDLE h[2];
  Events(BOOL manual0, BOOL manual1) {
    h[0] = CreateEvent(nullptr, manual0, FALSE, nullptr);
    h[1] = CreateEvent(nullptr, manual1, FALSE, nullptr);
  }
  ~Events() {
    CloseHandle(h[0]);
    CloseHandle(h[1]);
  }
};

TEST(WaitForMultipleObjects, TableOfEventCases) {
  struct Case {
    const char* what;
    BOOL manual[2];
    bool set[2];
    BOOL waitAll;
    DWORD expected;
    bool stillSet[2];  // afterwards
  } cases[] = {
      {"any, none set", {FALSE, FALSE}, {false, false}, FALSE, WAIT_TIMEOUT, {false, false}},
      {"any, second set", {FALSE, FALSE}, {false, true}, FALSE, WAIT_OBJECT_0 + 1, {false, false}},
      {"any, both set: lowest wins, other kept", {FALSE, FALSE}, {true, true}, FALSE, WAIT_OBJECT_0, {false, true}},
      {"any, manual stays set", {TRUE, FALSE}, {true, false}, FALSE, WAIT_OBJECT_0, {true, false}},
      {"all, one set: nothing taken", {FALSE, FALSE}, {true, false}, TRUE, WAIT_TIMEOUT, {true, false}},
      {"all, both set: both taken", {FALSE, FALSE}, {true, true}, TRUE, WAIT_OBJECT_0, {false, false}},
      {"all, manual and auto", {TRUE, FALSE}, {true, true}, TRUE, WAIT_OBJECT_0, {true, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Events e(c.manual[0], c.manual[1]);
    for (int i = 0; i < 2; ++i) {
      if (c.set[i]) SetEvent(e.h[i]);
    }
    EXPECT_EQ(WaitForMultipleObjects(2, e.h, c.waitAll, 0), c.expected);
    for (int i = 0; i < 2; ++i) {
      // This probe takes an auto-reset event, so each is probed once. With two auto-reset events
      // set and waitAll FALSE, the wait returns WAIT_OBJECT_0 and resets event 0; the probes then
      // give WAIT_TIMEOUT for 0 and WAIT_OBJECT_0 for 1.
      EXPECT_EQ(WaitForSingleObject(e.h[i], 0), c.stillSet[i] ? WAIT_OBJECT_0 : WAIT_TIMEOUT) << i;
    }
  }
}

TEST(WaitForMultipleObjects, WakesWhenAnotherThreadSignals) {
  Events e(FALSE, TRUE);
  // The second event is set only after the first wait has returned, so a
  // slow main thread cannot find both set and take the auto-reset one.
  HANDLE firstWaitDone = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  auto body = [&]() -> DWORD {
    // Gives the main thread time to block first, so that the signal has to wake a waiter.
    Sleep(20);
    SetEvent(e.h[1]);
    WaitForSingleObject(firstWaitDone, INFINITE);
    Sleep(20);
    SetEvent(e.h[0]);
    return 5;
  };
  HANDLE thread = Start(&body);
  EXPECT_EQ(WaitForMultipleObjects(2, e.h, FALSE, 10000), WAIT_OBJECT_0 + 1);
  ResetEvent(e.h[1]);
  SetEvent(firstWaitDone);
  HANDLE all[] = {e.h[0], thread};
  // Wait-all needs both the event and the end of the thread, so the exit code is final when it is
  // read below.
  EXPECT_EQ(WaitForMultipleObjects(2, all, TRUE, 10000), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 5u);
  CloseHandle(thread);
  CloseHandle(firstWaitDone);
}

TEST(WaitForMultipleObjects, RefusesBadArguments) {
  HANDLE event = CreateEvent(nullptr, TRUE, TRUE, nullptr);
  HANDLE bogus = reinterpret_cast<HANDLE>(0x7ff0);
  // The same handle twice is refused for a wait-all even though the event is set.
  HANDLE twice[] = {event, event};
  HANDLE withBogus[] = {event, bogus};
  struct Case {
    DWORD count;
    const HANDLE* handles;
    BOOL all;
    DWORD error;
  } cases[] = {
      {0, twice, FALSE, ERROR_INVALID_PARAMETER},
      {MAXIMUM_WAIT_OBJECTS + 1, twice, FALSE, ERROR_INVALID_PARAMETER},
      {1, nullptr, FALSE, ERROR_INVALID_PARAMETER},
      {2, twice, TRUE, ERROR_INVALID_PARAMETER},
      {2, withBogus, FALSE, ERROR_INVALID_HANDLE},
  };
  for (const auto& c : cases) {
    // Clears the code of the row before, so a call that sets no error cannot pass on a stale one.
    SetLastError(0);
    EXPECT_EQ(WaitForMultipleObjects(c.count, c.handles, c.all, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), c.error);
  }
  CloseHandle(event);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(SetEvent(event));
}

TEST(Events, NamedWithinTheProcessShareOneObject) {
  HANDLE a = CreateEvent(nullptr, FALSE, FALSE, "Ready");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  HANDLE b = CreateEvent(nullptr, TRUE, TRUE, "Ready");  // state and kind of the existing one win
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  HANDLE c = OpenEvent(EVENT_ALL_ACCESS, FALSE, "Ready");
  HANDLE other = CreateEvent(nullptr, FALSE, FALSE, "ready");  // names are case-sensitive
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  // b asked for a set, manual-reset event but got the existing unset one, so this times out.
  EXPECT_EQ(WaitForSingleObject(b, 0), WAIT_TIMEOUT);
  SetEvent(a);
  EXPECT_EQ(WaitForSingleObject(c, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(b, 0), WAIT_TIMEOUT);  // auto-reset: taken once
  EXPECT_EQ(OpenEvent(EVENT_ALL_ACCESS, FALSE, "Missing"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  for (HANDLE h : {a, b, c, other}) CloseHandle(h);
}

TEST(Threads, ExitCodeSuspendedStartAndClosingARunningThread) {
  HANDLE go = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  std::atomic<bool> ran{false};
  auto body = [&]() -> DWORD {
    ran = true;
    WaitForSingleObject(go, INFINITE);
    return 42;
  };
  DWORD id = 0;
  HANDLE thread = Start(&body, CREATE_SUSPENDED, &id);
  ASSERT_NE(thread, nullptr);
  EXPECT_NE(id, 0u);
  EXPECT_NE(id, GetCurrentThreadId());
  // The thread has its id by now, but its body must not start while suspended.
  EXPECT_EQ(WaitForSingleObject(thread, 30), WAIT_TIMEOUT);
  EXPECT_FALSE(ran);
  // The result is the count before the call: 1 while suspended, then 0 as it is already running.
  EXPECT_EQ(ResumeThread(thread), 1u);
  EXPECT_EQ(ResumeThread(thread), 0u);
  ASSERT_TRUE(Eventually([&] { return ran.load(); }));
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  SetEvent(go);
  EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 42u);
  CloseHandle(thread);

  // A thread whose handle is closed while it runs still runs to its end.
  HANDLE done = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  // go is manual-reset and still set from above; without this the second thread would not block,
  // and could end before its handle is closed.
  ResetEvent(go);
  auto second = [&]() -> DWORD {
    WaitForSingleObject(go, INFINITE);
    SetEvent(done);
    return 0;
  };
  CloseHandle(Start(&second));
  SetEvent(go);
  EXPECT_EQ(WaitForSingleObject(done, 10000), WAIT_OBJECT_0);
  CloseHandle(done);
  CloseHandle(go);
}

// Has the C runtime's signature; 21 comes back as exit code 42.
unsigned DoubleIt(void* p) { return *static_cast<unsigned*>(p) * 2; }

TEST(Threads, BeginThreadEx) {
  unsigned value = 21, id = 0;
  auto handle = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, DoubleIt, &value, 0, &id));
  ASSERT_NE(handle, nullptr);
  EXPECT_NE(id, 0u);
  EXPECT_EQ(WaitForSingleObject(handle, 10000), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeThread(handle, &code);
  EXPECT_EQ(code, 42u);
  CloseHandle(handle);
}

TEST(CriticalSection, RecursiveAndExclusive) {
  CRITICAL_SECTION cs;
  InitializeCriticalSection(&cs);
  EnterCriticalSection(&cs);
  EXPECT_TRUE(TryEnterCriticalSection(&cs));  // the owner may enter again
  EXPECT_EQ(cs.RecursionCount, 2);
  // Starts at neither TRUE nor FALSE, so a thread that never ran would show.
  std::atomic<int> tries{-1};
  // The attempt comes from another thread because the owner's own would succeed.
  auto other = [&]() -> DWORD {
    tries = TryEnterCriticalSection(&cs);
    if (tries) LeaveCriticalSection(&cs);
    return 0;
  };
  HANDLE t = Start(&other);
  WaitForSingleObject(t, 10000);
  CloseHandle(t);
  EXPECT_EQ(tries, FALSE);
  LeaveCriticalSection(&cs);
  LeaveCriticalSection(&cs);
  t = Start(&other);
  WaitForSingleObject(t, 10000);
  CloseHandle(t);
  EXPECT_EQ(tries, TRUE);
  DeleteCriticalSection(&cs);
}

TEST(SyncClasses, SingleLockOverSectionEventAndMutex) {
  CCriticalSection section;
  {
    CSingleLock lock(&section, TRUE);
    EXPECT_TRUE(lock.IsLocked());
    EXPECT_TRUE(lock.Unlock());
    EXPECT_FALSE(lock.IsLocked());
    // Taken again so that the destructor has something to release.
    EXPECT_TRUE(lock.Lock());
  }
  EXPECT_TRUE(TryEnterCriticalSection(section));
  LeaveCriticalSection(section);

  CEvent event;  // auto-reset, not signalled
  CSingleLock onEvent(&event);
  EXPECT_FALSE(onEvent.Lock(0));
  event.SetEvent();
  EXPECT_TRUE(onEvent.Lock(0));

  CMutex mutex(FALSE, "SyncClassesMutex");
  {
    CSingleLock lock(&mutex, TRUE);
    EXPECT_TRUE(lock.IsLocked());
  }
  EXPECT_FALSE(ReleaseMutex(mutex));  // the lock gave it back
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));
}

TEST(Mutex, RecursiveOwnershipNotOwnerAndAbandonedByAnEndedThread) {
  HANDLE mutex = CreateMutex(nullptr, TRUE, nullptr);
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);  // owner again
  std::atomic<DWORD> seen{0};
  auto waiter = [&]() -> DWORD {
    // The main thread owns the mutex, so the wait times out and the release fails; the error
    // leaves as the exit code, where 1 would mean that the release worked.
    seen = WaitForSingleObject(mutex, 0);
    if (ReleaseMutex(mutex)) return 1;
    return GetLastError();
  };
  HANDLE t = Start(&waiter);
  WaitForSingleObject(t, 10000);
  DWORD code = 0;
  GetExitCodeThread(t, &code);
  CloseHandle(t);
  EXPECT_EQ(seen, WAIT_TIMEOUT);
  EXPECT_EQ(code, static_cast<DWORD>(ERROR_NOT_OWNER));
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_TRUE(ReleaseMutex(mutex));
  // Ownership was taken twice, at creation and by the wait, so two releases succeed and the third
  // has nothing to give back.
  EXPECT_FALSE(ReleaseMutex(mutex));

  // A wait-all that cannot take everything leaves the mutex free.
  HANDLE unset = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  HANDLE both[] = {mutex, unset};
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_TIMEOUT);
  // Takes the mutex without waiting, which works only if the failed wait-all did not keep it, and
  // returns without releasing it.
  auto takeAndEnd = [&]() -> DWORD { return WaitForSingleObject(mutex, 0); };
  t = Start(&takeAndEnd);
  WaitForSingleObject(t, 10000);
  GetExitCodeThread(t, &code);
  CloseHandle(t);
  EXPECT_EQ(code, WAIT_OBJECT_0);
  // That thread ended holding it: abandoned, once.
  SetEvent(unset);
  // The wait-all succeeds, with the abandoned mutex shown in the result; the caller now owns it
  // and must release it.
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 1000), WAIT_ABANDONED_0);
  EXPECT_TRUE(ReleaseMutex(mutex));
  // The abandoned mark was used up by the wait before, so this one reports a plain success.
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
  ReleaseMutex(mutex);
  CloseHandle(unset);
  CloseHandle(mutex);
}

}  // namespace
