// Retrieval, posting and dispatching.
#include "platform/ui/queue/message_queue.h"

#include <atomic>
#include <cstdio>
#include <exception>

#include "platform/base/clock.h"
#include "platform/ui/window/input_port.h"
#include "platform/kernel/kernel_time.h"
#include "platform/kernel/thread.h"
#include "platform/ui/process/endpoint_client.h"
#include "platform/ui/paint/paint_state.h"
#include "platform/ui/queue/queue_wait.h"
#include "platform/ui/queue/timer.h"
#include "platform/ui/core/ui_internal.h"

namespace dvr::ui {
namespace {

// Both bounds at zero mean no filter; otherwise both ends are included, so a range of 0 to 5 is a
// real filter.
bool InRange(UINT message, UINT filterMin, UINT filterMax) {
  return (filterMin == 0 && filterMax == 0) || (message >= filterMin && message <= filterMax);
}

bool FilterWindowValidLocked(HWND filter) {
  return !filter || filter == HWND_THREAD_MESSAGES || FindLocked(filter);
}

// The window of a queued keyboard message until the thread takes it. No
// window has it: handles are handed out upwards from a low number.
constexpr HWND kKeyboardWindowPending{0xFFFFFFFEu};

// Under UiLock: the window a keyboard message taken now goes to, or NULL.
HWND KeyboardWindowLocked(const ThreadQueue& q) {
  // The focus window is preferred to the active one. A candidate that is gone or belongs to
  // another thread is passed over.
  for (HWND candidate : {q.focus, q.active}) {
    Window* w = candidate ? FindLocked(candidate) : nullptr;
    if (w && w->threadId == q.threadId) return candidate;
  }
  Window* w = ForegroundLocked() ? FindLocked(ForegroundLocked()) : nullptr;
  return w && w->threadId == q.threadId ? w->hwnd : HWND();
}

// Under UiLock: the next message for the filter, in Windows order: posted
// messages, then WM_QUIT, then WM_PAINT, then a due timer.
bool TakeLocked(ThreadQueue& q, HWND filter, UINT filterMin, UINT filterMax, bool remove, MSG* out) {
  // Scans for the oldest message that fits the filters; ones that do not fit stay queued in their
  // order.
  for (auto it = q.posted.begin(); it != q.posted.end();) {
    HWND hwnd = it->hwnd;
    if (hwnd == kKeyboardWindowPending) {
      // The target is worked out in a local copy. A message that stays queued keeps the
      // placeholder, so a later call resolves it again against the focus of that moment.
      hwnd = KeyboardWindowLocked(q);
      if (!hwnd) {
        // Nothing of this thread can take the key: a call that would have
        // taken it drops it; a narrower one leaves it for the thread's loop.
        const bool drop = remove && !filter && InRange(it->message, filterMin, filterMax);
        it = drop ? q.posted.erase(it) : it + 1;
        continue;
      }
    }
    if (InRange(it->message, filterMin, filterMax) && PassesWindowFilterLocked(hwnd, filter)) {
      *out = *it;
      // The caller gets the resolved window, never the placeholder.
      out->hwnd = hwnd;
      if (remove) q.posted.erase(it);
      return true;
    }
    ++it;
  }
  // Quit is a flag rather than a queue entry, so posted messages that fit come out before it. It
  // is reported whatever the window and range filters are.
  if (q.quit) {
    *out = MSG{HWND(), WM_QUIT, static_cast<WPARAM>(q.quitCode), 0, GetTickCount(), {0, 0}};
    if (remove) q.quit = false;
    return true;
  }
  // WM_PAINT stays until its window is validated, whatever `remove` says.
  if (TakePaintLocked(q, filter, filterMin, filterMax, out)) return true;
  if (!InRange(WM_TIMER, filterMin, filterMax)) return false;
  // One reading of the clock serves both the due test and the rescheduling.
  std::uint64_t now = clock::MonotonicMs();
  Timer* t = DueTimerLocked(q, filter, now);
  if (!t) return false;
  *out = MSG{t->hwnd, WM_TIMER, t->id, reinterpret_cast<LPARAM>(t->proc), GetTickCount(), {0, 0}};
  // A peek that does not remove leaves the timer due, so the next call reports it again.
  if (remove) RescheduleLocked(*t, now);
  return true;
}

// Atomic because DispatchMessage reads it without holding UiLock.
std::atomic<void (*)(const MSG&)> g_mouseObserver{nullptr};

// `pt` is where the pointer was when the message was posted: a mouse
// message's screen point even after its window has moved (GetMessagePos).
void PushLocked(ThreadQueue& q, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, POINT pt) {
  q.posted.push_back(MSG{hwnd, message, wParam, lParam, GetTickCount(), pt});
  Wake(q);
}

// Waits for another process to answer, so it must be called without UiLock; PostMessage leaves its
// locked block first.
BOOL PostRemote(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto owner = ForeignOwner(hwnd);
  if (!owner) return InvalidWindow(FALSE);
  // WM_COPYDATA is refused here because its lParam points to the sender's data, which a post does
  // not keep alive until it is read.
  if (!CrossesProcesses(message) || message == WM_COPYDATA) {
    SetLastError(ERROR_MESSAGE_SYNC_ONLY);
    return FALSE;
  }
  Request request;
  request.kind = RequestKind::kPost;
  request.hwnd = hwnd;
  request.message = message;
  request.wParam = wParam;
  request.lParam = static_cast<std::uint64_t>(lParam);
  Reply reply;
  if (!CallEndpoint(*owner, request, &reply, 5000)) return FALSE;
  // The endpoint's error becomes this thread's last error, as if the post had failed locally.
  if (reply.status != ReplyStatus::kOk) SetLastError(reply.error);
  return reply.status == ReplyStatus::kOk;
}

}  // namespace
}  // namespace dvr::ui

