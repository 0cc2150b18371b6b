// msctls_updown32: arrows, position, buddy and notifications.
#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include "platform/ui/controls/control_classes.h"

namespace dvr::ctl {
namespace {

constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kUpDownRepeatMs = 100;

struct UpDownState : ControlState {
  int lower = 100;  // the Windows default range runs from 100 down to 0
  int upper = 0;
  int pos = 0;
  HWND buddy;
  int held = 0;  // +1 up arrow, -1 down arrow, 0 none
  // False while the pointer has slid off the held arrow: the timer keeps running, but steps pause
  // and the arrow is drawn unpressed.
  bool overHeld = false;
};

// Buddies whose keys an up-down control with UDS_ARROWKEYS takes.
struct BuddyHook {
  // Null once Unhook had to leave BuddyProc in the chain; the entry then serves only to pass
  // messages on to `previous`.
  HWND updown;
  WNDPROC previous;
};
// Guards g_buddies. Not recursive, so it must be free before anything is sent to a buddy: a step
// sets the buddy's text, which comes back through BuddyProc and takes the lock again.
std::mutex g_buddyLock;
std::unordered_map<HWND, BuddyHook> g_buddies;

bool Horizontal(HWND hwnd) { return (StyleOf(hwnd) & UDS_HORZ) != 0; }

// A comma goes before a digit when the digits left, itself included, are a multiple of three:
// 1234567 has six left at the 2 and three at the 5, giving 1,234,567. The sign is added apart so
// that it never counts as a digit, and the widening lets the lowest int be negated.
std::string Format(HWND hwnd, int value) {
  std::string digits = std::to_string(std::abs(static_cast<long long>(value)));
  bool separate = !(StyleOf(hwnd) & UDS_NOTHOUSANDS);
  std::string out;
  if (value < 0) out.push_back('-');
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (separate && i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

// Reads the buddy's number back; false when its text is not one.
bool ReadBuddy(UpDownState& s) {
  // With no number to read, the stored position stands and counts as good.
  if (!s.buddy || !(StyleOf(s.hwnd) & UDS_SETBUDDYINT)) return true;
  std::string text = WindowTextOf(s.buddy);
  // Takes out the separators Format puts in, so "1,000" reads back as 1000.
  std::erase(text, ',');
  // strtol would accept an empty text as 0 with `end` on the terminator, so it is refused here.
  if (text.empty()) return false;
  char* end = nullptr;
  long value = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0') return false;
  // `lower` may be the greater bound, and std::clamp needs them in order. Only the position is
  // clamped: with a range of 0 to 100, a typed 500 gives 100 while the buddy goes on showing 500
  // until the next ShowInBuddy.
  s.pos = std::clamp(static_cast<int>(value), std::min(s.lower, s.upper), std::max(s.lower, s.upper));
  return true;
}

void ShowInBuddy(UpDownState& s) {
  if (s.buddy && (StyleOf(s.hwnd) & UDS_SETBUDDYINT)) SetWindowText(s.buddy, Format(s.hwnd, s.pos).c_str());
}

// Returns the position before the change, which is the answer to UDM_SETPOS and UDM_SETPOS32.
// Unlike StepValue it tells the parent nothing.
LRESULT SetPos(UpDownState& s, int pos) {
  int old = s.pos;
  s.pos = std::clamp(pos, std::min(s.lower, s.upper), std::max(s.lower, s.upper));
  ShowInBuddy(s);
  return old;
}

// One step of an arrow: +1 toward `upper`, -1 away from it.
void StepValue(HWND hwnd, int arrow) {
  auto* s = StateOf<UpDownState>(hwnd);
  if (!s) return;
  // The result is ignored on purpose of the step: from an unreadable text it goes on from the last
  // good position.
  ReadBuddy(*s);
  // In the default range (100 down to 0) the up arrow's +1 becomes -1, so 50 steps to 49.
  int direction = s->upper >= s->lower ? arrow : -arrow;
  NMUPDOWN nm{};
  nm.iPos = s->pos;
  nm.iDelta = direction;
  if (Notify(hwnd, &nm.hdr, UDN_DELTAPOS)) return;
  // The parent's handler may have destroyed the control, so the state is looked up afresh instead
  // of using the old pointer.
  s = StateOf<UpDownState>(hwnd);
  if (!s) return;
  int low = std::min(s->lower, s->upper), high = std::max(s->lower, s->upper);
  // Uses iDelta as it stands after the notification, so a parent can change the size of the step.
  // The sum is 64-bit so that it cannot overflow near the ends of int.
  long long next = static_cast<long long>(s->pos) + nm.iDelta;
  // Wrapping lands on the opposite end, whatever the overshoot: in 0 to 5, a step of +1 or +3 from
  // 5 gives 0.
  if (next > high) next = (StyleOf(hwnd) & UDS_WRAP) ? low : high;
  if (next < low) next = (StyleOf(hwnd) & UDS_WRAP) ? high : low;
  s->pos = static_cast<int>(next);
  ShowInBuddy(*s);
  if (HWND parent = NotifyTarget(hwnd)) {
    // Only the low 16 bits of the position fit: 70000 arrives as 4464 and -1 as 65535.
    // UDM_GETPOS32 gives the whole number.
    SendMessage(parent, Horizontal(hwnd) ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(s->pos)),
                ParamFromHwnd(hwnd));
  }
}

void EndScroll(HWND hwnd) {
  if (HWND parent = NotifyTarget(hwnd)) {
    auto* s = StateOf<UpDownState>(hwnd);
    SendMessage(parent, Horizontal(hwnd) ? WM_HSCROLL : WM_VSCROLL,
                MAKEWPARAM(SB_ENDSCROLL, static_cast<WORD>(s ? s->pos : 0)), ParamFromHwnd(hwnd));
  }
}

// +1 for the up (right) half, -1 for the other.
int ArrowAt(HWND hwnd, POINT point) {
  // Tells only which side of the middle the point is on, not whether it is inside the control; the
  // middle itself belongs to the right half or, when vertical, to the lower one.
  RECT client = ClientRect(hwnd);
  if (Horizontal(hwnd)) return point.x >= (client.left + client.right) / 2 ? 1 : -1;
  return point.y < (client.top + client.bottom) / 2 ? 1 : -1;
}

LRESULT CALLBACK BuddyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  BuddyHook hook{};
  {
    std::lock_guard lock(g_buddyLock);
    auto it = g_buddies.find(hwnd);
    if (it == g_buddies.end()) return DefWindowProc(hwnd, message, wParam, lParam);
    // The copy outlives the lock and, on WM_NCDESTROY, the erased entry, so this last message
    // still reaches the previous procedure.
    hook = it->second;
    if (message == WM_NCDESTROY) g_buddies.erase(it);
  }
  if (message == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN) && IsWindow(hook.updown) &&
      (StyleOf(hook.updown) & UDS_ARROWKEYS)) {
    // The key is consumed here, so the buddy's own procedure does not see it.
    StepValue(hook.updown, wParam == VK_UP ? 1 : -1);
    return 0;
  }
  if (message == WM_KEYUP && (wParam == VK_UP || wParam == VK_DOWN) && IsWindow(hook.updown) &&
      (StyleOf(hook.updown) & UDS_ARROWKEYS)) {
    EndScroll(hook.updown);
    return 0;
  }
  return CallWindowProc(hook.previous, hwnd, message, wParam, lParam);
}

void Unhook(HWND buddy) {
  std::lock_guard lock(g_buddyLock);
  auto it = g_buddies.find(buddy);
  if (it == g_buddies.end()) return;
  // Only when no one subclassed it after us can the old procedure go back.
  if (reinterpret_cast<WNDPROC>(GetWindowLongPtr(buddy, GWLP_WNDPROC)) == BuddyProc) {
    SetWindowLongPtr(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.previous));
    g_buddies.erase(it);
  } else {
    // Whoever subclassed later may still call BuddyProc, so the entry must stay to lead on to the
    // previous procedure.
    it->second.updown = HWND();
  }
}

