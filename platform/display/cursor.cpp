// The cursor shape and DefWindowProc's input messages.
#include <atomic>

#include "platform/display/input.h"
#include "platform/display/input_router_internal.h"
#include "platform/ui/core/display_port.h"
#include "platform/ui/window/focus.h"
#include "platform/ui/queue/message_queue.h"
#include "platform/ui/window/window_tree.h"

namespace {

// One cursor for the whole process, held as a number, with 0 for none. Being atomic, it can be set
// and read from different threads without UiLock.
std::atomic<std::uintptr_t> g_cursor{0};

// Both ends of each range count: 32516 passes, 32517 does not.
bool StandardCursor(std::uintptr_t id) {
  return (id >= 32512 && id <= 32516) || (id >= 32640 && id <= 32651);
}

// Copies the handle out under UiLock, so the lock is released before the caller sets the cursor.
// An unknown window, or a class without a cursor, gives null.
HCURSOR ClassCursor(HWND hwnd) {
  std::lock_guard lock(dvr::ui::UiLock());
  dvr::ui::Window* w = dvr::ui::FindLocked(hwnd);
  return w && w->cls ? w->cls->info.hCursor : nullptr;
}

}  // namespace

// The handle is the id itself, so nothing is allocated and there is nothing to free.
HCURSOR LoadCursor(HINSTANCE, LPCSTR name) {
  const auto id = reinterpret_cast<std::uintptr_t>(name);
  if (!StandardCursor(id)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<HCURSOR>(id);
}

// The exchange is a single step, so a concurrent call cannot slip in between reading the old
// cursor and storing the new one.
HCURSOR SetCursor(HCURSOR cursor) {
  return reinterpret_cast<HCURSOR>(g_cursor.exchange(reinterpret_cast<std::uintptr_t>(cursor)));
}

HCURSOR GetCursor() { return reinterpret_cast<HCURSOR>(g_cursor.load()); }

bool dvr::ui::DefInputProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  *result = 0;
  switch (message) {
    case WM_SETCURSOR: {
      // The parent may decide first; then the class cursor in the client
      // area, the arrow elsewhere.
      HWND parent = (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) ? GetParent(hwnd) : HWND();
      if (parent && SendMessage(parent, WM_SETCURSOR, wParam, lParam)) {
        *result = TRUE;
        return true;
      }
      // Hit-test codes can be negative, so the low word is read as signed.
      if (static_cast<short>(LOWORD(lParam)) == HTCLIENT) {
        HCURSOR cursor = ClassCursor(hwnd);
        SetCursor(cursor ? cursor : LoadCursor(nullptr, IDC_ARROW));
        *result = TRUE;
      }
      return true;
    }
    case WM_MOUSEACTIVATE: {
      HWND parent = (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) ? GetParent(hwnd) : HWND();
      if (parent) {
        *result = SendMessage(parent, WM_MOUSEACTIVATE, wParam, lParam);
        // A nonzero answer from the parent is final and skips the activation below; zero falls
        // through to it.
        if (*result) return true;
      }
      // Activation happens here, on the window's own thread.
      HWND top = dvr::display::GetAncestorTop(hwnd);
      // Skipped when the window is already in the foreground, so a further click does not activate
      // it again.
      if (top && GetForegroundWindow() != top) SetForegroundWindow(top);
      *result = MA_ACTIVATE;
      return true;
    }
    default:
      // Tells the caller that the message was not handled here; `*result` is already 0.
      return false;
  }
}
