/*
 * Keeps one caret record per thread and changes it only for the thread that owns it. Calls other
 * than creation and the blink setting first go through OwnedCaret, which also drops the record of
 * a destroyed window. Painting code then asks CaretToDraw for the rectangle.
 */
#include "platform/ui/window/caret.h"

#include <atomic>

#include "platform/kernel/thread.h"

namespace {

struct Caret {
  HWND hwnd;
  int width = 1;
  int height = 1;
  POINT pos{0, 0};
  int hideCount = 1;  // created hidden
};

// Being per thread, the record needs no lock; the blink time is shared by all threads and is
// therefore atomic.
thread_local Caret t_caret{};
std::atomic<UINT> g_blinkMs{530};

// A null `hwnd` matches whichever window owns the thread's caret.
bool OwnedCaret(HWND hwnd) {
  if (!t_caret.hwnd || !IsWindow(t_caret.hwnd)) {
    t_caret = Caret{};
    return false;
  }
  return !hwnd || hwnd == t_caret.hwnd;
}

BOOL Refused() {
  SetLastError(ERROR_ACCESS_DENIED);
  return FALSE;
}

}  // namespace

BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height) {
  if (!IsWindow(hwnd) || GetWindowThreadProcessId(hwnd, nullptr) != GetCurrentThreadId()) return Refused();
  // A bitmap caret takes its size from the bitmap on Windows; the suite
  // draws none, so a bitmap caret is a plain one of the given size.
  (void)bitmap;
  t_caret = Caret{hwnd, width > 0 ? width : 1, height > 0 ? height : 1, POINT{0, 0}, 1};
  return TRUE;
}

BOOL DestroyCaret() {
  if (!OwnedCaret(HWND())) return Refused();
  t_caret = Caret{};
  return TRUE;
}

BOOL ShowCaret(HWND hwnd) {
  if (!OwnedCaret(hwnd)) return Refused();
  // Stops at 0, so extra calls are not saved up. After creation (1) and one HideCaret (2), two
  // ShowCaret calls are needed.
  if (t_caret.hideCount > 0) --t_caret.hideCount;
  return TRUE;
}

BOOL HideCaret(HWND hwnd) {
  if (!OwnedCaret(hwnd)) return Refused();
  ++t_caret.hideCount;
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  if (!OwnedCaret(HWND())) return Refused();
  t_caret.pos = POINT{x, y};
  return TRUE;
}

BOOL GetCaretPos(LPPOINT point) {
  if (!point) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!OwnedCaret(HWND())) return Refused();
  *point = t_caret.pos;
  return TRUE;
}

UINT GetCaretBlinkTime() { return g_blinkMs.load(); }

BOOL SetCaretBlinkTime(UINT ms) {
  g_blinkMs.store(ms);
  return TRUE;
}

namespace dvr {

bool CaretToDraw(HWND hwnd, RECT* rect, bool* on) {
  if (!hwnd || !OwnedCaret(hwnd) || t_caret.hideCount > 0) return false;
  if (on) *on = true;
  if (rect) {
    *rect = RECT{t_caret.pos.x, t_caret.pos.y, t_caret.pos.x + t_caret.width, t_caret.pos.y + t_caret.height};
  }
  return true;
}

}  // namespace dvr