using namespace dvr::ui;

// Returns -1 for an error, 0 for WM_QUIT and 1 for another message, so a loop that tests for
// nonzero would go on after an error.
BOOL GetMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (!msg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  auto q = CurrentQueue();
  for (;;) {
    // Runs without UiLock, since sent messages lead into window procedures.
    ProcessSentMessages(*q);
    std::uint64_t seen = 0, due = 0;
    {
      std::lock_guard lock(UiLock());
      if (!FilterWindowValidLocked(hwnd)) return InvalidWindow(-1);
      // A message sent after ProcessSentMessages returned but before the lock was taken still goes
      // ahead of the posted ones.
      if (!q->sent.empty()) continue;
      // Read under the lock and before the queue is searched. A post that lands between the unlock
      // and the wait is then newer than `seen` and is not slept through.
      seen = q->wakeSeq.load();
      if (TakeLocked(*q, hwnd, filterMin, filterMax, true, msg)) {
        q->last = *msg;
        return msg->message == WM_QUIT ? 0 : 1;
      }
      due = NextTimerDueLocked(*q);
    }
    // Waits outside the locked block, or no other thread could post; `due` lets the wait end when
    // the next timer is ready.
    WaitForWake(*q, seen, {}, due);
  }
}

// Makes a single pass and never waits for a message; FALSE stands for both an empty result and an
// error.
BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (!msg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto q = CurrentQueue();
  ProcessSentMessages(*q);
  std::lock_guard lock(UiLock());
  if (!FilterWindowValidLocked(hwnd)) return InvalidWindow(FALSE);
  if (!TakeLocked(*q, hwnd, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0, msg)) return FALSE;
  // Updated even when the message stays queued, so GetMessagePos and GetMessageTime follow a plain
  // peek too.
  q->last = *msg;
  return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  auto q = CurrentQueue();
  if (msg->message == WM_TIMER && msg->lParam) {
    // Only a live timer's own procedure is called: lParam is not trusted.
    TIMERPROC proc = nullptr;
    {
      std::lock_guard lock(UiLock());
      for (const auto& t : q->timers) {
        // Window, id and procedure must all match. If the timer was killed after its WM_TIMER was
        // taken, nothing matches and the message is dropped.
        if (t.hwnd == msg->hwnd && t.id == msg->wParam && reinterpret_cast<LPARAM>(t.proc) == msg->lParam) {
          proc = t.proc;
        }
      }
    }
    if (!proc) return 0;
    // The procedure runs after the lock is released, and an exception ends here instead of
    // unwinding through the caller's message loop.
    try {
      proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    } catch (...) {
      std::fprintf(stderr, "timer %lu of window %08X: procedure threw\n", static_cast<unsigned long>(msg->wParam),
                   msg->hwnd.value);
    }
    return 0;
  }
  // Thread messages have no window procedure to go to. Timers with a procedure were handled above,
  // so they work without a window.
  if (!msg->hwnd) return 0;
  {
    std::lock_guard lock(UiLock());
    Window* w = FindLocked(msg->hwnd);
    if (!w) return InvalidWindow<LRESULT>(0);
    // A window's procedure runs on the thread that owns the window, so a message carried to
    // another thread is refused.
    if (w->threadId != q->threadId) {
      SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
      return 0;
    }
  }
  if (msg->message == WM_PAINT) return SendPaint(msg->hwnd);
  if (msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST) {
    // The observer sees the mouse message before the window procedure does, and without UiLock
    // held.
    if (auto observer = g_mouseObserver.load()) observer(*msg);
  }
  return CallProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!hwnd) return PostThreadMessage(GetCurrentThreadId(), message, wParam, lParam);
  POINT pt{};
  GetCursorPos(&pt);  // before the window lock: the input side has its own
  {
    std::lock_guard lock(UiLock());
    // A handle known in this process is posted directly; an unknown one falls through to
    // PostRemote, which looks for its owner among the other processes.
    if (Window* w = FindLocked(hwnd)) {
      ThreadQueue* q = QueueOfLocked(w->threadId);
      if (!q) return InvalidWindow(FALSE);
      PushLocked(*q, hwnd, message, wParam, lParam, pt);
      return TRUE;
    }
  }
  return PostRemote(hwnd, message, wParam, lParam);
}

