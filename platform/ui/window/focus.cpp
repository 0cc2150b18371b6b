/*
 * Moves focus and activation between windows by changing the recorded state under UiLock and then
 * calling the window procedures with the lock released. Focus and active window live in each
 * thread's queue, while the foreground window is one value for the process. SetFocus first
 * activates the top-level window, and SetActiveWindow in turn records the foreground. Since any of
 * these calls can run window procedures, state read before them is looked up again afterwards.
 */
#include "platform/ui/window/focus.h"

#include "platform/kernel/thread.h"
#include "platform/ui/process/endpoint_client.h"
#include "platform/ui/core/ui_internal.h"

namespace dvr::ui {

// Hands out a reference to the shared handle, so UiLock must be held for as long as the reference
// is used.
HWND& ForegroundLocked() {
  static HWND foreground;
  return foreground;
}

namespace {

// Under UiLock: the window when it is a live window of the calling thread.
Window* OwnWindowLocked(HWND hwnd) {
  Window* w = FindLocked(hwnd);
  if (!w) return InvalidWindow<Window*>(nullptr);
  if (w->threadId != GetCurrentThreadId()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  return w;
}

// The focus is cleared before WM_KILLFOCUS goes out, so a handler that calls GetFocus already sees
// none.
HWND KillFocus(ThreadQueue& q) {
  HWND old;
  {
    std::lock_guard lock(UiLock());
    old = q.focus;
    q.focus = HWND();
  }
  if (old) CallProc(old, WM_KILLFOCUS, 0, 0);
  return old;
}

// The calling thread's focus or active window.
HWND QueueWindow(HWND ThreadQueue::*which) {
  auto q = CurrentQueue();
  std::lock_guard lock(UiLock());
  return (*q).*which;
}

}  // namespace
}  // namespace dvr::ui

using namespace dvr::ui;

HWND SetFocus(HWND hwnd) {
  auto q = CurrentQueue();
  if (!hwnd) return KillFocus(*q);
  HWND top;
  {
    std::lock_guard lock(UiLock());
    Window* w = OwnWindowLocked(hwnd);
    // A refused window leaves the present focus as it was.
    if (!w || (w->style & WS_DISABLED)) return HWND();
    if (q->focus == hwnd) return hwnd;
    top = TopLevelOfLocked(w)->hwnd;
  }
  // This runs window procedures, which may destroy `hwnd` or move the focus, so `w` is not used
  // again and the handle is looked up anew below.
  if (GetActiveWindow() != top) SetActiveWindow(top);
  HWND old;
  {
    std::lock_guard lock(UiLock());
    if (!FindLocked(hwnd)) return InvalidWindow(HWND());
    old = q->focus;
    // The activation handlers may already have given `hwnd` the focus; the messages are then not
    // sent twice, and the result is `hwnd` itself.
    if (old == hwnd) return old;
    q->focus = hwnd;
  }
  if (old) CallProc(old, WM_KILLFOCUS, static_cast<WPARAM>(hwnd.value), 0);
  CallProc(hwnd, WM_SETFOCUS, static_cast<WPARAM>(old.value), 0);
  return old;
}

HWND GetFocus() { return QueueWindow(&ThreadQueue::focus); }

HWND SetActiveWindow(HWND hwnd) {
  auto q = CurrentQueue();
  HWND old;
  {
    std::lock_guard lock(UiLock());
    if (hwnd) {
      Window* w = OwnWindowLocked(hwnd);
      if (!w) return HWND();
      // A child stands for its top-level window, so only top-level windows become active.
      hwnd = TopLevelOfLocked(w)->hwnd;
    }
    old = q->active;
    if (old == hwnd) return old;
    q->active = hwnd;
    if (hwnd) ForegroundLocked() = hwnd;
  }
  if (old) CallProc(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), static_cast<LPARAM>(hwnd.value));
  if (hwnd) {
    CallProc(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), static_cast<LPARAM>(old.value));
  } else {
    // With no window taking over activation, the thread's focus is dropped too.
    KillFocus(*q);
  }
  return old;
}

HWND GetActiveWindow() { return QueueWindow(&ThreadQueue::active); }

BOOL SetForegroundWindow(HWND hwnd) {
  bool local = false, own = false;
  {
    std::lock_guard lock(UiLock());
    if (Window* w = FindLocked(hwnd)) {
      local = true;
      ForegroundLocked() = TopLevelOfLocked(w)->hwnd;
      own = w->threadId == GetCurrentThreadId();
    }
  }
  // Called after the lock is released because activation sends messages. For a window of another
  // thread here, only the foreground record changes.
  if (own) SetActiveWindow(hwnd);
  if (local) return TRUE;
  auto owner = ForeignOwner(hwnd);
  if (!owner) return InvalidWindow(FALSE);
  Request request;
  request.kind = RequestKind::kActivate;
  request.hwnd = hwnd;
  Reply reply;
  if (!CallEndpoint(*owner, request, &reply, 5000)) return FALSE;
  if (reply.status != ReplyStatus::kOk) SetLastError(reply.error);
  return reply.status == ReplyStatus::kOk ? TRUE : FALSE;
}

HWND GetForegroundWindow() {
  std::lock_guard lock(UiLock());
  HWND& foreground = ForegroundLocked();
  // A destroyed foreground window is forgotten here, at the next question.
  if (foreground && !FindLocked(foreground)) foreground = HWND();
  return foreground;
}
