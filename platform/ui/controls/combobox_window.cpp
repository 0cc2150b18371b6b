// Combo boxes: creation, dropping and closing the list, keys, mouse,
// notifications from the field, painting.
#include <algorithm>

#include "platform/ui/controls/combobox_state.h"
#include "platform/ui/controls/edit_state.h"

namespace dvr::ctl {

// The result is in screen coordinates, since both rectangles come from GetWindowRect. A simple
// box, or one whose list has no state, answers with the list window's present rectangle; the
// others get the place below the field where Drop will put the list.
RECT DroppedListRect(ComboState& s) {
  RECT field{};
  GetWindowRect(s.hwnd, &field);
  ListState* list = ListOf(s.list);
  if (ComboKind(s.hwnd) == CBS_SIMPLE || !list) {
    RECT shown{};
    GetWindowRect(s.list, &shown);
    return shown;
  }
  // The list is never narrower than the field: with a field 120 wide, a droppedWidth of 80 gives
  // 120 and one of 200 gives 200.
  const int width = std::max<int>(s.droppedWidth, field.right - field.left);
  const int itemHeight = ItemHeight(*list, 0);
  int wanted = 0;
  for (int i = 0; i < static_cast<int>(list->items.size()); ++i) wanted += ItemHeight(*list, i);
  // The 2 is taken off before comparing with the items and added back after. With listHeight 100
  // and items 16 high, three items give 48 + 2 = 50, ten items are cut from 160 to 98 + 2 = 100,
  // and an empty list still gets one row, 16 + 2 = 18.
  const int height = std::max(itemHeight, std::min(s.listHeight - 2, wanted)) + 2;
  return RECT{field.left, field.bottom, field.left + width, field.bottom + height};
}

namespace {

void Drop(HWND hwnd) {
  auto* s = ComboOf(hwnd);
  if (!s || s->dropped || ComboKind(hwnd) == CBS_SIMPLE || !IsWindowEnabled(hwnd)) return;
  // Sent before the list is measured, so items the owner adds in its handler count towards the
  // height.
  Command(hwnd, CBN_DROPDOWN);
  // The handler may have destroyed the box, and the state with it, so the earlier pointer must not
  // be used again.
  s = ComboOf(hwnd);
  if (!s) return;
  ListState* list = ListOf(s->list);
  if (!list) return;
  // Close compares against this to decide on CBN_SELCHANGE, and goes back to it on cancel.
  s->selectionAtDrop = list->selection;
  const RECT at = DroppedListRect(*s);
  list->caret = list->selection;
  list->top = 0;
  s->dropped = true;
  // SWP_NOACTIVATE leaves activation where it was, so keys still come to the box and OnKey passes
  // them on to the list.
  SetWindowPos(s->list, HWND_TOPMOST, at.left, at.top, at.right - at.left, at.bottom - at.top,
               SWP_SHOWWINDOW | SWP_NOACTIVATE);
  // Follows SetWindowPos, so the list already has its dropped size when the selection is scrolled
  // into view.
  EnsureVisible(*list, list->selection);
  // With the capture the list also hears of clicks outside its own rectangle.
  SetCapture(s->list);
  Redraw(hwnd, false);
}

// Hides the list; `accept` keeps the item the list shows as the selection.
void Close(HWND hwnd, bool accept) {
  auto* s = ComboOf(hwnd);
  if (!s || !s->dropped) return;
  // Cleared before anything else, so a call that comes back into Close while the list is hidden or
  // the owner is notified ends at the check above.
  s->dropped = false;
  s->buttonDown = false;
  ShowWindow(s->list, SW_HIDE);
  // Only the list's own capture is given up; another window may have taken it meanwhile.
  if (GetCapture() == s->list) ReleaseCapture();
  int before = s->selectionAtDrop;
  // Read before a cancel puts the old selection back. Dropped at item 2 and accepted at 5, the box
  // updates its field and sends CBN_SELENDOK, CBN_SELCHANGE and CBN_CLOSEUP; cancelled, it returns
  // to 2 and sends CBN_SELENDCANCEL and CBN_CLOSEUP.
  int now = ComboSelection(*s);
  if (!accept) SendMessage(s->list, LB_SETCURSEL, static_cast<WPARAM>(before), 0);
  if (accept && now != before) UpdateField(*s);
  Redraw(hwnd, false);
  // Any of these handlers may destroy the box, so the state is not touched from here on and each
  // further notification first checks the window.
  Command(hwnd, accept ? CBN_SELENDOK : CBN_SELENDCANCEL);
  if (accept && now != before && IsWindow(hwnd)) Command(hwnd, CBN_SELCHANGE);
  if (IsWindow(hwnd)) Command(hwnd, CBN_CLOSEUP);
}

// A selection made with the keys while the list is closed.
void SelectByKey(HWND hwnd, int index) {
  auto* s = ComboOf(hwnd);
  // A key that leads nowhere new, such as Down on the last item, sends no notification.
  if (!s || index < 0 || index == ComboSelection(*s)) return;
  SendMessage(s->list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  UpdateField(*s);
  Command(hwnd, CBN_SELENDOK);
  if (IsWindow(hwnd)) Command(hwnd, CBN_SELCHANGE);
}

void OnKey(ComboState& s, WPARAM vk, LPARAM lParam) {
  HWND hwnd = s.hwnd;
  // Tested before the dropped state, because F4 works both ways: it opens a closed list and
  // accepts an open one.
  if (vk == VK_F4) return s.dropped ? Close(hwnd, true) : Drop(hwnd);
  if (s.dropped) {
    if (vk == VK_RETURN) return Close(hwnd, true);
    if (vk == VK_ESCAPE) return Close(hwnd, false);
    SendMessage(s.list, WM_KEYDOWN, vk, lParam);
    return;
  }
  int count = static_cast<int>(SendMessage(s.list, LB_GETCOUNT, 0, 0));
  // Without items there is nothing to move to, yet Home would still ask for item 0.
  if (count == 0) return;
  // With no selection `at` is -1, which the clamps below turn into a valid index: Up and Down both
  // give 0.
  int at = ComboSelection(s), target = at;
  switch (vk) {
    case VK_UP: case VK_LEFT: target = std::max(0, at - 1); break;
    case VK_DOWN: case VK_RIGHT: target = std::min(count - 1, at + 1); break;
    case VK_PRIOR: target = std::max(0, at - 8); break;
    // A missing selection counts as item 0 here, so the first press goes to item 8, or to item 4
    // in a list of five.
    case VK_NEXT: target = std::min(count - 1, std::max(at, 0) + 8); break;
    case VK_HOME: target = 0; break;
    case VK_END: target = count - 1; break;
    default: return;
  }
  // The edit field keeps Left and Right for its caret.
  if (s.edit && (vk == VK_LEFT || vk == VK_RIGHT)) return;
  SelectByKey(hwnd, target);
}

void TypedChar(ComboState& s, WPARAM ch) {
  // Only the kind without an edit field searches by letter. Control characters and the space are
  // left out, so Enter, Escape and Tab start no search.
  if (ComboKind(s.hwnd) != CBS_DROPDOWNLIST || ch <= ' ') return;
  char text[2] = {static_cast<char>(ch), 0};
  // LB_FINDSTRING starts after the given item and wraps round, so repeating a letter steps through
  // the matches: with Blue, Black, Red and Blue selected, "b" finds Black, and the next "b" finds
  // Blue again.
  LRESULT found = SendMessage(s.list, LB_FINDSTRING, static_cast<WPARAM>(ComboSelection(s)), reinterpret_cast<LPARAM>(text));
  if (found == LB_ERR) return;
  // In an open list only the list's selection moves; the field and the owner learn of it when
  // Close accepts.
  if (s.dropped) SendMessage(s.list, LB_SETCURSEL, static_cast<WPARAM>(found), 0);
  else SelectByKey(s.hwnd, static_cast<int>(found));
}

void ButtonDown(ComboState& s, LPARAM lParam) {
  HWND hwnd = s.hwnd;
  if (GetFocus() != hwnd && GetFocus() != s.edit) SetFocus(hwnd);
  // SetFocus runs focus handlers, which may destroy the box, so the state is looked up again and
  // `s` is left alone.
  auto* st = ComboOf(hwnd);
  if (!st) return;
  RECT button = ButtonRect(*st);
  POINT point = PointOf(lParam);
  // Where there is an edit field only the button opens the list; in a drop-down list a click
  // anywhere in the box does.
  if (ComboKind(hwnd) != CBS_DROPDOWNLIST && !PtInRect(&button, point)) return;
  if (st->dropped) return Close(hwnd, false);
  // Drop may refuse or be cut short, and then WM_LBUTTONUP takes the pressed look away; otherwise
  // Close does.
  st->buttonDown = true;
  Drop(hwnd);
}

// Notifications of the field (an EDIT child) become the combo box's.
void FieldCommand(ComboState& s, WPARAM wParam) {
  HWND hwnd = s.hwnd;
  switch (HIWORD(wParam)) {
    case EN_CHANGE:
      // While settingEdit is set, changes of the field's text are not reported to the owner.
      if (!s.settingEdit) Command(hwnd, CBN_EDITCHANGE);
      break;
    case EN_UPDATE:
      if (!s.settingEdit) Command(hwnd, CBN_EDITUPDATE);
      break;
    case EN_SETFOCUS:
      s.focused = true;
      Command(hwnd, CBN_SETFOCUS);
      break;
    case EN_KILLFOCUS:
      // Set before Close, whose notifications may destroy the box. The owner therefore hears
      // CBN_CLOSEUP for an open list before CBN_KILLFOCUS.
      s.focused = false;
      Close(hwnd, false);
      if (IsWindow(hwnd)) Command(hwnd, CBN_KILLFOCUS);
      break;
  }
}

void LayOut(ComboState& s) {
  RECT client = ClientRect(s.hwnd);
  int field = FieldHeight(s);
  if (ComboKind(s.hwnd) == CBS_SIMPLE) {
    if (s.edit) MoveWindow(s.edit, 0, 0, client.right, field, TRUE);
    // The list takes what the field leaves: a client 150 high with a field of 21 gives a list of
    // 129. A client lower than the field gives 0, not a negative height.
    MoveWindow(s.list, 0, field, client.right, std::max(0, static_cast<int>(client.bottom) - field), TRUE);
  } else if (s.edit) {
    RECT button = ButtonRect(s);
    // The edit starts 2 pixels in and stops 1 pixel short of the button: with button.left at 103
    // it is 100 wide and covers 2 to 101.
    MoveWindow(s.edit, 2, 2, std::max(0, static_cast<int>(button.left) - 3), field - 4, TRUE);
  }
}

void Create(HWND hwnd, const CREATESTRUCT* cs) {
  auto* s = ComboOf(hwnd);
  UINT kind = ComboKind(hwnd);
  // A popup can reach beyond the box's own rectangle, which a child could not; the simple kind
  // keeps its list inside and always visible.
  DWORD listStyle = WS_VSCROLL | (kind == CBS_SIMPLE ? (WS_CHILD | WS_VISIBLE | WS_BORDER) : (WS_POPUP | WS_BORDER));
  DWORD listExStyle = kind == CBS_SIMPLE ? 0 : (WS_EX_TOPMOST | WS_EX_TOOLWINDOW);
  HWND self = hwnd;
  // The list gets the address of a local holding the box's handle, so it must read it during
  // creation. The menu argument is a child id only for the child list; a popup would take it for a
  // menu, hence null.
  s->list = CreateWindowEx(listExStyle, kComboListClass, "", listStyle, 0, 0, cs->cx, 10, hwnd,
                           kind == CBS_SIMPLE ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(1000)) : nullptr,
                           cs->hInstance, &self);
  if (kind != CBS_DROPDOWNLIST) {
    DWORD style = WS_CHILD | WS_VISIBLE;
    if (StyleOf(hwnd) & CBS_AUTOHSCROLL) style |= ES_AUTOHSCROLL;
    if (StyleOf(hwnd) & CBS_UPPERCASE) style |= ES_UPPERCASE;
    if (StyleOf(hwnd) & CBS_LOWERCASE) style |= ES_LOWERCASE;
    s->edit = CreateWindowEx(0, WC_EDIT, "", style, 0, 0, 10, 10, hwnd,
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(IDC_COMBO_EDIT)), cs->hInstance, nullptr);
    if (auto* edit = StateOf<EditState>(s->edit)) edit->combo = hwnd;
  }
  if (kind != CBS_SIMPLE) {
    // Sends the requested size through KeepFieldHeight, which splits it: a height of 200 with a
    // field of 24 leaves the window 24 high and the list 176.
    SetWindowPos(hwnd, HWND(), 0, 0, cs->cx, cs->cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  LayOut(*s);
}

void Focus(ComboState& s, bool gained) {
  HWND hwnd = s.hwnd;
  if (gained && s.edit) {
    SetFocus(s.edit);
    return;
  }
  s.focused = gained;
  // The notifications sent by Close may destroy the box, so only the handle is used afterwards.
  if (!gained) Close(hwnd, false);
  Redraw(hwnd, false);
  if (IsWindow(hwnd)) Command(hwnd, gained ? CBN_SETFOCUS : CBN_KILLFOCUS);
}

// The closed height is the field's; a taller request sizes the list.
void KeepFieldHeight(ComboState& s, WINDOWPOS* pos) {
  if (!pos || (pos->flags & SWP_NOSIZE) || ComboKind(s.hwnd) == CBS_SIMPLE) return;
  int field = FieldHeight(s);
  // A request no taller than the field leaves the list's height alone, which lets WM_SETFONT
  // resize the box without losing it.
  if (pos->cy > field) s.listHeight = pos->cy - field;
  pos->cy = field;
}

LRESULT Text(ComboState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  if (s.edit) return SendMessage(s.edit, message, wParam, lParam);
  if (message == WM_SETTEXT) {
    // Without an edit field the text is the selected item's, so setting it means selecting an item
    // with exactly that text. The search starts at the top, and no match changes nothing.
    LRESULT found = SendMessage(s.list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lParam);
    if (found == LB_ERR) return CB_ERR;
    SendMessage(s.list, LB_SETCURSEL, static_cast<WPARAM>(found), 0);
    UpdateField(s);
    return TRUE;
  }
  int index = ComboSelection(s);
  if (index < 0) {
    if (message == WM_GETTEXT && wParam > 0) reinterpret_cast<char*>(lParam)[0] = '\0';
    return 0;
  }
  LRESULT length = SendMessage(s.list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (message == WM_GETTEXTLENGTH) return length;
  if (wParam == 0) return 0;
  // LB_GETTEXT is given no buffer size, so the whole item goes into a buffer of its own before it
  // is cut to the caller's.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  SendMessage(s.list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  // wParam counts the terminator: an item of 10 characters and a buffer of 5 copy 4, put the null
  // at index 4 and return 4.
  std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(length), wParam - 1);
  std::copy_n(text.data(), n, reinterpret_cast<char*>(lParam));
  reinterpret_cast<char*>(lParam)[n] = '\0';
  return static_cast<LRESULT>(n);
}

}  // namespace

void ComboListPicked(HWND combo, int index) {
  auto* s = ComboOf(combo);
  if (!s) return;
  // Set before Close, which reads the list's selection to see whether it changed.
  SendMessage(s->list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  Close(combo, true);
}

void ComboListDismissed(HWND combo) { Close(combo, false); }

LRESULT CALLBACK ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT answer;
  // WS_VSCROLL asks for a scroll bar on the list, as on Windows; the field
  // shows none.
  if (message == WM_NCCREATE) KeepScrollStylesOffFrame(hwnd);
  auto* s = BoundState<ComboState>(hwnd, message, wParam, lParam, &answer);
  if (!s) return answer;
  // CB_SHOWDROPDOWN lies within this range but is kept back for the switch below, where Drop and
  // Close are at hand.
  if (message >= CB_GETEDITSEL && message <= CB_SETDROPPEDWIDTH && message != CB_SHOWDROPDOWN) {
    return ComboMessages(*s, message, wParam, lParam);
  }
  switch (message) {
    case WM_CREATE:
      Create(hwnd, reinterpret_cast<CREATESTRUCT*>(lParam));
      return 0;
    case WM_DESTROY:
      // A popup list is not a child of the box, so it is destroyed here by name; the edit field
      // goes with its parent.
      if (s->list) DestroyWindow(s->list);
      s->list = HWND();
      return 0;
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wParam);
      if (s->edit) SendMessage(s->edit, WM_SETFONT, wParam, lParam);
      if (s->list) SendMessage(s->list, WM_SETFONT, wParam, lParam);
      if (ComboKind(hwnd) != CBS_SIMPLE) {
        RECT rect = ClientRect(hwnd);
        // Asks for exactly the field's height under the new font, so KeepFieldHeight does not take
        // the request for a new list height.
        SetWindowPos(hwnd, HWND(), 0, 0, rect.right, FieldHeight(*s), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      LayOut(*s);
      Redraw(hwnd);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    case WM_WINDOWPOSCHANGING:
      KeepFieldHeight(*s, reinterpret_cast<WINDOWPOS*>(lParam));
      return 0;
    case WM_SIZE:
      LayOut(*s);
      return 0;
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
      return Text(*s, message, wParam, lParam);
    case WM_PAINT:
      PaintCombo(*s, wParam);
      return 0;
    case WM_ENABLE:
      if (s->edit) EnableWindow(s->edit, static_cast<BOOL>(wParam));
      if (!wParam) Close(hwnd, false);
      Redraw(hwnd);
      return 0;
    case WM_GETDLGCODE:
      // While the list is open, Enter and Escape must reach OnKey instead of a dialog's default
      // and cancel buttons.
      return DLGC_WANTARROWS | DLGC_WANTCHARS | (s->dropped ? DLGC_WANTALLKEYS : 0);
    case WM_COMMAND:
      if (s->edit && HwndFromParam(lParam) == s->edit) FieldCommand(*s, wParam);
      return 0;
    case CB_SHOWDROPDOWN:
      if (wParam) Drop(hwnd);
      else Close(hwnd, false);
      return TRUE;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      ButtonDown(*s, lParam);
      return 0;
    case WM_LBUTTONUP:
      if (s->buttonDown && !s->dropped) {
        s->buttonDown = false;
        Redraw(hwnd, false);
      }
      return 0;
    case WM_KEYDOWN:
      OnKey(*s, wParam, lParam);
      return 0;
    case WM_SYSKEYDOWN:
      // Alt+Down opens the list and either arrow accepts an open one. Other Alt keys go on to the
      // default handling, which Alt+F4 needs.
      if (wParam == VK_DOWN || wParam == VK_UP) {
        if (s->dropped) Close(hwnd, true);
        else if (wParam == VK_DOWN) Drop(hwnd);
        return 0;
      }
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_CHAR:
      TypedChar(*s, wParam);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      Focus(*s, message == WM_SETFOCUS);
      return 0;
  }
  return ControlDefault(hwnd, message, wParam, lParam);
}

void PaintCombo(ComboState& s, WPARAM wParam) {
  HWND hwnd = s.hwnd;
  PaintDc paint(hwnd, wParam, FontOf(s));
  HDC dc = paint.dc();
  RECT client = ClientRect(hwnd);
  HBRUSH brush = ControlColors(hwnd, dc, WM_CTLCOLOREDIT);
  // The whole client area is filled here, because ControlDefault answers WM_ERASEBKGND without
  // erasing.
  FillRect(dc, &client, brush);
  if (ComboKind(hwnd) == CBS_SIMPLE) return;
  bool enabled = IsWindowEnabled(hwnd) != 0;
  FrameRectColor(dc, client, kFrameColor);
  RECT button = ButtonRect(s);
  FillRectColor(dc, button, s.buttonDown || s.dropped ? kPressedColor : GetSysColor(COLOR_BTNFACE));
  FillRectColor(dc, RECT{button.left, button.top, button.left + 1, button.bottom}, kFrameColor);
  int cx = (button.left + button.right) / 2, cy = (button.top + button.bottom) / 2;
  POINT arrow[3] = {{cx - 4, cy - 2}, {cx + 4, cy - 2}, {cx, cy + 2}};
  HBRUSH arrowBrush = CreateSolidBrush(GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  HGDIOBJ oldBrush = SelectObject(dc, arrowBrush), oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  Polygon(dc, arrow, 3);
  // A brush must be out of the DC before it is deleted.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(arrowBrush);
  if (s.edit) return;

  RECT field{client.left + 2, client.top + 2, button.left - 1, client.top + FieldHeight(s) - 2};
  int index = ComboSelection(s);
  // While the list is open it shows the selection itself, so the field drops its highlight.
  bool highlight = s.focused && !s.dropped;
  if (StyleOf(hwnd) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
    // With no selection the item id is -1 cast to UINT and the item data stays 0; the owner is
    // still asked to draw the empty field.
    DRAWITEMSTRUCT dis{ODT_COMBOBOX, static_cast<UINT>(GetDlgCtrlID(hwnd)), static_cast<UINT>(index), ODA_DRAWENTIRE,
                       ODS_COMBOBOXEDIT | (highlight ? ODS_SELECTED | ODS_FOCUS : 0u) | (enabled ? 0u : ODS_DISABLED),
                       hwnd, dc, field, 0};
    if (index >= 0) dis.itemData = static_cast<ULONG_PTR>(SendMessage(s.list, LB_GETITEMDATA, static_cast<WPARAM>(index), 0));
    if (HWND owner = NotifyTarget(hwnd)) {
      // Whatever fonts, colours or clipping the owner sets are undone before painting ends.
      int saved = SaveDC(dc);
      SendMessage(owner, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
      RestoreDC(dc, saved);
    }
    return;
  }
  // Comes back through WM_GETTEXT to Text, which answers with the selected item.
  std::string text = WindowTextOf(hwnd);
  if (highlight) {
    FillRectColor(dc, field, GetSysColor(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  } else if (!enabled) {
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  }
  SetBkMode(dc, TRANSPARENT);
  RECT textRect = field;
  textRect.left += 2;
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &textRect, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  if (highlight) DrawFocusRect(dc, &field);
}

}  // namespace dvr::ctl
