/*
 * Blocks a thread until a kernel object is signalled, input of the chosen kinds is in its queue or
 * a deadline passes, dispatching messages meanwhile if asked to. MsgWaitUntil is the one blocking
 * wait: it checks the queue under UiLock, then sleeps in WaitForWake with that lock released. Pump
 * alternates between emptying the queue through PeekMessage and calling that wait. The queue's
 * wake count ties the two together: it must be read before a condition is checked, so that a later
 * wake-up ends the sleep.
 */
#include "platform/ui/queue/pump.h"

#include <algorithm>

#include "platform/base/clock.h"
#include "platform/kernel/waitable.h"
#include "platform/ui/queue/message_queue.h"
#include "platform/ui/paint/paint_state.h"
#include "platform/ui/queue/queue_wait.h"

namespace dvr::ui {
namespace {

// The caller holds UiLock. Only the posted, sent, paint and timer bits are tested, so a mask of
// QS_KEY alone gives false even with messages queued.
bool HasInputLocked(ThreadQueue& q, DWORD mask) {
  if ((mask & (QS_POSTMESSAGE | QS_ALLPOSTMESSAGE)) && (!q.posted.empty() || q.quit)) return true;
  if ((mask & QS_SENDMESSAGE) && !q.sent.empty()) return true;
  if ((mask & QS_PAINT) && PaintPendingLocked(q)) return true;
  return (mask & QS_TIMER) && DueTimerLocked(q, HWND(), clock::MonotonicMs()) != nullptr;
}

using Objects = std::vector<std::shared_ptr<WaitableObject>>;

// The shared pointers keep the objects alive for the whole wait. On failure the list may be partly
// filled, and both callers give up.
bool LookupObjects(DWORD count, const HANDLE* handles, Objects* objects) {
  for (DWORD i = 0; i < count; ++i) {
    auto object = LookupHandleAs<WaitableObject>(handles[i]);
    if (!object) return false;
    objects->push_back(std::move(object));
  }
  return true;
}

std::uint64_t WakeSeq() {
  auto q = CurrentQueue();
  std::lock_guard lock(UiLock());
  return q->wakeSeq.load();
}

// The wait behind MsgWaitForMultipleObjects and the pump. With
// `returnOnWake`, a bare wake-up (WakeMessageWait) also returns, as input;
// `seenBefore` is the wake count the caller saw before it last checked its
// condition, so a wake-up in between is not lost.
DWORD MsgWaitUntil(const Objects& objects, std::uint64_t deadlineMs, DWORD mask, bool returnOnWake,
                   std::uint64_t seenBefore = 0) {
  auto q = CurrentQueue();
  const DWORD inputResult = WAIT_OBJECT_0 + static_cast<DWORD>(objects.size());
  for (bool first = true;; first = false) {
    std::uint64_t seen = 0, due = clock::kNever;
    bool input = false;
    {
      std::lock_guard lock(UiLock());
      // Read under the same lock as the input check: a wake-up after this point makes the count
      // differ from `seen`, and WaitForWake returns at once.
      seen = first && returnOnWake ? seenBefore : q->wakeSeq.load();
      input = HasInputLocked(*q, mask);
      if (mask & QS_TIMER) due = NextTimerDueLocked(*q);
    }
    DWORD index = 0;
    bool abandoned = false;
    // With input already there, the objects are only polled: an object
    // signalled at the same time still wins, as the lower index.
    WakeReason reason = WaitForWake(*q, seen, objects, input ? 0 : std::min(deadlineMs, due), &index, &abandoned);
    if (reason == WakeReason::kObject) return (abandoned ? WAIT_ABANDONED_0 : WAIT_OBJECT_0) + index;
    if (input || (reason == WakeReason::kWoken && returnOnWake)) return inputResult;
    // A timeout can also mean that a timer fell due: with the deadline at 500 and a timer at 200
    // the sleep ends at 200, and the next pass finds the timer as input.
    if (reason == WakeReason::kTimeout && clock::MonotonicMs() >= deadlineMs) return WAIT_TIMEOUT;
  }
}

PumpResult Pump(const std::function<bool()>& done, HANDLE object, std::uint64_t deadlineMs) {
  Objects objects;
  if (object && !LookupObjects(1, &object, &objects)) return PumpResult::kFailed;
  for (;;) {
    std::uint64_t seen = WakeSeq();
    if (done && done()) return PumpResult::kDone;
    MSG msg;
    bool handled = false;
    while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        // Left for the loop that owns the thread, as a modal loop does.
        PostQuitMessage(static_cast<int>(msg.wParam));
        return PumpResult::kQuit;
      }
      TranslateMessage(&msg);
      DispatchMessage(&msg);
      handled = true;
      if (done && done()) return PumpResult::kDone;
    }
    if (handled) continue;  // the object may have been signalled meanwhile
    DWORD r = MsgWaitUntil(objects, deadlineMs, QS_ALLINPUT, true, seen);
    // Without an object, WAIT_OBJECT_0 is the input result and only means another round.
    if (r == WAIT_OBJECT_0 && !objects.empty()) return PumpResult::kDone;
    if (r == WAIT_TIMEOUT) return done && done() ? PumpResult::kDone : PumpResult::kTimedOut;
  }
}

}  // namespace
}  // namespace dvr::ui

using namespace dvr::ui;

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                                DWORD wakeMask) {
  if (waitAll) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return WAIT_FAILED;
  }
  // Input is reported as WAIT_OBJECT_0 + count, which needs an index of its own: with a maximum of
  // 64, at most 63 handles fit.
  if (count >= MAXIMUM_WAIT_OBJECTS || (count && !handles)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  Objects objects;
  if (!LookupObjects(count, handles, &objects)) return WAIT_FAILED;
  return MsgWaitUntil(objects, dvr::clock::DeadlineAfter(milliseconds), wakeMask, false);
}

namespace dvr {

PumpResult PumpUntil(const std::function<bool()>& done, std::uint64_t deadlineMs) {
  return ui::Pump(done, nullptr, deadlineMs);
}

PumpResult PumpUntilSignalled(HANDLE object, DWORD milliseconds) {
  // Pump takes a null handle to mean no object and would dispatch until the deadline, so null is
  // refused here.
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return PumpResult::kFailed;
  }
  return ui::Pump(nullptr, object, clock::DeadlineAfter(milliseconds));
}

PumpResult PumpFor(DWORD milliseconds) { return ui::Pump(nullptr, nullptr, clock::DeadlineAfter(milliseconds)); }

void WakeMessageWait(DWORD threadId) {
  std::lock_guard lock(ui::UiLock());
  if (ui::ThreadQueue* q = ui::QueueOfLocked(threadId)) ui::Wake(*q);
}

}  // namespace dvr