void Align(UpDownState& s) {
  DWORD style = StyleOf(s.hwnd);
  if (!s.buddy || !(style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT))) return;
  RECT buddy{}, self{};
  GetWindowRect(s.buddy, &buddy);
  GetWindowRect(s.hwnd, &self);
  HWND parent = GetParent(s.hwnd);
  // MoveWindow places a child in its parent's coordinates. The control's own rectangle stays
  // unmapped because only its width is used.
  MapWindowPoints(HWND(), parent, reinterpret_cast<POINT*>(&buddy), 2);
  int width = self.right - self.left, height = buddy.bottom - buddy.top;
  // A buddy from 10 to 90 and a control 16 wide: aligned right, the buddy takes 10 to 74 and the
  // control 74 to 90; aligned left, the control takes 10 to 26 and the buddy 26 to 90.
  int buddyWidth = std::max(0, static_cast<int>(buddy.right - buddy.left) - width);
  if (style & UDS_ALIGNRIGHT) {
    MoveWindow(s.buddy, buddy.left, buddy.top, buddyWidth, height, TRUE);
    MoveWindow(s.hwnd, buddy.left + buddyWidth, buddy.top, width, height, TRUE);
  } else {
    MoveWindow(s.buddy, buddy.left + width, buddy.top, buddyWidth, height, TRUE);
    MoveWindow(s.hwnd, buddy.left, buddy.top, width, height, TRUE);
  }
}

