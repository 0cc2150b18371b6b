// List boxes: mouse, keys, scrolling, notifications and painting.
#include <algorithm>
#include <cctype>

#include "platform/ui/controls/listbox_state.h"

namespace dvr::ctl {
namespace {

// Turns mouse, keyboard, scroll and focus messages into changes of ListState, and paints the
// result. ListBoxProc creates the state at WM_NCCREATE and sends LB_ messages to ListMessages;
// clicks, drags and most keys meet in PointAt, which changes the selection and then notifies the
// parent. A combo box's list takes another path: it follows the pointer silently and reports a
// pick or a dismissal to the combo box. Notifications run the parent's code, so after one the
// state is looked up again by window handle before it is used.
void Notify(ListState& s, int code) {
  if (s.combo) return;  // the combo box hears from its list directly
  if (StyleOf(s.hwnd) & LBS_NOTIFY) Command(s.hwnd, code);
}

// Takes the handle and looks the state up itself; if there is none any more, nothing is sent.
void SelectionChanged(HWND hwnd) {
  if (auto* s = ListOf(hwnd)) Notify(*s, LBN_SELCHANGE);
}

// A click (or a drag step) on an item, with the keys held.
void PointAt(ListState& s, int index, WPARAM keys, bool press) {
  HWND hwnd = s.hwnd;
  DWORD style = StyleOf(hwnd);
  if (index < 0 || (style & LBS_NOSEL)) return;
  bool changed = false;
  // A press toggles the item; a call without a press, as for a typed letter, moves just the caret.
  if (style & LBS_MULTIPLESEL) {
    if (press) {
      s.items[index].selected = !s.items[index].selected;
      changed = true;
    }
    s.caret = index;
  } else if ((style & LBS_EXTENDEDSEL) && ((keys & MK_SHIFT) || !press) && s.anchor >= 0) {
    // Selects everything between the anchor and the item in either direction, so anchor 3 and
    // index 1 give 1 to 3. Items outside the range are cleared unless Ctrl is held. The anchor
    // stays put, so the next Shift click measures from the same start.
    int a = std::min(s.anchor, index), b = std::max(s.anchor, index);
    for (int i = 0; i < static_cast<int>(s.items.size()); ++i) {
      bool want = (i >= a && i <= b) || ((keys & MK_CONTROL) && s.items[i].selected);
      changed |= s.items[i].selected != want;
      s.items[i].selected = want;
    }
    s.caret = index;
  } else if ((style & LBS_EXTENDEDSEL) && (keys & MK_CONTROL)) {
    s.items[index].selected = !s.items[index].selected;
    // A Ctrl click toggles one item, leaves the others alone and starts later ranges here.
    s.caret = s.anchor = index;
    changed = true;
  } else {
    changed = SelectOnly(s, index);
  }
  EnsureVisible(s, index);
  Redraw(hwnd);
  // Comes last, when the state is complete, because the parent's handler may do anything with the
  // list; s is not touched afterwards.
  if (changed) SelectionChanged(hwnd);
}

// A press on the dropped list's own scroll bar: the list holds the
// capture, so the press came as a client message; the bar works it, then
// the list takes the capture back.
bool PressOnOwnBar(HWND hwnd, LPARAM lParam) {
  // The non-client messages carry screen coordinates, while the press came in client coordinates.
  POINT screen = PointOf(lParam);
  ClientToScreen(hwnd, &screen);
  const LPARAM at = MAKELPARAM(static_cast<unsigned>(screen.x), static_cast<unsigned>(screen.y));
  if (SendMessage(hwnd, WM_NCHITTEST, 0, at) != HTVSCROLL) return false;
  SendMessage(hwnd, WM_NCLBUTTONDOWN, HTVSCROLL, at);
  // Working the bar may end with the list hidden, and a hidden list must not hold the capture.
  if (IsWindowVisible(hwnd)) SetCapture(hwnd);
  return true;
}

void ButtonDown(ListState& s, LPARAM lParam, WPARAM keys) {
  HWND hwnd = s.hwnd;
  bool outside = false;
  int index = ItemFromPoint(s, PointOf(lParam), &outside);
  if (s.combo) {
    // A press outside closes the dropped list unless it was on the bar. A press on an item does
    // nothing yet; ButtonUp makes the pick.
    if (outside && !PressOnOwnBar(hwnd, lParam)) ComboListDismissed(s.combo);
    return;
  }
  if (GetFocus() != hwnd) SetFocus(hwnd);
  // SetFocus sends messages, and their handlers may destroy this list. The state is therefore
  // fetched again, and s must not be used from here on.
  auto* st = ListOf(hwnd);
  if (!st) return;
  st->tracking = true;
  SetCapture(hwnd);
  if (!outside) PointAt(*st, index, keys, true);
}

void MouseMove(ListState& s, LPARAM lParam, WPARAM keys) {
  bool outside = false;
  POINT point = PointOf(lParam);
  int index = ItemFromPoint(s, point, &outside);
  if (s.combo) {
    // The dropped list follows the pointer without telling anyone.
    if (index >= 0 && !outside && index != s.selection) {
      s.selection = s.caret = index;
      Redraw(s.hwnd);
    }
    return;
  }
  // Dragging selects in single and extended lists; in an LBS_MULTIPLESEL list a drag does nothing.
  if (!s.tracking || (StyleOf(s.hwnd) & LBS_MULTIPLESEL)) return;
  RECT client = ClientRect(s.hwnd);
  // Above the client area the drag goes to the item before top, and EnsureVisible in PointAt
  // scrolls it into view, one item for each move.
  if (point.y < client.top && s.top > 0) index = s.top - 1;
  if (index < 0) return;
  // In an extended list a drag stretches the range from the anchor set by the press: anchor 1 and
  // the pointer on 4 select 1 to 4.
  PointAt(s, index, keys | (StyleOf(s.hwnd) & LBS_EXTENDEDSEL ? MK_SHIFT : 0), false);
}

void ButtonUp(ListState& s, LPARAM lParam) {
  HWND hwnd = s.hwnd;
  if (s.combo) {
    bool outside = false;
    int index = ItemFromPoint(s, PointOf(lParam), &outside);
    // A release elsewhere leaves the dropped list open.
    if (!outside && index >= 0) ComboListPicked(s.combo, index);
    return;
  }
  s.tracking = false;
  if (GetCapture() == hwnd) ReleaseCapture();
}

// Finds the next item beginning with c, ignoring case. It starts after the caret and reaches the
// caret's own item last, so typing the same letter again steps through the matches. With 8 items
// and the caret at 6 the order is 7, 0, 1 and so on.
int TypedSearch(const ListState& s, char c) {
  int count = static_cast<int>(s.items.size());
  for (int n = 1; n <= count; ++n) {
    int i = (std::max(s.caret, 0) + n) % count;
    const std::string& text = s.items[i].text;
    // The casts matter because tolower is undefined for negative values, which a plain char above
    // 127 may have.
    if (!text.empty() && std::tolower(static_cast<unsigned char>(text[0])) == std::tolower(static_cast<unsigned char>(c))) return i;
  }
  return -1;
}

void OnKey(ListState& s, WPARAM vk) {
  int count = static_cast<int>(s.items.size());
  if (count == 0) return;
  // One less than fits, so that a page step keeps one item in view from the page before.
  int page = std::max(1, VisibleCount(s) - 1);
  int at = std::max(s.caret, 0), target = at;
  switch (vk) {
    case VK_UP: target = at - 1; break;
    // Without a caret the first Down goes to item 0 rather than past it.
    case VK_DOWN: target = s.caret < 0 ? 0 : at + 1; break;
    case VK_PRIOR: target = at - page; break;
    case VK_NEXT: target = at + page; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = count - 1; break;
    case VK_SPACE:
      if (StyleOf(s.hwnd) & LBS_MULTIPLESEL) PointAt(s, at, 0, true);
      return;
    default:
      return;
  }
  target = std::clamp(target, 0, count - 1);
  // Here the arrow keys move the caret without selecting or notifying; Space does the toggling.
  if (StyleOf(s.hwnd) & LBS_MULTIPLESEL) {
    s.caret = target;
    EnsureVisible(s, target);
    Redraw(s.hwnd);
    return;
  }
  // WM_KEYDOWN carries the key alone, so Shift and Ctrl are read separately and passed as mouse
  // flags; PointAt then treats the key like a click.
  WPARAM keys = (KeyDown(VK_SHIFT) ? MK_SHIFT : 0) | (KeyDown(VK_CONTROL) ? MK_CONTROL : 0);
  PointAt(s, target, keys, true);
}

void Scroll(ListState& s, int code) {
  int count = static_cast<int>(s.items.size()), page = std::max(1, VisibleCount(s) - 1);
  int top = s.top;
  switch (code) {
    case SB_LINEUP: top -= 1; break;
    case SB_LINEDOWN: top += 1; break;
    case SB_PAGEUP: top -= page; break;
    case SB_PAGEDOWN: top += page; break;
    case SB_TOP: top = 0; break;
    // One past the last item on purpose; the clamp below brings it back.
    case SB_BOTTOM: top = count; break;
    default: return;
  }
  // The furthest top still fills the window: 8 items with 4 visible stop at 4. A list that fits
  // stays at 0.
  s.top = std::clamp(top, 0, std::max(0, count - VisibleCount(s)));
  UpdateScrollBar(s);
  Redraw(s.hwnd);
}

void DrawItemSelf(ListState& s, HDC dc, int index, const RECT& rect, bool selected, bool focusBox) {
  const ListItem& item = s.items[index];
  // Kept and restored below, because the same device context goes on to the next item.
  COLORREF oldText = GetTextColor(dc);
  if (selected) {
    FillRectColor(dc, rect, GetSysColor(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  } else if (!IsWindowEnabled(s.combo ? s.combo : s.hwnd)) {
    // Reached for unselected items only; a selected item in a disabled list keeps the highlight
    // colours.
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  }
  RECT text = rect;
  text.left += 2;
  // DT_NOPREFIX draws an ampersand as itself rather than as an underline mark.
  DrawText(dc, item.text.c_str(), static_cast<int>(item.text.size()), &text,
           DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  SetTextColor(dc, oldText);
  if (focusBox) DrawFocusRect(dc, &rect);
}

void AskOwner(ListState& s, HDC dc, int index, const RECT& rect, bool selected, bool focusBox) {
  DRAWITEMSTRUCT dis{};
  HWND control = s.combo ? s.combo : s.hwnd;
  dis.CtlType = s.combo ? ODT_COMBOBOX : ODT_LISTBOX;
  dis.CtlID = static_cast<UINT>(GetDlgCtrlID(control));
  dis.itemID = static_cast<UINT>(index);
  dis.itemAction = ODA_DRAWENTIRE;
  dis.itemState = (selected ? ODS_SELECTED : 0) | (focusBox ? ODS_FOCUS : 0) | (IsWindowEnabled(control) ? 0 : ODS_DISABLED);
  dis.hwndItem = control;
  dis.hDC = dc;
  dis.rcItem = rect;
  dis.itemData = s.items[index].data;
  HWND owner = NotifyTarget(control);
  if (!owner) return;
  // Whatever the owner changes in the device context, such as colours or font, is undone before
  // the next item is drawn.
  int saved = SaveDC(dc);
  SendMessage(owner, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
  RestoreDC(dc, saved);
}

}  // namespace

void PaintList(ListState& s, WPARAM wParam) {
  PaintDc paint(s.hwnd, wParam, FontOf(s));
  HDC dc = paint.dc();
  HBRUSH brush = ControlColors(s.hwnd, dc, WM_CTLCOLORLISTBOX, s.combo ? NotifyTarget(s.combo) : HWND());
  RECT client = ClientRect(s.hwnd);
  FillRect(dc, &client, brush);
  SetBkMode(dc, TRANSPARENT);
  bool ownerDrawn = (StyleOf(s.combo ? s.combo : s.hwnd) & (s.combo ? (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)
                                                                     : (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE))) != 0;
  for (int i = s.top; i < static_cast<int>(s.items.size()); ++i) {
    RECT rect = ItemRect(s, i);
    // Stops at the first item wholly below the client area, so one that is cut off at the bottom
    // is still drawn.
    if (rect.top >= client.bottom) break;
    bool selected = IsMultiple(s) ? s.items[i].selected : s.selection == i;
    bool focusBox = s.focused && s.caret == i;
    if (ownerDrawn) AskOwner(s, dc, i, rect, selected, focusBox);
    else DrawItemSelf(s, dc, i, rect, selected, focusBox);
  }
  // Drawn last, so that the items do not paint over the frame.
  if (s.combo) FrameRectColor(dc, client, kFrameColor);
}

LRESULT CALLBACK ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto state = std::make_unique<ListState>();
    auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
    // A combo box's list is made with the combo box as its creation data.
    if (cs->lpCreateParams) state->combo = *static_cast<HWND*>(cs->lpCreateParams);
    // Remembered now because showing and hiding the bar changes the window's WS_VSCROLL bit, which
    // later no longer tells what was asked for.
    state->wantsBar = (cs->style & WS_VSCROLL) != 0;
    AttachState(hwnd, std::move(state));
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  auto* s = ListOf(hwnd);
  // Messages that arrive before WM_NCCREATE find no state and get the default treatment.
  if (!s) return DefWindowProc(hwnd, message, wParam, lParam);
  LRESULT result = 0;
  if (HandleFont(*s, message, wParam, lParam, &result)) {
    // Makes ItemHeight work out the height anew from the new font. An owner-drawn list keeps the
    // heights its owner gave.
    if (message == WM_SETFONT && !(StyleOf(hwnd) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE))) s->itemHeight = 0;
    return result;
  }
  if (message >= LB_ADDSTRING && message <= LB_ITEMFROMPOINT) return ListMessages(*s, message, wParam, lParam);
  switch (message) {
    case WM_PAINT:
      PaintList(*s, wParam);
      return 0;
    case WM_CREATE:
    case WM_SIZE:
      UpdateScrollBar(*s);
      return 0;
    case WM_GETDLGCODE:
      // Keeps a dialog from using the arrows and characters for its own navigation.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_MOUSEACTIVATE:
      // A combo box's dropped list leaves the focus in the combo box.
      if (s->combo) return MA_NOACTIVATE;
      break;
    case WM_LBUTTONDOWN:
      ButtonDown(*s, lParam, wParam);
      return 0;
    case WM_LBUTTONDBLCLK:
      // The second press of a double click counts as a press first, so the item is selected before
      // the parent hears LBN_DBLCLK. Its handlers may have destroyed the list meanwhile, hence the
      // new lookup.
      ButtonDown(*s, lParam, wParam);
      if (auto* st = ListOf(hwnd); st && !st->combo) Notify(*st, LBN_DBLCLK);
      return 0;
    case WM_MOUSEMOVE:
      MouseMove(*s, lParam, wParam);
      return 0;
    case WM_LBUTTONUP:
      ButtonUp(*s, lParam);
      return 0;
    case WM_CAPTURECHANGED:
      // Also ends a drag when another window takes the capture before the button is released.
      s->tracking = false;
      return 0;
    case WM_MOUSEWHEEL: {
      // Three lines for each full notch: a delta of -240 is -2 notches and scrolls down 6 lines. A
      // delta smaller than a notch divides to 0 and is dropped.
      int notches = static_cast<SHORT>(HIWORD(wParam)) / WHEEL_DELTA;
      for (int i = 0; i < 3 * std::abs(notches); ++i) Scroll(*s, notches > 0 ? SB_LINEUP : SB_LINEDOWN);
      return 0;
    }
    case WM_VSCROLL:
      if (LOWORD(wParam) == SB_THUMBPOSITION || LOWORD(wParam) == SB_THUMBTRACK) {
        // The thumb's position is an item index, as set up by UpdateScrollBar, so it can serve as
        // the new top.
        SendMessage(hwnd, LB_SETTOPINDEX, HIWORD(wParam), 0);
      } else {
        Scroll(*s, LOWORD(wParam));
      }
      return 0;
    case WM_KEYDOWN:
      OnKey(*s, wParam);
      return 0;
    case WM_CHAR:
      // Leaves out Space, which OnKey handles, and control characters. Owner-drawn lists are left
      // out too, as their items may have no text.
      if (wParam > ' ' && !(StyleOf(hwnd) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE))) {
        int found = TypedSearch(*s, static_cast<char>(wParam));
        if (found >= 0) PointAt(*s, found, 0, !(StyleOf(hwnd) & LBS_MULTIPLESEL));
      }
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      s->focused = message == WM_SETFOCUS;
      // Losing the focus during a drag gives up the capture, and WM_CAPTURECHANGED then clears the
      // tracking flag.
      if (!s->focused && GetCapture() == hwnd) ReleaseCapture();
      Redraw(hwnd, false);
      Notify(*s, message == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
      return 0;
    case WM_ENABLE:
      return DefaultThenRedraw(hwnd, message, wParam, lParam);
  }
  return ControlDefault(hwnd, message, wParam, lParam);
}

}  // namespace dvr::ctl
