// Window text, visibility and enabled state.
#include "platform/ui/window/window_state.h"

#include <cstring>

#include "platform/kernel/thread.h"
#include "platform/ui/window/focus.h"
#include "platform/ui/queue/message_queue.h"
#include "platform/ui/paint/paint_state.h"
#include "platform/ui/core/ui_internal.h"

namespace dvr::ui {
namespace {

// Tells windows in this process's own table from those that must be asked about through
// QueryForeignWindow.
bool IsLocal(HWND hwnd) {
  std::lock_guard lock(UiLock());
  return FindLocked(hwnd) != nullptr;
}

bool ActivatingCommand(int command) {
  switch (command) {
    case SW_SHOWNORMAL:
    case SW_SHOWMAXIMIZED:
    case SW_SHOW:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Returns whether the window was visible before, not whether the call worked; an unknown or
// message-only window also gives FALSE.
BOOL ApplyShow(HWND hwnd, bool show, bool activate) {
  bool was = false, topLevel = false, ownThread = false;
  {
    std::lock_guard lock(UiLock());
    Window* w = FindLocked(hwnd);
    if (!w) return InvalidWindow(FALSE);
    if (w->messageOnly) return FALSE;
    was = (w->style & WS_VISIBLE) != 0;
    topLevel = !(w->style & WS_CHILD);
    ownThread = w->threadId == GetCurrentThreadId();
  }
  if (was != show) {
    // Sent before the style changes, so the handler still finds the old WS_VISIBLE state, and
    // outside the lock because it runs the window's procedure.
    SendMessage(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    std::lock_guard lock(UiLock());
    // Looked up again, as the handler may have destroyed the window.
    if (Window* w = FindLocked(hwnd)) w->style = show ? (w->style | WS_VISIBLE) : (w->style & ~WS_VISIBLE);
    NotePaintChangeLocked();
  }
  if (was != show) PaintWindowShown(hwnd, show);
  // Outside the change test: showing a window that is already visible can still activate it.
  if (show && activate && topLevel && ownThread) SetActiveWindow(hwnd);
  return was ? TRUE : FALSE;
}

}  // namespace dvr::ui

using namespace dvr::ui;

BOOL SetWindowText(HWND hwnd, LPCSTR text) {
  return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int GetWindowText(HWND hwnd, LPSTR buffer, int maxCount) {
  if (!buffer || maxCount <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Emptied first, so a failed query still leaves a terminated string.
  buffer[0] = '\0';
  if (IsLocal(hwnd)) {
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(buffer)));
  }
  Reply reply;
  if (!QueryForeignWindow(hwnd, &reply)) return 0;
  // One place is kept for the terminator: a 12-character title with `maxCount` 8 copies 7.
  int n = std::min<int>(static_cast<int>(reply.title.size()), maxCount - 1);
  std::memcpy(buffer, reply.title.data(), static_cast<std::size_t>(n));
  buffer[n] = '\0';
  return n;
}

int GetWindowTextLength(HWND hwnd) {
  if (IsLocal(hwnd)) return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
  Reply reply;
  return QueryForeignWindow(hwnd, &reply) ? static_cast<int>(reply.title.size()) : 0;
}

BOOL ShowWindow(HWND hwnd, int command) { return ApplyShow(hwnd, command != SW_HIDE, ActivatingCommand(command)); }

BOOL IsWindowVisible(HWND hwnd) {
  std::lock_guard lock(UiLock());
  Window* w = FindLocked(hwnd);
  if (!w) return FALSE;
  // A child counts as visible only if its ancestors are too. The walk ends at the first window
  // without WS_CHILD, so a top-level window's `parent` is not consulted.
  for (; w; w = (w->style & WS_CHILD) ? FindLocked(w->parent) : nullptr) {
    if (!(w->style & WS_VISIBLE)) return FALSE;
  }
  return TRUE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  bool wasDisabled = false, loseFocus = false;
  {
    std::lock_guard lock(UiLock());
    Window* w = FindLocked(hwnd);
    if (!w) return InvalidWindow(FALSE);
    wasDisabled = (w->style & WS_DISABLED) != 0;
    // Nothing to change, so no WM_ENABLE: enabling an enabled window returns FALSE at once.
    if (wasDisabled == !enable) return wasDisabled ? TRUE : FALSE;
    w->style = enable ? (w->style & ~WS_DISABLED) : (w->style | WS_DISABLED);
    ThreadQueue* q = QueueOfLocked(w->threadId);
    // Focus is given up if it sits on this window or on a descendant, and only on the calling
    // thread. It is decided under the lock but carried out after it.
    loseFocus = !enable && q && q->focus &&
                (q->focus == hwnd || IsDescendantLocked(FindLocked(q->focus), hwnd)) &&
                w->threadId == GetCurrentThreadId();
  }
  if (loseFocus) SetFocus(HWND());
  SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
  std::lock_guard lock(UiLock());
  Window* w = FindLocked(hwnd);
  // FALSE stands for a disabled window and for an unknown handle; only the latter goes through
  // InvalidWindow.
  if (!w) return InvalidWindow(FALSE);
  return (w->style & WS_DISABLED) ? FALSE : TRUE;
}
