/*
 * Puts a thread to sleep on its queue and kernel objects together, runs the calls other threads
 * queued for it, and keeps its timers. Wake-ups are counted in wakeSeq, so a waiter passes in the
 * count it last saw and does not miss one that came before it slept. Queue contents are guarded by
 * UiLock, the sleep by KernelLock.
 */
#include "platform/ui/queue/queue_wait.h"

#include <algorithm>

#include "platform/base/clock.h"
#include "platform/kernel/thread.h"

namespace dvr::ui {

WakeReason WaitForWake(ThreadQueue& queue, std::uint64_t seen,
                       const std::vector<std::shared_ptr<WaitableObject>>& objects, std::uint64_t deadlineMs,
                       DWORD* index, bool* abandoned) {
  DWORD tid = GetCurrentThreadId();
  std::uint32_t poll = 0;
  for (const auto& o : objects) {
    std::uint32_t p = o->PollIntervalMs();
    // Intervals of 0 are skipped and the shortest other one wins: 0, 50 and 20 give 20.
    if (p && (!poll || p < poll)) poll = p;
  }
  WakeReason reason = WakeReason::kTimeout;
  std::unique_lock lock(KernelLock());
  for (const auto& o : objects) o->AddWaiterLocked(&queue.cv);
  clock::WaitUntil(
      lock, queue.cv, deadlineMs,
      [&] {
        // Objects are tried before the wake count, so a signalled object wins over a wake-up, and
        // the lowest index wins among objects.
        for (std::size_t i = 0; i < objects.size(); ++i) {
          bool wasAbandoned = false;
          if (objects[i]->TryAcquireLocked(tid, &wasAbandoned)) {
            if (index) *index = static_cast<DWORD>(i);
            if (abandoned) *abandoned = wasAbandoned;
            reason = WakeReason::kObject;
            return true;
          }
        }
        if (queue.wakeSeq.load() != seen) {
          reason = WakeReason::kWoken;
          return true;
        }
        return false;
      },
      poll);
  for (const auto& o : objects) o->RemoveWaiterLocked(&queue.cv);
  return reason;
}

bool ProcessSentMessages(ThreadQueue& queue) {
  bool any = false;
  for (;;) {
    std::shared_ptr<SentMessage> sent;
    {
      std::lock_guard lock(UiLock());
      if (queue.sent.empty()) break;
      sent = queue.sent.front();
      queue.sent.pop_front();
      // A count, not a flag: the procedure runs without the lock and may itself send and wait,
      // which can lead back here.
      ++queue.inSend;
    }
    bool failed = false;
    LRESULT result = CallProc(sent->hwnd, sent->message, sent->wParam, sent->lParam, &failed);
    std::lock_guard lock(UiLock());
    --queue.inSend;
    sent->result = result;
    sent->failed = failed;
    sent->error = failed ? ERROR_INVALID_WINDOW_HANDLE : 0;
    sent->done = true;
    if (sent->sender) Wake(*sent->sender);
    any = true;
  }
  return any;
}

// A timer counts as due from dueMs, but the sleep may last through its tolerance. Timers at 100
// with tolerance 50 and at 120 with none give 120, so one wake-up serves both.
std::uint64_t NextTimerDueLocked(const ThreadQueue& queue) {
  std::uint64_t due = clock::kNever;
  for (const auto& t : queue.timers) due = std::min(due, t.dueMs + t.toleranceMs);
  return due;
}

bool PassesWindowFilterLocked(HWND hwnd, HWND filter) {
  if (!filter) return true;
  if (filter == HWND_THREAD_MESSAGES) return !hwnd;
  return hwnd == filter || IsDescendantLocked(FindLocked(hwnd), filter);
}

Timer* DueTimerLocked(ThreadQueue& queue, HWND filter, std::uint64_t nowMs) {
  Timer* first = nullptr;
  for (auto& t : queue.timers) {
    if (t.dueMs <= nowMs && PassesWindowFilterLocked(t.hwnd, filter) && (!first || t.dueMs < first->dueMs)) {
      first = &t;
    }
  }
  return first;
}

// Missed periods are dropped, not made up: due at 100 with period 30, a call at 110 gives 130, but
// a call at 170 gives 200.
void RescheduleLocked(Timer& timer, std::uint64_t nowMs) {
  timer.dueMs += timer.periodMs;
  if (timer.dueMs <= nowMs) timer.dueMs = nowMs + timer.periodMs;
}

// Sent messages stay queued, so that ProcessSentMessages still completes them and wakes their
// senders.
void ForgetWindowLocked(const Window& w) {
  ThreadQueue* q = QueueOfLocked(w.threadId);
  if (!q) return;
  std::erase_if(q->timers, [&](const Timer& t) { return t.hwnd == w.hwnd; });
  std::erase_if(q->posted, [&](const MSG& m) { return m.hwnd == w.hwnd; });
}

}  // namespace dvr::ui
