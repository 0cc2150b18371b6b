// Routing pointer and key events to windows; capture and hover tracking.
#include "platform/display/input_router.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "platform/base/clock.h"
#include "platform/display/input_router_internal.h"
#include "platform/gdi/system_metrics.h"
#include "platform/kernel/thread.h"
#include "platform/kernel/kernel_time.h"
#include "platform/ui/window/focus.h"
#include "platform/ui/window/window_class.h"
#include "platform/ui/queue/message_queue.h"
#include "platform/ui/window/window_rect.h"
#include "platform/ui/window/window_tree.h"

namespace dvr::display {
namespace {

// The last press that may become half of a double click. A default one is unarmed and so matches
// nothing.
struct Click {
  HWND hwnd;
  Button button = Button::kLeft;
  DWORD time = 0;
  POINT pt{};
  bool armed = false;  // a second press now would be a double click
};

// All input state of the process, guarded by InputLock. `buttons` is indexed by Button's values
// (left, right, middle), and `trackLeave` holds the windows still owed a WM_MOUSELEAVE.
struct InputState {
  POINT cursor{0, 0};
  bool buttons[3] = {false, false, false};
  HWND capture;
  DWORD captureThread = 0;
  HWND hover;
  std::set<HWND> trackLeave;
  Click lastClick;
  UINT doubleClickMs = 500;
  BYTE keys[256] = {};
  bool clipped = false;
  RECT clip{};  // ClipCursor's rectangle, the right and bottom edges outside
};

InputState& S() {
  static InputState* state = new InputState;  // used by the display thread until exit
  return *state;
}

// Serialises whole events, so two sources never interleave their halves.
std::recursive_mutex& EventLock() {
  // Recursive because Route sends messages while holding it: a handler run on the same thread may
  // call SetCursorPos, which enters MouseMove again.
  static std::recursive_mutex lock;
  return lock;
}

// Under InputLock: the pointer goes where the event says, kept inside the
// ClipCursor rectangle; the point it went to.
POINT PlacePointerLocked(int x, int y) {
  InputState& s = S();
  if (s.clipped) {
    // The right and bottom edges are exclusive, so a clip from 0 to 100 stops at 99. ClipCursor
    // accepts only non-empty rectangles, which keeps the lower bound from passing the upper one,
    // as std::clamp requires.
    x = std::clamp(x, static_cast<int>(s.clip.left), static_cast<int>(s.clip.right) - 1);
    y = std::clamp(y, static_cast<int>(s.clip.top), static_cast<int>(s.clip.bottom) - 1);
  }
  s.cursor = POINT{x, y};
  return s.cursor;
}

// Each coordinate keeps its low 16 bits, so receivers must read them back as signed shorts: -30
// travels as 0xFFE2.
LPARAM PackPoint(POINT p) { return MAKELPARAM(static_cast<unsigned>(p.x), static_cast<unsigned>(p.y)); }

// Takes InputLock itself, which is not recursive, so call it without the lock held.
WPARAM KeyFlags() {
  std::lock_guard lock(InputLock());
  const InputState& s = S();
  WPARAM flags = 0;
  if (s.buttons[0]) flags |= MK_LBUTTON;
  if (s.buttons[1]) flags |= MK_RBUTTON;
  if (s.buttons[2]) flags |= MK_MBUTTON;
  if (s.keys[VK_SHIFT] & 0x80) flags |= MK_SHIFT;
  if (s.keys[VK_CONTROL] & 0x80) flags |= MK_CONTROL;
  return flags;
}

// The capture window when it still lives.
HWND CaptureWindow() {
  HWND capture;
  {
    std::lock_guard lock(InputLock());
    capture = S().capture;
  }
  if (capture && !IsWindow(capture)) {
    std::lock_guard lock(InputLock());
    // The lock was dropped for IsWindow, so another thread may have set a new capture meanwhile;
    // only the dead one is cleared.
    if (S().capture == capture) S().capture = HWND();
    return HWND();
  }
  return capture;
}

// A window that no longer exists counts as disabled, so callers drop the event.
bool TopLevelDisabled(HWND hwnd) {
  std::lock_guard lock(ui::UiLock());
  ui::Window* w = ui::FindLocked(hwnd);
  return !w || (ui::TopLevelOfLocked(w)->style & WS_DISABLED);
}

bool ClassWantsDoubleClicks(HWND hwnd) {
  std::lock_guard lock(ui::UiLock());
  ui::Window* w = ui::FindLocked(hwnd);
  return w && w->cls && (w->cls->info.style & CS_DBLCLKS);
}

// Moves the hover to `now`, which may be null. The WM_MOUSELEAVE is posted after the lock is
// released.
void Hover(HWND now) {
  HWND left;
  {
    std::lock_guard lock(InputLock());
    InputState& s = S();
    if (s.hover == now) return;
    left = s.hover;
    s.hover = now;
    // Erasing makes tracking one-shot: a window gets one leave per TrackMouseEvent request, and an
    // untracked window gets none.
    if (!left || !s.trackLeave.erase(left)) left = HWND();
  }
  if (left) PostMessage(left, WM_MOUSELEAVE, 0, 0);
}

// Relies on each button's down, up and double-click messages being consecutive: WM_LBUTTONDOWN
// 0x201, up 0x202, double click 0x203.
UINT ButtonMessage(Button b, int kind) {  // kind: 0 down, 1 up, 2 double click
  const UINT base = b == Button::kLeft ? WM_LBUTTONDOWN : b == Button::kRight ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
  return base + static_cast<UINT>(kind);
}

// Tests a press against the last one and records it in the same step, so call it once per press.
// The system metrics are full widths centred on the first press, hence the doubling: a metric of 4
// allows 2 pixels either way. The unsigned time difference stays right when the tick count wraps.
bool IsDoubleClick(HWND hwnd, Button b, POINT pt, DWORD now) {
  std::lock_guard lock(InputLock());
  InputState& s = S();
  Click& last = s.lastClick;
  const bool dbl = last.armed && last.hwnd == hwnd && last.button == b && now - last.time <= s.doubleClickMs &&
                   std::abs(pt.x - last.pt.x) * 2 <= GetSystemMetrics(SM_CXDOUBLECLK) &&
                   std::abs(pt.y - last.pt.y) * 2 <= GetSystemMetrics(SM_CYDOUBLECLK);
  // A third press starts over.
  last = dbl ? Click{} : Click{hwnd, b, now, pt, true};
  return dbl;
}

// Sent, not posted, so that activation is normally done before Route posts the press. The timeout
// keeps a hung window from blocking input for good.
void MouseActivate(HWND hwnd, UINT message, LRESULT hit) {
  HWND top = GetAncestorTop(hwnd);
  DWORD_PTR result = 0;
  SendMessageTimeout(hwnd, WM_MOUSEACTIVATE, top.value, MAKELPARAM(static_cast<unsigned>(hit), message), SMTO_ABORTIFHUNG, kHitTestTimeoutMs, &result);
}

// One pointer event: `kind` -1 move, 0 press, 1 release.
void Route(int kind, Button button, POINT screen) {
  const UINT moveMessage = WM_MOUSEMOVE;
  HWND target = CaptureWindow();
  // Captured events skip hit testing and keep HTCLIENT, so they always go out as client messages,
  // even with the pointer outside the window.
  LRESULT hit = HTCLIENT;
  const bool captured = static_cast<bool>(target);
  if (!captured) {
    HitResult found = HitTestPoint(screen);
    target = found.hwnd;
    hit = found.hit;
  }
  // Runs before the checks below, so a window is told the pointer left even when the new target is
  // disabled or there is none. During capture the hover is the capture window.
  Hover(target);
  if (!target || hit == HTNOWHERE || hit == HTERROR) return;
  if (!captured && TopLevelDisabled(target)) return;
  UINT message = kind < 0 ? moveMessage : ButtonMessage(button, kind);
  // Moves and presses only; a release does not set the cursor.
  if (!captured && kind <= 0) {
    DWORD_PTR ignored = 0;
    SendMessageTimeout(target, WM_SETCURSOR, target.value, MAKELPARAM(static_cast<unsigned>(hit), message),
                       SMTO_ABORTIFHUNG, kHitTestTimeoutMs, &ignored);
  }
  if (kind == 0) {
    MouseActivate(target, message, hit);
    // The handlers just run may have destroyed the window.
    if (!IsWindow(target)) return;
    // The class test comes first, so presses on classes without CS_DBLCLKS are never recorded as a
    // first click.
    if (ClassWantsDoubleClicks(target) && IsDoubleClick(target, button, screen, GetTickCount())) {
      message = ButtonMessage(button, 2);
    }
  }
  if (hit == HTCLIENT) {
    POINT client = screen;
    ScreenToClient(target, &client);
    PostMessage(target, message, KeyFlags(), PackPoint(client));
  } else {
    // Client and non-client mouse messages run in the same order, so one offset maps them:
    // WM_LBUTTONDOWN 0x201 - 0x200 + 0xA0 gives 0xA1, WM_NCLBUTTONDOWN.
    PostMessage(target, message - WM_MOUSEMOVE + WM_NCMOUSEMOVE, static_cast<WPARAM>(hit), PackPoint(screen));
  }
}

// The thread keys go to: the foreground window's, 0 when there is none.
// The window within it is chosen when that thread takes the key, not now:
// a click queued before the key may still move the focus.
DWORD KeyboardThread() {
  HWND foreground = GetForegroundWindow();
  if (!foreground) return 0;
  std::lock_guard lock(ui::UiLock());
  ui::Window* w = ui::FindLocked(foreground);
  return w ? w->threadId : 0;
}

}  // namespace

// Takes UiLock, so call it without relying on any lock; a window already gone gives null.
HWND GetAncestorTop(HWND hwnd) {
  std::lock_guard lock(ui::UiLock());
  ui::Window* w = ui::FindLocked(hwnd);
  return w ? ui::TopLevelOfLocked(w)->hwnd : HWND();
}

std::mutex& InputLock() {
  // Allocated once and never destroyed, so threads still running at exit can lock it. Not
  // recursive.
  static std::mutex* lock = new std::mutex;
  return *lock;
}

BYTE* KeyStateLocked() { return S().keys; }

void MouseMove(int x, int y) {
  std::lock_guard events(EventLock());
  POINT at;
  {
    std::lock_guard lock(InputLock());
    at = PlacePointerLocked(x, y);
  }
  // InputLock is released by now, as Route takes it again and sends messages. The button is
  // ignored for a move.
  Route(-1, Button::kLeft, at);
}

// The state changes before routing, so the MK_ flags of a press include its own button and those
// of a release do not.
void MouseButton(Button button, bool down, int x, int y) {
  std::lock_guard events(EventLock());
  POINT at;
  {
    std::lock_guard lock(InputLock());
    InputState& s = S();
    at = PlacePointerLocked(x, y);
    s.buttons[static_cast<int>(button)] = down;
    const BYTE vk = button == Button::kLeft ? VK_LBUTTON : button == Button::kRight ? VK_RBUTTON : VK_MBUTTON;
    // Only the down bit changes; the toggle bit 0x01 is kept.
    s.keys[vk] = down ? static_cast<BYTE>(s.keys[vk] | 0x80) : static_cast<BYTE>(s.keys[vk] & ~0x80);
  }
  Route(down ? 0 : 1, button, at);
}

void MouseWheel(int delta, int x, int y) {
  std::lock_guard events(EventLock());
  POINT at;
  {
    std::lock_guard lock(InputLock());
    at = PlacePointerLocked(x, y);
  }
  // The step is the signed high word: -120 is stored as 0xFF88.
  const WPARAM wParam = MAKEWPARAM(static_cast<unsigned>(KeyFlags()), static_cast<unsigned>(delta));
  // The wheel turns what has the keyboard, chosen as a key's window is:
  // when the program takes the step, so a wheel turned right after a click
  // into another list scrolls that list, however late the thread handles
  // the click, and not the one the click took the keyboard from.
  if (const DWORD thread = KeyboardThread()) {
    PostKeyboardMessage(thread, WM_MOUSEWHEEL, wParam, PackPoint(at));
    return;
  }
  const HWND target = HitTestPoint(at).hwnd;
  if (!target || TopLevelDisabled(target)) return;
  PostMessage(target, WM_MOUSEWHEEL, wParam, PackPoint(at));
}

// Only the hover ends; the cursor position, buttons and capture stay as they were.
void MouseLeftDisplay() {
  std::lock_guard events(EventLock());
  Hover(HWND());
}

void Key(BYTE vk, bool down, bool extended) {
  std::lock_guard events(EventLock());
  bool alt = false, repeat = false, ctrl = false;
  {
    std::lock_guard lock(InputLock());
    BYTE* keys = S().keys;
    // Must be read before the down bit is set below, or every press would look like a repeat.
    repeat = down && (keys[vk] & 0x80);
    // Only the first press flips the lock, so holding Caps Lock down does not toggle it
    // repeatedly.
    if (down && !repeat && (vk == VK_CAPITAL || vk == VK_NUMLOCK)) keys[vk] ^= 0x01;
    keys[vk] = down ? static_cast<BYTE>(keys[vk] | 0x80) : static_cast<BYTE>(keys[vk] & ~0x80);
    // The sided keys move the plain ones too.
    auto side = [&](BYTE plain, BYTE l, BYTE r) {
      // The plain key is down while either side is: releasing left Shift with right Shift held
      // leaves VK_SHIFT down.
      if (vk == l || vk == r) keys[plain] = ((keys[l] | keys[r]) & 0x80) | (keys[plain] & 0x01);
    };
    side(VK_SHIFT, VK_LSHIFT, VK_RSHIFT);
    side(VK_CONTROL, VK_LCONTROL, VK_RCONTROL);
    side(VK_MENU, VK_LMENU, VK_RMENU);
    alt = (keys[VK_MENU] & 0x80) != 0;
    ctrl = (keys[VK_CONTROL] & 0x80) != 0;
  }
  const DWORD thread = KeyboardThread();
  // The key state above is updated even when no window can take the message.
  if (!thread) return;
  // Alt together with Ctrl gives ordinary key messages, not system ones.
  const bool sys = alt && !ctrl;
  const UINT message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  // The low word is the repeat count. Bit 30 says the key was down before, bit 31 that it is being
  // released: a first press is 0x00000001, its release 0xC0000001. Bit 24 marks an extended key
  // and bit 29 Alt.
  LPARAM lParam = 1;
  if (alt) lParam |= 1L << 29;
  if (repeat || !down) lParam |= 1L << 30;
  if (!down) lParam |= static_cast<LPARAM>(1u << 31);
  // Messages name the plain modifier; the side is in the key state.
  BYTE plain = vk;
  if (vk == VK_LSHIFT || vk == VK_RSHIFT) plain = VK_SHIFT;
  if (vk == VK_LCONTROL || vk == VK_RCONTROL) plain = VK_CONTROL;
  if (vk == VK_LMENU || vk == VK_RMENU) plain = VK_MENU;
  if (extended || vk == VK_RCONTROL || vk == VK_RMENU) lParam |= 1L << 24;
  PostKeyboardMessage(thread, message, plain, lParam);
}

void Text(const std::string& utf8) {
  std::lock_guard events(EventLock());
  const DWORD thread = KeyboardThread();
  if (!thread) return;
  // Iterating as unsigned char keeps bytes from 0x80 up from being sign-extended in wParam.
  for (unsigned char c : utf8) PostKeyboardMessage(thread, WM_CHAR, c, 1);
}

void ImeText(const std::string& utf8) {
  std::lock_guard events(EventLock());
  const DWORD thread = KeyboardThread();
  if (!thread) return;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte gives the length of the UTF-8 sequence; a stray continuation byte counts as
    // one. The next line cuts a sequence that the end of the string truncates, so no read passes
    // it.
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    length = std::min(length, utf8.size() - i);
    if (length == 1 && lead < 0x80) {
      PostKeyboardMessage(thread, WM_CHAR, lead, 1);
    } else {
      WPARAM packed = 0;
      // The bytes C3 A9 pack to 0xA9C3, and E2 82 AC to 0xAC82E2.
      for (std::size_t k = 0; k < length; ++k) packed |= static_cast<WPARAM>(static_cast<unsigned char>(utf8[i + k])) << (8 * k);
      PostKeyboardMessage(thread, WM_IME_CHAR, packed, 1);
    }
    i += length;
  }
}

}  // namespace dvr::display