namespace {

// Posts to a thread's queue with `hwnd` as the message's window.
BOOL PostToThread(DWORD threadId, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  POINT pt{};
  GetCursorPos(&pt);
  std::lock_guard lock(UiLock());
  ThreadQueue* q = QueueOfLocked(threadId);
  if (!q) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  PushLocked(*q, hwnd, message, wParam, lParam, pt);
  return TRUE;
}

}  // namespace

BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  // Makes sure the calling thread has a queue, so posting to oneself works before the first
  // GetMessage. Another thread without a queue gives ERROR_INVALID_THREAD_ID.
  if (threadId == GetCurrentThreadId()) CurrentQueue();
  return PostToThread(threadId, HWND(), message, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
  auto q = CurrentQueue();
  std::lock_guard lock(UiLock());
  // A second call before the quit is taken replaces the exit code; it does not queue another
  // WM_QUIT.
  q->quit = true;
  q->quitCode = exitCode;
  Wake(*q);
}

void dvr::ui::SetMouseDispatchObserver(void (*observer)(const MSG& msg)) { g_mouseObserver.store(observer); }

DWORD GetMessagePos() {
  auto q = CurrentQueue();
  std::lock_guard lock(UiLock());
  // x goes in the low word and y in the high word: x = 300 and y = 20 give 0x0014012C.
  return static_cast<DWORD>(MAKELONG(static_cast<unsigned>(q->last.pt.x), static_cast<unsigned>(q->last.pt.y)));
}

LONG GetMessageTime() {
  auto q = CurrentQueue();
  std::lock_guard lock(UiLock());
  return static_cast<LONG>(q->last.time);
}

BOOL dvr::PostKeyboardMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  // The window is left open until the message is taken, so a key typed before a focus change goes
  // to the window focused at retrieval.
  return PostToThread(threadId, kKeyboardWindowPending, message, wParam, lParam);
}

int dvr::RemovePostedMessages(HWND hwnd, UINT message, WPARAM wParam) {
  std::lock_guard lock(UiLock());
  Window* w = FindLocked(hwnd);
  ThreadQueue* q = w ? QueueOfLocked(w->threadId) : nullptr;
  if (!q) return 0;
  auto before = q->posted.size();
  // lParam is not compared. Keyboard messages still waiting for their window hold the placeholder,
  // so a real `hwnd` does not match them.
  std::erase_if(q->posted,
                [&](const MSG& m) { return m.hwnd == hwnd && m.message == message && m.wParam == wParam; });
  return static_cast<int>(before - q->posted.size());
}
