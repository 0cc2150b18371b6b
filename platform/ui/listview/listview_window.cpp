// The list view's window procedure: creation, mouse, keys and scrolling.
#include <algorithm>
#include <cstdlib>

#include "platform/ui/listview/listview_state.h"
#include "platform/ui/listview/view_messages.h"

namespace dvr::lv {
namespace {


// Rebuilds the modifier mask that a mouse message would carry in wParam, so that key presses can
// go through the same SelectAt and Activate calls as clicks.
WPARAM HeldKeys() {
  return (ctl::KeyDown(VK_SHIFT) ? MK_SHIFT : 0) | (ctl::KeyDown(VK_CONTROL) ? MK_CONTROL : 0);
}

// Alt has no bit in a mouse message's wParam, so it is read from the keyboard while Shift and
// Control come from the mask passed in.
UINT KeyFlags(WPARAM keys) {
  return ((keys & MK_SHIFT) ? LVKF_SHIFT : 0) | ((keys & MK_CONTROL) ? LVKF_CONTROL : 0) |
         (ctl::KeyDown(VK_MENU) ? LVKF_ALT : 0);
}

void Activate(State& s, UINT code, int row, int sub, POINT pt, WPARAM keys) {
  NMITEMACTIVATE nm{};
  nm.iItem = row;
  nm.iSubItem = sub;
  nm.ptAction = pt;
  nm.uKeyFlags = KeyFlags(keys);
  // A click on empty space arrives with a negative row; lParam then keeps the zero from the
  // initializer instead of indexing outside rows.
  if (row >= 0 && row < static_cast<int>(s.rows.size())) nm.lParam = s.rows[row].data;
  ctl::Notify(s.hwnd, &nm.hdr, code);
}

void Click(State& s, UINT message, WPARAM keys, POINT pt) {
  HWND hwnd = s.hwnd;
  if (GetFocus() != hwnd) SetFocus(hwnd);
  // SetFocus runs other handlers before it returns, and these may destroy the window, so the state
  // is looked up again and the parameter s is not used from here on.
  State* st = Of(hwnd);
  if (!st) return;
  UINT flags = 0;
  int sub = -1;
  int row = HitRow(*st, pt, &flags, &sub);
  bool right = message == WM_RBUTTONDOWN;
  if (row >= 0) {
    // A right click on a selected row keeps the selection for a context menu.
    if (!right || !(st->rows[row].state & LVIS_SELECTED)) SelectAt(*st, row, keys, true);
  } else if (!(keys & (MK_SHIFT | MK_CONTROL))) {
    ChangeState(*st, -1, 0, LVIS_SELECTED);
  }
  // Selection changes can also reach code that destroys the window, so this check comes before st
  // is touched again.
  if (!IsWindow(hwnd)) return;
  // Only a single left press on a row arms a drag. A right press, a double click or a miss stores
  // -1, which MouseMove treats as nothing pressed.
  st->pressRow = message == WM_LBUTTONDOWN ? row : -1;
  st->pressAt = pt;
  UINT code = right ? NM_RCLICK : message == WM_LBUTTONDBLCLK ? NM_DBLCLK : NM_CLICK;
  Activate(*st, code, row, sub, pt, keys);
  // A double click on a row sends two notifications, NM_DBLCLK and then LVN_ITEMACTIVATE, the
  // second only if the window survived the first.
  if (IsWindow(hwnd) && message == WM_LBUTTONDBLCLK && row >= 0) Activate(*st, LVN_ITEMACTIVATE, row, sub, pt, keys);
}

// Moving the pressed pointer beyond the drag distance offers the row to
// the parent for dragging (LVN_BEGINDRAG), once per press.
void MouseMove(State& s, WPARAM keys, POINT pt) {
  // The button may have been released where this window got no WM_LBUTTONUP, so a move without
  // MK_LBUTTON also disarms the drag.
  if (s.pressRow < 0 || !(keys & MK_LBUTTON)) {
    s.pressRow = -1;
    return;
  }
  if (std::abs(pt.x - s.pressAt.x) <= GetSystemMetrics(SM_CXDRAG) && std::abs(pt.y - s.pressAt.y) <= GetSystemMetrics(SM_CYDRAG))
    return;
  int row = s.pressRow;
  // Disarmed before notifying, because the parent may run its own message loop for the drag and
  // further moves would otherwise report it again. The row is then checked against the current
  // count, since rows may have gone since the press.
  s.pressRow = -1;
  if (row < static_cast<int>(s.rows.size())) SendListNotify(s, LVN_BEGINDRAG, row, 0, s.pressAt);
}

// Returns true when the key is used up, which makes Dispatch skip DefWindowProc. A false result
// from KeyNotified counts as used up too.
bool Key(State& s, WPARAM vk) {
  HWND hwnd = s.hwnd;
  if (!views::KeyNotified<NMLVKEYDOWN>(hwnd, vk, LVN_KEYDOWN)) return true;
  int count = static_cast<int>(s.rows.size());
  if (count == 0) return false;
  int focus = static_cast<int>(SendMessage(hwnd, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
  // With no focused row, focus is -1 and at becomes 0. A page is one row less than fits, so one
  // row stays in view as context: with 10 rows fitting and focus on 12, Page Down aims at 21, and
  // the clamp below makes that 14 in a list of 15.
  int at = std::max(focus, 0), page = std::max(1, CountPerPage(s) - 1), target = at;
  switch (vk) {
    case VK_UP: target = at - 1; break;
    // Without a focused row, Down lands on row 0; at + 1 would skip it.
    case VK_DOWN: target = focus < 0 ? 0 : at + 1; break;
    case VK_PRIOR: target = at - page; break;
    case VK_NEXT: target = at + page; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = count - 1; break;
    // Space passes MK_CONTROL whatever keys are held, so it acts like a Control click on the
    // focused row.
    case VK_SPACE: SelectAt(s, at, MK_CONTROL, true); return true;
    case VK_RETURN: Activate(s, LVN_ITEMACTIVATE, at, 0, POINT{}, HeldKeys()); return true;
    case VK_LEFT: SetXOffset(s, s.xOffset - 20); return true;
    case VK_RIGHT: SetXOffset(s, s.xOffset + 20); return true;
    default: return false;
  }
  SelectAt(s, std::clamp(target, 0, count - 1), HeldKeys(), false);
  return true;
}

LRESULT OnNotifyFromHeader(State& s, NMHDR* nm) {
  if (!nm || nm->hwndFrom != s.header) return 0;
  HWND parent = ctl::NotifyTarget(s.hwnd);
  // The parent sees the header's notification first, unchanged, and its answer is returned unless
  // a case below replaces it.
  LRESULT answer = parent ? SendMessage(parent, WM_NOTIFY, nm->idFrom, reinterpret_cast<LPARAM>(nm)) : 0;
  if (nm->code == HDN_ITEMCLICK) {
    if (!IsWindow(s.hwnd) || (ctl::StyleOf(s.hwnd) & LVS_NOSORTHEADER)) return 0;
    return SendListNotify(s, LVN_COLUMNCLICK, -1, reinterpret_cast<NMHEADER*>(nm)->iItem);
  }
  // The header is always created with HDS_DRAGDROP, so column dragging is switched here: TRUE
  // stops the header's own drag while LVS_EX_HEADERDRAGDROP is off, and the style can change at
  // any time without a new header.
  if (nm->code == HDN_BEGINDRAG && !(s.exStyle & LVS_EX_HEADERDRAGDROP)) return TRUE;
  if (nm->code == HDN_ITEMCHANGED || nm->code == HDN_ENDDRAG) {
    LayoutHeader(s);
    UpdateScrollBars(s);
    ctl::Redraw(s.hwnd);
  }
  return answer;
}

// Relies on the state attached during WM_NCCREATE. Returning -1 makes the creation of the whole
// window fail when the header cannot be made.
LRESULT Create(HWND hwnd) {
  State* s = Of(hwnd);
  DWORD headerStyle = WS_CHILD | HDS_HORZ | ((ctl::StyleOf(hwnd) & LVS_NOSORTHEADER) ? 0 : HDS_BUTTONS) |
                      HDS_DRAGDROP | HDS_FULLDRAG;
  s->header = CreateWindowEx(0, WC_HEADER, "", headerStyle, 0, 0, 0, 0, hwnd, HMENU(), HINSTANCE(), nullptr);
  if (!s->header) return -1;
  LayoutHeader(*s);
  UpdateScrollBars(*s);
  return 0;
}

// Sets handled up front and clears it only in the default case, so a new case needs no extra step
// to claim its message.
LRESULT Other(State& s, UINT message, WPARAM wParam, LPARAM lParam, bool* handled) {
  *handled = true;
  if (message == LVM_EDITLABEL) return EditLabel(s, static_cast<int>(wParam));
  if (message == LVM_GETEDITCONTROL) return static_cast<LRESULT>(static_cast<std::uint32_t>(s.labelEdit));
  switch (message) {
    case LVM_GETBKCOLOR: return s.bk;
    case LVM_SETBKCOLOR: s.bk = static_cast<COLORREF>(lParam); ctl::Redraw(s.hwnd); return TRUE;
    case LVM_GETTEXTCOLOR: return s.text;
    case LVM_SETTEXTCOLOR: s.text = static_cast<COLORREF>(lParam); ctl::Redraw(s.hwnd); return TRUE;
    case LVM_GETTEXTBKCOLOR: return s.textBk;
    case LVM_SETTEXTBKCOLOR: s.textBk = static_cast<COLORREF>(lParam); ctl::Redraw(s.hwnd); return TRUE;
    case LVM_GETTOPINDEX: return s.top;
    case LVM_GETCOUNTPERPAGE: return CountPerPage(s);
    case LVM_ENSUREVISIBLE:
      if (static_cast<int>(wParam) < 0 || static_cast<int>(wParam) >= static_cast<int>(s.rows.size())) return FALSE;
      EnsureVisible(s, static_cast<int>(wParam));
      return TRUE;
    case LVM_SCROLL:
      SetXOffset(s, s.xOffset + static_cast<int>(wParam));
      // lParam is in pixels but top counts rows, so the division drops any partial row: with rows
      // 20 pixels high, 50 scrolls by 2 and -19 by 0.
      SetTop(s, s.top + static_cast<int>(lParam) / RowHeight(s));
      return TRUE;
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return s.exStyle;
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      // A zero mask means that all bits are replaced. Otherwise only masked bits change: old 0x21
      // with mask 0x20 and value 0 gives 0x01.
      DWORD old = s.exStyle, mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFFu;
      s.exStyle = (old & ~mask) | (static_cast<DWORD>(lParam) & mask);
      ctl::Redraw(s.hwnd);
      return old;
    }
    case LVM_GETIMAGELIST: return wParam < 3 ? reinterpret_cast<LRESULT>(s.images[wParam]) : 0;
    case LVM_SETIMAGELIST: {
      if (wParam >= 3) return 0;
      HANDLE old = s.images[wParam];
      s.images[wParam] = reinterpret_cast<HANDLE>(lParam);
      if (wParam == LVSIL_SMALL) SendMessage(s.header, HDM_SETIMAGELIST, 0, lParam);  // column images come from it
      // Images can affect how tall a row must be, so the stored height is dropped before the
      // scroll bars are worked out again. The previous list goes back to the caller and is not
      // destroyed here.
      s.rowHeight = 0;
      UpdateScrollBars(s);
      ctl::Redraw(s.hwnd);
      return reinterpret_cast<LRESULT>(old);
    }
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
      auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
      if (!info) return -1;
      info->iItem = HitRow(s, info->pt, &info->flags, &info->iSubItem);
      // LVM_HITTEST reports only the row, so the column that HitRow found is overwritten with 0.
      if (message == LVM_HITTEST) info->iSubItem = 0;
      return info->iItem;
    }
    default: *handled = false; return 0;
  }
}

LRESULT Dispatch(State& s, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: return Create(hwnd);
    case WM_SETFONT:
      s.font = reinterpret_cast<HFONT>(wParam);
      s.rowHeight = 0;
      SendMessage(s.header, WM_SETFONT, wParam, lParam);
      LayoutHeader(s);
      UpdateScrollBars(s);
      ctl::Redraw(hwnd);
      return 0;
    // Top and offset are set again to their own values so that they are checked against the new
    // size; a position valid in a small window can lie too far down in a taller one.
    case WM_SIZE: LayoutHeader(s); SetTop(s, s.top); SetXOffset(s, s.xOffset); UpdateScrollBars(s); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: Click(s, message, wParam, ctl::PointOf(lParam)); return 0;
    case WM_KEYDOWN: return Key(s, wParam) ? 0 : DefWindowProc(hwnd, message, wParam, lParam);
    case WM_MOUSEMOVE: MouseMove(s, wParam, ctl::PointOf(lParam)); return 0;
    case WM_LBUTTONUP: s.pressRow = -1; return 0;
    case WM_NOTIFY: return OnNotifyFromHeader(s, reinterpret_cast<NMHDR*>(lParam));
    default: return views::AnswerCommon(s, hwnd, message, wParam, lParam);
  }
}

LRESULT CALLBACK ListViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The state is attached at WM_NCCREATE so that it exists by WM_CREATE. Messages that come while
  // there is none go to DefWindowProc below.
  if (message == WM_NCCREATE) {
    auto state = std::make_unique<State>();
    state->bars = views::BarsAskedBy(reinterpret_cast<CREATESTRUCT*>(lParam)->style);
    ctl::AttachState(hwnd, std::move(state));
  }
  State* s = Of(hwnd);
  if (!s) return DefWindowProc(hwnd, message, wParam, lParam);
  return views::Hold(s, [&] {
    bool handled = false;
    // List view messages are offered to the item, column and remaining handlers in turn until one
    // claims them. One that nobody claims returns the last result, 0 from Other, and does not
    // reach Dispatch.
    if (message >= LVM_FIRST && message < LVM_FIRST + 0x100) {
      LRESULT result = OnItemMessage(*s, message, wParam, lParam, &handled);
      if (!handled) result = OnColumnMessage(*s, message, wParam, lParam, &handled);
      if (!handled) result = Other(*s, message, wParam, lParam, &handled);
      return result;
    }
    return Dispatch(*s, hwnd, message, wParam, lParam);
  });
}

}  // namespace

// Gives null for a window without attached state, which callers must check wherever the window may
// be gone.
State* Of(HWND hwnd) { return ctl::StateOf<State>(hwnd); }

}  // namespace dvr::lv

namespace dvr {
void RegisterListViewClass() { ctl::RegisterControlClass(WC_LISTVIEW, lv::ListViewProc); }
}  // namespace dvr
