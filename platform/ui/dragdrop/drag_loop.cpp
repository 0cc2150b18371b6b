// The modal drag loop.
#include <atomic>

#include "platform/base/errors.h"
#include "platform/base/rect_functions.h"
#include "platform/ui/window/input_port.h"
#include "platform/ui/dragdrop/drag_drop.h"
#include "platform/ui/queue/pump.h"

namespace dvr::dnd {
namespace {

constexpr DWORD kRepeatMs = 50;  // Over again while the pointer rests
// The bits that messages may change. MK_LBUTTON is left out, so it stays set from the start of the
// drag to its end.
constexpr DWORD kKeyBits = MK_CONTROL | MK_SHIFT;

std::atomic<bool> g_dragging{false};

// The pointer is captured by a hidden window of the loop's own, so every
// move and the release reach this thread wherever the pointer goes.
LRESULT CALLBACK TrackerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// The class is registered on the first call and the outcome remembered, so after a failed
// registration every later call answers a null window too.
HWND MakeTracker() {
  static const char* const kClass = "DvrDragTracker";
  static const bool registered = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = TrackerProc;
    wc.lpszClassName = kClass;
    return RegisterClass(&wc) != 0;
  }();
  if (!registered) return HWND();
  return CreateWindowEx(0, kClass, "", WS_POPUP, 0, 0, 0, 0, HWND(), HMENU(), HINSTANCE(), nullptr);
}

// State of one drag. The data is held by reference and must outlive the loop; window and target
// are set and cleared together.
struct Drag {
  const Formats& data;
  DROPEFFECT allowed;
  HWND window{};  // the registered window under the pointer
  Target* target = nullptr;
  DROPEFFECT effect = DROPEFFECT_NONE;
  POINT screen{};
  DWORD keys = MK_LBUTTON;
};

// Narrows a target's answer to one the source allows. With copy and move both allowed, an answer
// of 3 (copy and move) gives move, or copy with Ctrl down. Copy with link, 5, gives copy: link
// survives only when it stands alone.
DROPEFFECT Choose(const Drag& d, DROPEFFECT answer) {
  DROPEFFECT effect = answer & d.allowed & (DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK);
  if ((effect & DROPEFFECT_COPY) && (effect & DROPEFFECT_MOVE))
    effect = (d.keys & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
  else if (effect & (DROPEFFECT_COPY | DROPEFFECT_MOVE))
    effect &= DROPEFFECT_COPY | DROPEFFECT_MOVE;
  return effect;
}

POINT ClientPoint(HWND window, POINT screen) {
  ScreenToClient(window, &screen);
  return screen;
}

// The current target, unless it was revoked (or its window destroyed)
// since the loop last met it.
Target* Current(const Drag& d) {
  if (!d.target) return nullptr;
  HWND registered{};
  // Both comparisons are needed: the lookup climbs to the parents, so after a revoke it may find
  // the same target registered for an ancestor. The stored pointer is only compared, never
  // followed, until this check has passed.
  return TargetFor(d.window, &registered) == d.target && registered == d.window ? d.target : nullptr;
}

// The state is cleared even when the target is gone and cannot be told.
void Leave(Drag& d) {
  if (Target* t = Current(d)) t->Leave(d.window);
  d.window = HWND();
  d.target = nullptr;
  d.effect = DROPEFFECT_NONE;
}

void Track(Drag& d) {
  HWND under = WindowFromPoint(d.screen), registered{};
  Target* t = under ? TargetFor(under, &registered) : nullptr;
  // The same target object registered for two windows counts as two targets, so crossing between
  // them gives Leave and Enter, not Over.
  if (t && t == Current(d) && registered == d.window) {
    d.effect = Choose(d, t->Over(registered, d.data, d.keys, ClientPoint(registered, d.screen)));
    return;
  }
  // The old target hears Leave before the new one hears Enter.
  Leave(d);
  if (!t) return;
  d.window = registered;
  d.target = t;
  d.effect = Choose(d, t->Enter(registered, d.data, d.keys, ClientPoint(registered, d.screen)));
}

DROPEFFECT Drop(Drag& d) {
  Target* t = Current(d);
  // A target whose last answer came to nothing gets Leave in place of Drop.
  if (!t || d.effect == DROPEFFECT_NONE) {
    Leave(d);
    return DROPEFFECT_NONE;
  }
  return Choose(d, t->Drop(d.window, d.data, d.effect, ClientPoint(d.window, d.screen)));
}

bool IsClientMouse(UINT m) { return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST; }
bool IsFrameMouse(UINT m) { return m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK; }
bool IsKey(UINT m) { return m == WM_KEYDOWN || m == WM_KEYUP || m == WM_SYSKEYDOWN || m == WM_SYSKEYUP; }

DWORD KeysNow() {
  return ((GetKeyState(VK_CONTROL) & 0x8000) ? MK_CONTROL : 0) | ((GetKeyState(VK_SHIFT) & 0x8000) ? MK_SHIFT : 0);
}

enum class Step { kGoOn, kDrop, kCancel };

Step OnMouse(Drag& d, const MSG& msg, const RECT* startRect, bool* started) {
  // The casts to short keep the sign: 0xFFF6 is -10, as happens on a monitor left of the primary
  // one, not 65526.
  POINT p{static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
  // Client messages carry client coordinates and the MK_ bits. Frame messages carry screen
  // coordinates and a hit-test code in wParam, so neither step applies to them.
  if (IsClientMouse(msg.message)) {
    ClientToScreen(msg.hwnd, &p);
    d.keys = (d.keys & ~kKeyBits) | (static_cast<DWORD>(msg.wParam) & kKeyBits);
  }
  UINT what = msg.message;
  if (what == WM_NCMOUSEMOVE) what = WM_MOUSEMOVE;
  if (what == WM_NCLBUTTONUP) what = WM_LBUTTONUP;
  if (what != WM_MOUSEMOVE && what != WM_LBUTTONUP) return Step::kGoOn;
  d.screen = p;
  // Not started implies that startRect is not null; DoDrag sets it up so.
  if (!*started) {
    if (what == WM_LBUTTONUP) return Step::kCancel;
    if (PtInRect(startRect, p)) return Step::kGoOn;
    *started = true;
  }
  // A release is tracked too, so the target has answered for the final point before Drop uses that
  // effect.
  Track(d);
  return what == WM_LBUTTONUP ? Step::kDrop : Step::kGoOn;
}

Step OnKey(Drag& d, const MSG& msg, bool started) {
  TranslateMessage(&msg);  // keeps GetKeyState current
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) return Step::kCancel;
  DWORD keys = (d.keys & ~kKeyBits) | KeysNow();
  // Pressing Ctrl over a resting pointer asks the target again at once, so move can become copy
  // without a mouse move.
  if (keys != d.keys) {
    d.keys = keys;
    if (started) Track(d);
  }
  return Step::kGoOn;
}

// One turn of the loop: takes one message, or waits up to kRepeatMs for one.
Step Next(Drag& d, HWND tracker, const RECT* startRect, bool* started) {
  MSG msg;
  if (!PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
    DWORD woken = MsgWaitForMultipleObjects(0, nullptr, FALSE, kRepeatMs, QS_ALLINPUT);
    if (woken != WAIT_TIMEOUT) return Step::kGoOn;
    // A release that never reached this thread (let go outside every
    // window of the process) still ends the drag.
    if (!(GetAsyncKeyState(VK_LBUTTON) & 0x8000)) return *started ? Step::kDrop : Step::kCancel;
    if (*started && Current(d)) Track(d);
    return Step::kGoOn;
  }
  if (msg.message == WM_QUIT) {
    PostQuitMessage(static_cast<int>(msg.wParam));
    return Step::kCancel;
  }
  // Mouse and key messages are consumed here and not dispatched, so the windows beneath do not
  // react to them.
  if (IsClientMouse(msg.message) || IsFrameMouse(msg.message)) return OnMouse(d, msg, startRect, started);
  if (IsKey(msg.message)) return OnKey(d, msg, *started);
  // These come from the TranslateMessage in OnKey and would otherwise type into the focused
  // window.
  if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) return Step::kGoOn;
  TranslateMessage(&msg);
  DispatchMessage(&msg);
  // A dispatched handler may have taken the capture, and without it the release might not reach
  // this loop.
  return GetCapture() == tracker ? Step::kGoOn : Step::kCancel;
}

}  // namespace

