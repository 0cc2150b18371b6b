/*
 * Keeps timers as entries in a ThreadQueue, identified by window and id together. Setting and
 * killing pick the queue the same way: that of the window's thread, or the caller's own without a
 * window. Both change the list under UiLock and fire nothing themselves.
 */
#include "platform/ui/queue/timer.h"

#include <algorithm>

#include "platform/base/clock.h"
#include "platform/ui/queue/queue_wait.h"

namespace dvr::ui {
namespace {

Timer* FindTimerLocked(ThreadQueue& q, HWND hwnd, UINT_PTR id) {
  auto it = std::find_if(q.timers.begin(), q.timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  return it == q.timers.end() ? nullptr : &*it;
}

// Ids of thread timers (no window): unique within the process.
UINT_PTR NextThreadTimerIdLocked() {
  static UINT_PTR next = 0x7FF0;
  return ++next;
}

}  // namespace
}  // namespace dvr::ui

using namespace dvr::ui;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  return SetCoalescableTimer(hwnd, id, elapseMs, proc, TIMERV_NO_COALESCING);
}

UINT_PTR SetCoalescableTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc, ULONG toleranceMs) {
  // TIMERV_NO_COALESCING is 0xFFFFFFFF, so it must become 0 before the range check, which would
  // refuse it.
  if (toleranceMs == TIMERV_DEFAULT_COALESCING || toleranceMs == TIMERV_NO_COALESCING) {
    toleranceMs = 0;
  } else if (toleranceMs > TIMERV_COALESCING_MAX) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  elapseMs = std::clamp<UINT>(elapseMs, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
  auto me = CurrentQueue();
  std::lock_guard lock(UiLock());
  ThreadQueue* q = me.get();
  if (hwnd) {
    Window* w = FindLocked(hwnd);
    if (!w) return InvalidWindow<UINT_PTR>(0);
    if (id == 0) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    q = QueueOfLocked(w->threadId);
    // A thread timer's id counts only if that timer exists; otherwise, 0 included, a new one
    // replaces it, so callers must keep the returned id.
    if (!q) return InvalidWindow<UINT_PTR>(0);
  } else if (!FindTimerLocked(*q, hwnd, id)) {
    id = NextThreadTimerIdLocked();
  }
  std::uint64_t due = dvr::clock::MonotonicMs() + elapseMs;
  // A restart replaces the whole entry: period, procedure and tolerance change too, and the expiry
  // counts from now.
  if (Timer* t = FindTimerLocked(*q, hwnd, id)) {
    *t = Timer{hwnd, id, elapseMs, due, proc, static_cast<UINT>(toleranceMs)};
  } else {
    q->timers.push_back(Timer{hwnd, id, elapseMs, due, proc, static_cast<UINT>(toleranceMs)});
  }
  // The owner may be asleep until a later deadline, chosen before this timer was set.
  Wake(*q);
  return id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  auto me = CurrentQueue();
  std::lock_guard lock(UiLock());
  ThreadQueue* q = me.get();
  if (hwnd) {
    Window* w = FindLocked(hwnd);
    if (!w) return InvalidWindow(FALSE);
    q = QueueOfLocked(w->threadId);
    if (!q) return InvalidWindow(FALSE);
  }
  auto before = q->timers.size();
  std::erase_if(q->timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  // An unchanged size means nothing matched, so killing a timer twice fails the second time.
  if (q->timers.size() == before) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}