using namespace dvr::display;

BOOL GetCursorPos(LPPOINT point) {
  if (!point) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard lock(InputLock());
  *point = S().cursor;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  // Goes the way of a real move, so the clip rectangle applies and windows get hover changes and
  // WM_MOUSEMOVE.
  MouseMove(x, y);
  return TRUE;
}

HWND SetCapture(HWND hwnd) {
  if (!IsWindow(hwnd)) return dvr::ui::InvalidWindow(HWND());
  HWND previous;
  {
    std::lock_guard lock(InputLock());
    previous = S().capture;
    S().capture = hwnd;
    S().captureThread = GetWindowThreadProcessId(hwnd, nullptr);
  }
  // Sent after InputLock is released, since the handler may call GetCapture or SetCapture, which
  // lock it. Capturing the same window again sends nothing.
  if (previous && previous != hwnd) SendMessage(previous, WM_CAPTURECHANGED, 0, static_cast<LPARAM>(hwnd.value));
  return previous;
}

BOOL ReleaseCapture() {
  HWND previous;
  {
    std::lock_guard lock(InputLock());
    previous = S().capture;
    // Cleared before the message goes out, so a handler asking for the capture already finds none.
    S().capture = HWND();
  }
  if (previous) SendMessage(previous, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() {
  std::lock_guard lock(InputLock());
  return S().captureThread == GetCurrentThreadId() ? S().capture : HWND();
}

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track) {
  if (!track || track->cbSize != sizeof(TRACKMOUSEEVENT)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Answers for the window the caller names in hwndTrack, and overwrites dwFlags with the result.
  if (track->dwFlags & TME_QUERY) {
    std::lock_guard lock(InputLock());
    const bool tracked = track->hwndTrack && S().trackLeave.count(track->hwndTrack);
    track->dwFlags = tracked ? TME_LEAVE : 0;
    return TRUE;
  }
  if (!IsWindow(track->hwndTrack)) return dvr::ui::InvalidWindow(FALSE);
  if (track->dwFlags & TME_HOVER) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  if (!(track->dwFlags & TME_LEAVE)) return TRUE;
  bool leftAlready = false;
  {
    std::lock_guard lock(InputLock());
    if (track->dwFlags & TME_CANCEL) {
      S().trackLeave.erase(track->hwndTrack);
      return TRUE;
    }
    // Hover posts a leave only when the pointer moves off the window, so a request made after that
    // is answered with a leave at once instead of being stored.
    leftAlready = S().hover != track->hwndTrack;
    if (!leftAlready) S().trackLeave.insert(track->hwndTrack);
  }
  if (leftAlready) PostMessage(track->hwndTrack, WM_MOUSELEAVE, 0, 0);
  return TRUE;
}

BOOL ClipCursor(const RECT* rect) {
  std::lock_guard lock(InputLock());
  InputState& s = S();
  // A null or empty rectangle lifts the clip.
  s.clipped = rect && rect->right > rect->left && rect->bottom > rect->top;
  if (s.clipped) {
    s.clip = *rect;
    // Pulls the pointer inside at once, without routing a move to any window.
    PlacePointerLocked(s.cursor.x, s.cursor.y);
  }
  return TRUE;
}

BOOL GetClipCursor(LPRECT rect) {
  if (!rect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard lock(InputLock());
  *rect = S().clipped ? S().clip : RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  return TRUE;
}

UINT GetDoubleClickTime() {
  std::lock_guard lock(InputLock());
  return S().doubleClickMs;
}

BOOL SetDoubleClickTime(UINT ms) {
  std::lock_guard lock(InputLock());
  // Zero restores the default of 500 ms.
  S().doubleClickMs = ms ? ms : 500;
  return TRUE;
}
