// TEMPORARY do-nothing bodies for the facilities awaiting_merge.h names,
// compiled only while their own branches are not merged. Nothing here
// paints, tracks keys or shows a caret: it lets the controls' logic run
// under tests driven by messages.
#include "platform/ui/controls/awaiting_merge.h"

#ifdef DVR_AWAIT_PAINT
BOOL InvalidateRect(HWND, const RECT*, BOOL) { return TRUE; }
BOOL UpdateWindow(HWND) { return TRUE; }
HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
  *paint = PAINTSTRUCT{};
  paint->hdc = CreateCompatibleDC(nullptr);
  GetClientRect(hwnd, &paint->rcPaint);
  return paint->hdc;
}
BOOL EndPaint(HWND, const PAINTSTRUCT* paint) { return DeleteDC(paint->hdc); }
HDC GetDC(HWND) { return CreateCompatibleDC(nullptr); }
int ReleaseDC(HWND, HDC dc) { return DeleteDC(dc); }
#endif

#ifdef DVR_AWAIT_INPUT
namespace {
thread_local HWND g_capture;
}
HWND SetCapture(HWND hwnd) {
  HWND old = g_capture;
  g_capture = hwnd;
  if (old && old != hwnd) SendMessage(old, WM_CAPTURECHANGED, 0, static_cast<LPARAM>(static_cast<std::uint32_t>(hwnd)));
  return old;
}
BOOL ReleaseCapture() {
  HWND old = g_capture;
  g_capture = HWND();
  if (old) SendMessage(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}
HWND GetCapture() { return g_capture; }
SHORT GetKeyState(int) { return 0; }
BOOL GetCursorPos(LPPOINT point) {
  *point = POINT{0, 0};
  return TRUE;
}
#endif

#ifdef DVR_AWAIT_CARET
BOOL CreateCaret(HWND, HBITMAP, int, int) { return TRUE; }
BOOL DestroyCaret() { return TRUE; }
BOOL ShowCaret(HWND) { return TRUE; }
BOOL HideCaret(HWND) { return TRUE; }
BOOL SetCaretPos(int, int) { return TRUE; }
bool dvr::CaretToDraw(HWND, RECT*, bool*) { return false; }
#endif

#ifdef DVR_AWAIT_SCROLL
int SetScrollInfo(HWND, int, const SCROLLINFO* info, BOOL) { return info ? info->nPos : 0; }
#endif
