/*
 * Gives window messages their default handling. DefWindowProc offers each message to the paint
 * defaults, then the input defaults, then the control colours, and only then to its own switch,
 * where unknown messages yield 0. Window text lives in the shared window record and is touched
 * only under UiLock. Handlers that send further messages do so after releasing that lock, since
 * the receiving procedure may call back into this layer.
 */
#include <algorithm>
#include <cstring>

#include "platform/gdi/dc.h"
#include "platform/gdi/system_metrics.h"
#include "platform/ui/window/focus.h"
#include "platform/ui/core/display_port.h"
#include "platform/ui/queue/message_queue.h"
#include "platform/ui/paint/paint.h"
#include "platform/ui/paint/paint_state.h"
#include "platform/ui/core/ui_internal.h"
#include "platform/ui/window/window.h"
#include "platform/ui/window/window_rect.h"
#include "platform/ui/window/window_move.h"
#include "platform/ui/window/window_scroll_bars.h"
#include "platform/ui/window/scroll_bar.h"
#include "platform/ui/menu/menu.h"
#include "platform/ui/window/input_port.h"

namespace dvr::ui {
namespace {

LRESULT SetText(HWND hwnd, LPCSTR text) {
  {
    std::lock_guard lock(UiLock());
    Window* w = FindLocked(hwnd);
    if (!w) return InvalidWindow<LRESULT>(FALSE);
    // Null text is stored as an empty string. The lock's scope ends before UpdatePublication is
    // called.
    w->text = text ? text : "";
  }
  UpdatePublication(hwnd);
  return TRUE;
}

LRESULT GetText(HWND hwnd, WPARAM size, LPSTR buffer) {
  // A size of 0 must stop here, because size - 1 below would wrap to a huge count.
  if (!buffer || size == 0) return 0;
  std::lock_guard lock(UiLock());
  Window* w = FindLocked(hwnd);
  if (!w) return InvalidWindow<LRESULT>(0);
  // One byte is kept for the terminator: "Hello" read into a buffer of 4 gives "Hel" and returns
  // 3.
  std::size_t n = std::min<std::size_t>(w->text.size(), size - 1);
  std::memcpy(buffer, w->text.data(), n);
  buffer[n] = '\0';
  return static_cast<LRESULT>(n);
}

LRESULT TextLength(HWND hwnd) {
  std::lock_guard lock(UiLock());
  Window* w = FindLocked(hwnd);
  return w ? static_cast<LRESULT>(w->text.size()) : InvalidWindow<LRESULT>(0);
}

bool IsControlColor(UINT message) { return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC; }

// The casts to short keep the sign, so a point left of or above the origin survives: 0xFFF6
// becomes -10, not 65526.
POINT Unpack(DWORD packed) {
  return POINT{static_cast<short>(LOWORD(packed)), static_cast<short>(HIWORD(packed))};
}

LRESULT SysCommand(HWND hwnd, WPARAM command) {
  // The low four bits of a system command are for the system's own use and must be masked off:
  // 0xF012, sent for a caption drag, becomes 0xF010, SC_MOVE.
  switch (command & 0xFFF0) {
    case SC_MOVE:
      // The press that asked for it is the last message this thread took.
      TrackWindowMove(hwnd, Unpack(GetMessagePos()));
      return 0;
    case SC_CLOSE:
      SendMessage(hwnd, WM_CLOSE, 0, 0);
      return 0;
    default:
      return 0;
  }
}

// WM_WINDOWPOSCHANGED's default: the client origin and size.
void ReportMoveAndSize(HWND hwnd, const WINDOWPOS* pos) {
  if (!pos) return;
  RECT client{};
  {
    // The rectangle is copied under the lock and the messages are sent after it is released.
    std::lock_guard lock(UiLock());
    Window* w = FindLocked(hwnd);
    if (!w) return;
    client = ClientInWindowLocked(*w);
  }
  // A frame change may have moved and resized the client area.
  const bool reframed = (pos->flags & SWP_FRAMECHANGED) != 0;
  if (!(pos->flags & SWP_NOMOVE) || reframed) {
    // WM_MOVE reports the client's origin, not the window's: a window at (100, 50) whose client
    // starts at (4, 23) reports (104, 73).
    SendMessage(hwnd, WM_MOVE, 0,
                MAKELPARAM(static_cast<unsigned>(pos->x + client.left), static_cast<unsigned>(pos->y + client.top)));
  }
  if (!(pos->flags & SWP_NOSIZE) || reframed) {
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED,
                MAKELPARAM(static_cast<unsigned>(client.right - client.left),
                           static_cast<unsigned>(client.bottom - client.top)));
  }
}

}  // namespace

// Edit and list box messages get the window colours and the others the button-face colours. The
// returned brush matches the text background, so text blends into the filled area.
HBRUSH DefaultControlColors(HDC dc, UINT message) {
  const bool window = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
  const int background = window ? COLOR_WINDOW : COLOR_BTNFACE;
  SetTextColor(dc, GetSysColor(window ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
  SetBkColor(dc, GetSysColor(background));
  SetBkMode(dc, OPAQUE);
  return GetSysColorBrush(background);
}

}  // namespace dvr::ui

using namespace dvr::ui;

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (dvr::DefPaintProc(hwnd, message, wParam, lParam, &result)) return result;
  if (DefInputProc(hwnd, message, wParam, lParam, &result)) return result;
  if (IsControlColor(message)) return reinterpret_cast<LRESULT>(DefaultControlColors(reinterpret_cast<HDC>(wParam), message));
  switch (message) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
      // The creation name becomes the text here, so a window procedure that keeps WM_NCCREATE to
      // itself leaves it unset. Returning TRUE lets creation go on.
      if (cs && cs->lpszName) SetText(hwnd, cs->lpszName);
      return TRUE;
    }
    case WM_SETTEXT:
      return SetText(hwnd, reinterpret_cast<LPCSTR>(lParam));
    case WM_GETTEXT:
      return GetText(hwnd, wParam, reinterpret_cast<LPSTR>(lParam));
    case WM_GETTEXTLENGTH:
      return TextLength(hwnd);
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_IME_CHAR:
      // A window that takes no input-method characters sees their bytes.
      for (WPARAM bytes = wParam; bytes != 0 && IsWindow(hwnd); bytes >>= 8) {
        // A WM_CHAR handler may destroy the window, so the loop checks it again before each byte.
        SendMessage(hwnd, WM_CHAR, bytes & 0xFF, lParam);
      }
      return 0;
    case WM_WINDOWPOSCHANGED:
      ReportMoveAndSize(hwnd, reinterpret_cast<const WINDOWPOS*>(lParam));
      return 0;
    case WM_ACTIVATE:
      // Only activation moves the focus; a window being deactivated leaves it alone.
      if (LOWORD(wParam) != WA_INACTIVE) SetFocus(hwnd);
      return 0;
    case WM_NCLBUTTONDOWN:
      if (wParam == HTCAPTION) TrackWindowMove(hwnd, Unpack(static_cast<DWORD>(lParam)));
      if (wParam == HTVSCROLL || wParam == HTHSCROLL) {
        TrackScrollBar(hwnd, wParam == HTVSCROLL ? SB_VERT : SB_HORZ, Unpack(static_cast<DWORD>(lParam)));
      }
      return 0;
    case WM_SYSCOMMAND:
      return SysCommand(hwnd, wParam);
    case WM_QUERYENDSESSION:
      return TRUE;
    default:
      return 0;
  }
}