DROPEFFECT DoDrag(const Formats& data, DROPEFFECT allowed, const RECT* startRect) {
  // The exchange tests and sets in one step. A refused call returns before Reset exists, so it
  // cannot clear the flag of the running drag.
  if (g_dragging.exchange(true)) {
    SetLastError(ERROR_BUSY);
    return DROPEFFECT_NONE;
  }
  struct Reset {
    ~Reset() { g_dragging = false; }
  } reset;
  HWND tracker = MakeTracker();
  if (!tracker) return DROPEFFECT_NONE;
  SetCapture(tracker);
  Drag d{data, allowed};
  // Where the pointer was at the message that started the drag: later
  // moves may be queued already.
  const DWORD at = GetMessagePos();
  d.screen = POINT{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
  d.keys |= KeysNow();
  bool started = startRect == nullptr || !PtInRect(startRect, d.screen);
  if (started) Track(d);
  Step step = Step::kGoOn;
  while (step == Step::kGoOn) step = Next(d, tracker, startRect, &started);
  DROPEFFECT result = step == Step::kDrop ? Drop(d) : DROPEFFECT_NONE;
  if (step == Step::kCancel) Leave(d);
  // If another window has taken the capture meanwhile, it keeps it.
  if (GetCapture() == tracker) ReleaseCapture();
  DestroyWindow(tracker);
  return result;
}

}  // namespace dvr::dnd