LRESULT SetBuddy(UpDownState& s, HWND buddy) {
  HWND old = s.buddy;
  // Must come before the lock below, which Unhook takes itself. A null `buddy` just detaches the
  // old one.
  if (old) Unhook(old);
  s.buddy = buddy;
  if (buddy) {
    // Held across the swap, so a message reaching BuddyProc on another thread waits until the
    // entry is there.
    std::lock_guard lock(g_buddyLock);
    auto previous = reinterpret_cast<WNDPROC>(SetWindowLongPtr(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(BuddyProc)));
    // Already hooked: the stored procedure is kept, since recording BuddyProc as its own
    // predecessor would make it call itself without end.
    if (previous == BuddyProc) g_buddies[buddy].updown = s.hwnd;
    else g_buddies[buddy] = BuddyHook{s.hwnd, previous};
  }
  Align(s);
  ShowInBuddy(s);
  return static_cast<LRESULT>(static_cast<std::uint32_t>(old));
}

void DrawArrow(HDC dc, RECT rect, int arrow, bool horizontal, bool pressed, bool enabled) {
  FillRectColor(dc, rect, pressed ? kPressedColor : GetSysColor(COLOR_BTNFACE));
  FrameRectColor(dc, rect, kFrameColor);
  int cx = (rect.left + rect.right) / 2, cy = (rect.top + rect.bottom) / 2;
  // A third of the shorter side, kept within 1 to 3 pixels.
  int r = std::max(1, std::min<int>(3, std::min(rect.right - rect.left, rect.bottom - rect.top) / 3));
  POINT points[3];
  if (horizontal) {
    int d = arrow > 0 ? r : -r;
    points[0] = {cx - d / 2 - (d > 0 ? 0 : 0), cy - r};
    points[1] = {cx - d / 2, cy + r};
    points[2] = {cx + d / 2 + (d > 0 ? 1 : -1), cy};
  } else {
    // `d` runs from the centre to the tip. With r = 3 it is -2 for up, so the base lies at cy + 2
    // and the tip at cy - 2; down is the mirror image.
    int d = arrow > 0 ? -r / 2 - 1 : r / 2 + 1;
    points[0] = {cx - r, cy - d};
    points[1] = {cx + r + 1, cy - d};
    points[2] = {cx, cy + d};
  }
  HBRUSH brush = CreateSolidBrush(GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  HGDIOBJ oldBrush = SelectObject(dc, brush), oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  Polygon(dc, points, 3);
  // The brush must be out of the device context before it is deleted.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
}

void Paint(UpDownState& s, WPARAM wParam) {
  PaintDc paint(s.hwnd, wParam, FontOf(s));
  RECT client = ClientRect(s.hwnd);
  bool horizontal = Horizontal(s.hwnd), enabled = IsWindowEnabled(s.hwnd) != 0;
  RECT up = client, down = client;
  if (horizontal) {
    // Splits at the same middle as ArrowAt, so that the arrow drawn is the arrow hit.
    down.right = up.left = (client.left + client.right) / 2;
  } else {
    up.bottom = down.top = (client.top + client.bottom) / 2;
  }
  DrawArrow(paint.dc(), up, 1, horizontal, s.held == 1 && s.overHeld, enabled);
  DrawArrow(paint.dc(), down, -1, horizontal, s.held == -1 && s.overHeld, enabled);
}

LRESULT Messages(UpDownState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case UDM_SETRANGE:
      // The upper bound is in the low word here, whereas UDM_SETRANGE32 passes the lower one
      // first. The SHORT casts keep the sign, so 0xFFFF is -1.
      s.upper = static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam)));
      s.lower = static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lParam)));
      // Pulls the position into the new range and rewrites the buddy's text.
      SetPos(s, s.pos);
      return 0;
    case UDM_GETRANGE:
      return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(s.upper), static_cast<WORD>(s.lower)));
    case UDM_SETRANGE32:
      s.lower = static_cast<int>(wParam);
      s.upper = static_cast<int>(lParam);
      SetPos(s, s.pos);
      return 0;
    case UDM_GETRANGE32:
      if (wParam) *reinterpret_cast<int*>(wParam) = s.lower;
      if (lParam) *reinterpret_cast<int*>(lParam) = s.upper;
      return 0;
    case UDM_SETPOS:
      return SetPos(s, static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam))));
    case UDM_SETPOS32:
      return SetPos(s, static_cast<int>(lParam));
    case UDM_GETPOS: {
      bool ok = ReadBuddy(s);
      // The high word is the error flag, which leaves 16 bits for the position.
      return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(s.pos), ok ? 0u : 1u));
    }
    case UDM_GETPOS32: {
      bool ok = ReadBuddy(s);
      if (lParam) *reinterpret_cast<BOOL*>(lParam) = ok ? FALSE : TRUE;
      return s.pos;
    }
    case UDM_SETBUDDY:
      return SetBuddy(s, HwndFromParam(static_cast<LPARAM>(wParam)));
    case UDM_GETBUDDY:
      return static_cast<LRESULT>(static_cast<std::uint32_t>(s.buddy));
    case UDM_SETBASE:
      return wParam == 10 || wParam == 16 ? 10 : 0;
    case UDM_GETBASE:
      return 10;
  }
  return 0;
}

