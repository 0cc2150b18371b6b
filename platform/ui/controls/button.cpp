// BUTTON: state, clicks, radio groups and the flat painting.
#include <algorithm>

#include "platform/ui/controls/control_support.h"
#include "platform/ui/controls/control_classes.h"

namespace dvr::ctl {
namespace {

struct ButtonState : ControlState {
  int check = BST_UNCHECKED;
  bool pushed = false;    // drawn pressed (BM_SETSTATE, mouse, Space)
  bool tracking = false;  // left button held since a press on the button
  bool spaceDown = false;
  bool focused = false;
  HBITMAP image = nullptr;
};

UINT Kind(HWND hwnd) { return StyleOf(hwnd) & BS_TYPEMASK; }
bool IsCheckKind(UINT kind) { return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE; }
bool IsRadioKind(UINT kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }

void SetPushed(ButtonState& s, bool pushed) {
  if (s.pushed == pushed) return;
  s.pushed = pushed;
  Redraw(s.hwnd);
}

// Unchecks the other automatic radio buttons of the button's group.
void UncheckGroup(HWND hwnd) {
  // Walks back to the button that opens the group, then forward to the next WS_GROUP. With
  // siblings A (WS_GROUP), B, C and D (WS_GROUP), a click on C goes back to A, unchecks A and B,
  // skips C and stops at D.
  HWND first = hwnd;
  while (!(StyleOf(first) & WS_GROUP)) {
    HWND prev = GetWindow(first, GW_HWNDPREV);
    if (!prev) break;
    first = prev;
  }
  for (HWND w = first; w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (w != first && (StyleOf(w) & WS_GROUP)) break;
    if (w == hwnd) continue;
    // The dialog code picks the targets: siblings of other classes may stand inside the group, and
    // those that do not answer as radio buttons are passed over.
    if (SendMessage(w, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) SendMessage(w, BM_SETCHECK, BST_UNCHECKED, 0);
  }
}

// Changes the check of the automatic kinds through BM_SETCHECK and only then notifies the parent,
// so a BN_CLICKED handler that asks for the check reads the new value.
void Click(HWND hwnd) {
  UINT kind = Kind(hwnd);
  if (auto* s = StateOf<ButtonState>(hwnd)) {
    if (kind == BS_AUTOCHECKBOX) {
      SendMessage(hwnd, BM_SETCHECK, s->check == BST_UNCHECKED ? BST_CHECKED : BST_UNCHECKED, 0);
    } else if (kind == BS_AUTO3STATE) {
      SendMessage(hwnd, BM_SETCHECK, (s->check + 1) % 3, 0);
    } else if (kind == BS_AUTORADIOBUTTON) {
      SendMessage(hwnd, BM_SETCHECK, BST_CHECKED, 0);
      UncheckGroup(hwnd);
    }
  }
  if (IsWindow(hwnd)) Command(hwnd, BN_CLICKED);
}

UINT DialogCode(HWND hwnd) {
  UINT kind = Kind(hwnd);
  if (kind == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
  if (IsRadioKind(kind)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
  if (kind == BS_GROUPBOX) return DLGC_STATIC;
  if (IsCheckKind(kind)) return DLGC_BUTTON;
  return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
}

void ButtonDown(ButtonState& s) {
  HWND hwnd = s.hwnd;
  if (GetFocus() != hwnd) SetFocus(hwnd);
  // SetFocus sends messages whose handlers may destroy the button, so the state is looked up again
  // and `s` is not used after it.
  auto* st = StateOf<ButtonState>(hwnd);
  if (!st) return;
  st->tracking = true;
  SetCapture(hwnd);
  SetPushed(*st, true);
}

void ButtonUp(ButtonState& s, LPARAM lParam) {
  HWND hwnd = s.hwnd;
  if (!s.tracking) return;
  RECT client = ClientRect(hwnd);
  bool inside = PtInRect(&client, PointOf(lParam)) != 0;
  // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back to this button; that handler
  // then finds nothing to cancel. Click comes last because the parent may destroy the button in
  // answer, and `s` is not touched after it.
  s.tracking = false;
  SetPushed(s, false);
  if (GetCapture() == hwnd) ReleaseCapture();
  if (inside) Click(hwnd);
}

// Dragging off the button raises it but keeps tracking, so coming back presses it again; only the
// place of the release decides.
void MouseMove(ButtonState& s, LPARAM lParam) {
  if (!s.tracking) return;
  RECT client = ClientRect(s.hwnd);
  SetPushed(s, PtInRect(&client, PointOf(lParam)) != 0);
}

bool NotifiesDoubleClick(HWND hwnd) {
  UINT kind = Kind(hwnd);
  return (StyleOf(hwnd) & BS_NOTIFY) || IsRadioKind(kind) || kind == BS_OWNERDRAW;
}

LRESULT StateMessages(ButtonState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = s.hwnd;
  switch (message) {
    case BM_GETCHECK:
      return s.check;
    case BM_SETCHECK: {
      UINT kind = Kind(hwnd);
      int check = static_cast<int>(wParam);
      // A two-state kind takes indeterminate as checked, and kinds without a check stay unchecked
      // whatever is sent.
      if (!(kind == BS_3STATE || kind == BS_AUTO3STATE) && check == BST_INDETERMINATE) check = BST_CHECKED;
      if (!IsCheckKind(kind) && !IsRadioKind(kind)) check = BST_UNCHECKED;
      if (check != s.check) {
        s.check = check;
        Redraw(hwnd);
      }
      if (IsRadioKind(kind)) {
        // A checked radio button is the one its group's Tab stop lands on.
        LONG style = GetWindowLong(hwnd, GWL_STYLE);
        SetWindowLong(hwnd, GWL_STYLE, check ? (style | static_cast<LONG>(WS_TABSTOP)) : (style & ~static_cast<LONG>(WS_TABSTOP)));
      }
      return 0;
    }
    case BM_GETSTATE:
      return s.check | (s.pushed ? BST_PUSHED : 0) | (s.focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
      SetPushed(s, wParam != 0);
      return 0;
    case BM_SETSTYLE: {
      LONG style = GetWindowLong(hwnd, GWL_STYLE);
      // Only the low 16 bits, the button's own styles, are replaced: 0x50010000 with wParam 1
      // becomes 0x50010001, so visibility and the other window styles stay.
      SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>((static_cast<DWORD>(style) & ~0xFFFFu) | LOWORD(wParam)));
      Redraw(hwnd);
      return 0;
    }
    case BM_CLICK:
      if (!IsWindowEnabled(hwnd)) return 0;
      // The zero lParam is the point (0, 0), inside any client area that is not empty, so ButtonUp
      // sees a release over the button and clicks. A group box ignores the press, so its release
      // does nothing.
      SendMessage(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
      SendMessage(hwnd, WM_LBUTTONUP, 0, 0);
      return 0;
    case BM_GETIMAGE:
      return reinterpret_cast<LRESULT>(s.image);
    case BM_SETIMAGE: {
      HBITMAP old = s.image;
      // The old handle is returned, not deleted, so freeing it is left to the caller. Another
      // image type leaves the current bitmap in place.
      if (wParam == IMAGE_BITMAP) s.image = reinterpret_cast<HBITMAP>(lParam);
      Redraw(hwnd);
      return reinterpret_cast<LRESULT>(old);
    }
  }
  return 0;
}

}  // namespace

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT answer;
  auto* s = ControlEntry<ButtonState>(hwnd, message, wParam, lParam, &answer);
  if (!s) return answer;
  if (message >= BM_GETCHECK && message <= BM_SETIMAGE) return StateMessages(*s, message, wParam, lParam);
  bool groupBox = Kind(hwnd) == BS_GROUPBOX;
  switch (message) {
    case WM_PAINT: {
      PaintDc paint(hwnd, wParam, FontOf(*s));
      PaintButton(hwnd, paint.dc(), ButtonPaintState{s->check, s->pushed, s->focused, s->image});
      return 0;
    }
    case WM_SETTEXT:
    case WM_ENABLE:
      return DefaultThenRedraw(hwnd, message, wParam, lParam);
    case WM_NCHITTEST:
      if (groupBox) return HTTRANSPARENT;
      break;
    case WM_GETDLGCODE:
      return DialogCode(hwnd);
    case WM_LBUTTONDBLCLK:
      // Returning without ButtonDown leaves tracking off, so the release that follows gives no
      // second BN_CLICKED.
      if (NotifiesDoubleClick(hwnd)) {
        Command(hwnd, BN_DOUBLECLICKED);
        return 0;
      }
      [[fallthrough]];
    case WM_LBUTTONDOWN:
      if (!groupBox) ButtonDown(*s);
      return 0;
    case WM_LBUTTONUP:
      ButtonUp(*s, lParam);
      return 0;
    case WM_MOUSEMOVE:
      MouseMove(*s, lParam);
      return 0;
    case WM_CAPTURECHANGED:
      // The capture went elsewhere in mid-press: the press is dropped without a click.
      if (s->tracking) {
        s->tracking = false;
        SetPushed(*s, false);
      }
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && !groupBox) {
        s->spaceDown = true;
        SetPushed(*s, true);
      }
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE && s->spaceDown) {
        s->spaceDown = false;
        SetPushed(*s, false);
        Click(hwnd);
      }
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      s->focused = message == WM_SETFOCUS;
      if (!s->focused) {
        // Losing the focus cancels a press begun by key or mouse, so a later release does not
        // click. ReleaseCapture sends a message, hence the fresh StateOf below.
        s->spaceDown = false;
        s->tracking = false;
        if (GetCapture() == hwnd) ReleaseCapture();
        if (auto* st = StateOf<ButtonState>(hwnd)) SetPushed(*st, false);
      }
      Redraw(hwnd);
      if (StyleOf(hwnd) & BS_NOTIFY) Command(hwnd, message == WM_SETFOCUS ? BN_SETFOCUS : BN_KILLFOCUS);
      return 0;
  }
  return ControlDefault(hwnd, message, wParam, lParam);
}

}  // namespace dvr::ctl