void Press(UpDownState& s, LPARAM lParam) {
  HWND hwnd = s.hwnd;
  if (!IsWindowEnabled(hwnd)) return;
  s.held = ArrowAt(hwnd, PointOf(lParam));
  s.overHeld = true;
  SetCapture(hwnd);
  Redraw(hwnd, false);
  SetTimer(hwnd, kRepeatTimer, kFirstRepeatMs, nullptr);
  // Comes last because the parent may destroy the control during the step; `s` must not be used
  // after it.
  StepValue(hwnd, s.held);
}

void Release(HWND hwnd) {
  auto* s = StateOf<UpDownState>(hwnd);
  if (!s || !s->held) return;
  // Cleared before the capture is let go: the WM_CAPTURECHANGED this brings calls Release again,
  // and the check above then stops a second SB_ENDSCROLL.
  s->held = 0;
  KillTimer(hwnd, kRepeatTimer);
  if (GetCapture() == hwnd) ReleaseCapture();
  Redraw(hwnd, false);
  EndScroll(hwnd);
}

}  // namespace

LRESULT CALLBACK UpDownProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT answer;
  auto* s = BoundState<UpDownState>(hwnd, message, wParam, lParam, &answer);
  if (!s) return answer;
  if (message >= UDM_SETRANGE && message <= UDM_GETPOS32) return Messages(*s, message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      if (StyleOf(hwnd) & UDS_AUTOBUDDY) {
        // The buddy is the sibling just before the control in Z-order, so it has to exist by now.
        if (HWND previous = GetWindow(hwnd, GW_HWNDPREV)) SetBuddy(*s, previous);
      }
      return 0;
    case WM_DESTROY:
      if (s->buddy) Unhook(s->buddy);
      s->buddy = HWND();
      return 0;
    case WM_PAINT:
      Paint(*s, wParam);
      return 0;
    case WM_LBUTTONDOWN:
    // The second press of two quick clicks can come as a double click; it has to step too.
    case WM_LBUTTONDBLCLK:
      Press(*s, lParam);
      return 0;
    case WM_MOUSEMOVE:
      if (s->held) {
        RECT client = ClientRect(hwnd);
        // While captured, moves outside the control arrive as well, hence the rectangle test
        // beside ArrowAt.
        bool over = ArrowAt(hwnd, PointOf(lParam)) == s->held && PtInRect(&client, PointOf(lParam));
        if (over != s->overHeld) {
          s->overHeld = over;
          Redraw(hwnd, false);
        }
      }
      return 0;
    case WM_LBUTTONUP:
    // Losing the capture to another window ends the hold just as letting the button go does.
    case WM_CAPTURECHANGED:
      Release(hwnd);
      return 0;
    case WM_TIMER:
      if (wParam == kRepeatTimer && s->held) {
        // The same timer id replaces the longer first wait. It is set before the step, after which
        // the control may be gone.
        SetTimer(hwnd, kRepeatTimer, kUpDownRepeatMs, nullptr);
        if (s->overHeld) StepValue(hwnd, s->held);
      }
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_UP || wParam == VK_DOWN) StepValue(hwnd, wParam == VK_UP ? 1 : -1);
      return 0;
    case WM_KEYUP:
      if (wParam == VK_UP || wParam == VK_DOWN) EndScroll(hwnd);
      return 0;
    case WM_ENABLE:
      return DefaultThenRedraw(hwnd, message, wParam, lParam);
  }
  return ControlDefault(hwnd, message, wParam, lParam);
}

}  // namespace dvr::ctl
