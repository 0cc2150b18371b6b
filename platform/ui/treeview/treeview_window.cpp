// The tree view's window procedure: geometry, scrolling, mouse and keys.
#include <algorithm>

#include "platform/ui/listview/item_images.h"
#include "platform/ui/listview/view_messages.h"
#include "platform/ui/treeview/treeview_state.h"

namespace dvr::tv {
namespace {

// HitTest accepts a click up to 5 pixels either side of the button's centre, so the target is 11
// pixels wide.
constexpr int kButtonHalf = 5;  // the +/- box reaches this far from its centre
constexpr int kLeftMargin = 3;

// TVS_LINESATROOT alone changes nothing: top-level items move in one level only when lines or
// buttons are also on, since otherwise nothing would fill the space.
bool RootsIndented(const State& s) {
  DWORD style = ctl::StyleOf(s.hwnd);
  return (style & TVS_LINESATROOT) && (style & (TVS_HASLINES | TVS_HASBUTTONS));
}

// ItemLeft already subtracts the horizontal scroll, so xOffset is added back here. The result is
// the widest row's right edge in unscrolled coordinates, which keeps the scroll limit steady while
// the view scrolls. Only the rows from VisibleRows count, so collapsing a branch can shrink it,
// and an empty tree gives 0.
int TotalWidth(State& s) {
  int width = 0;
  for (Id id : VisibleRows(s)) width = std::max(width, ItemLeft(s, id) + s.xOffset + ImageSpace(s) + LabelWidth(s, s.nodes[id]));
  return width;
}

LRESULT NotifyPlain(State& s, UINT code) {
  NMHDR nm{};
  return ctl::Notify(s.hwnd, &nm, code);
}

void Click(State& s, UINT message, POINT pt) {
  HWND hwnd = s.hwnd;
  if (GetFocus() != hwnd) SetFocus(hwnd);
  // SetFocus runs focus handlers that may destroy this window, so the state is looked up again and
  // `s` is not used past this point.
  State* st = Of(hwnd);
  if (!st) return;
  UINT flags = 0;
  Id id = HitTest(*st, pt, &flags);
  bool fullRow = (ctl::StyleOf(hwnd) & TVS_FULLROWSELECT) != 0;
  // With TVS_FULLROWSELECT the indent and the space right of the label count as the item too. The
  // button has its own flag and never counts as the item here.
  bool onItem = (flags & TVHT_ONITEM) || (fullRow && (flags & (TVHT_ONITEMINDENT | TVHT_ONITEMRIGHT)));
  if (message == WM_RBUTTONDOWN) {
    NotifyPlain(*st, NM_RCLICK);
    return;
  }
  // A press on the button only toggles the branch: it neither selects the item nor sends NM_CLICK.
  // Because this test precedes the double-click one, a fast second press toggles again.
  if (flags & TVHT_ONITEMBUTTON) {
    Expand(*st, id, TVE_TOGGLE, TVC_BYMOUSE);
    return;
  }
  if (message == WM_LBUTTONDBLCLK) {
    // A nonzero answer to NM_DBLCLK suppresses the default toggle. The parent may also have
    // destroyed the window while answering, hence the IsWindow check before the state is used.
    if (!NotifyPlain(*st, NM_DBLCLK) && IsWindow(hwnd) && onItem) Expand(*st, id, TVE_TOGGLE, TVC_BYMOUSE);
    return;
  }
  if (onItem) Select(*st, id, TVC_BYMOUSE);
  if (IsWindow(hwnd)) NotifyPlain(*st, NM_CLICK);
}

// Expands depth first from `id`. A node whose Expand fails ends the descent there. Expand can run
// the parent's handlers, so the window and the node are both looked up again before the children
// are read.
void ExpandBranch(State& s, Id id) {
  HWND hwnd = s.hwnd;
  if (!Expand(s, id, TVE_EXPAND, TVC_BYKEYBOARD) || !IsWindow(hwnd) || !Find(s, id)) return;
  // A copy, because expanding one child may add or delete nodes and invalidate the live list. Each
  // copied id is checked with Find before use.
  std::vector<Id> children = s.nodes[id].children;
  for (Id child : children)
    if (Find(s, child)) ExpandBranch(s, child);
}

// Returns true when the key is used up; Dispatch passes the rest to DefWindowProc. The parent
// hears of the key first, and rows, caret and node are read only afterwards, so they reflect what
// its handler changed.
bool Key(State& s, WPARAM vk) {
  if (!views::KeyNotified<NMTVKEYDOWN>(s.hwnd, vk, TVN_KEYDOWN)) return true;
  std::vector<Id> rows = VisibleRows(s);
  if (rows.empty()) return false;
  int at = RowOf(s, s.caret);
  // A page step is one row less than the whole rows in view, but at least 1 so that the caret
  // still moves in a tiny window. With 10 rows in view, Page Down moves the caret by 9.
  int last = static_cast<int>(rows.size()) - 1, page = std::max(1, CountPerPage(s) - 1);
  int target = -1;
  Node* node = Find(s, s.caret);
  switch (vk) {
    case VK_UP: target = at < 0 ? 0 : at - 1; break;
    case VK_DOWN: target = at < 0 ? 0 : at + 1; break;
    case VK_PRIOR: target = at - page; break;
    case VK_NEXT: target = at < 0 ? page : at + page; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = last; break;
    // The first press closes an open branch and the next goes to the parent. Parent 0 is the
    // invisible root, so a top-level item stays selected.
    case VK_LEFT:
      if (!node) return true;
      if (Expanded(*node) && HasChildren(s, *node)) Expand(s, s.caret, TVE_COLLAPSE, TVC_BYKEYBOARD);
      else if (node->parent) Select(s, node->parent, TVC_BYKEYBOARD);
      return true;
    case VK_RIGHT:
      if (!node || !HasChildren(s, *node)) return true;
      if (!Expanded(*node)) Expand(s, s.caret, TVE_EXPAND, TVC_BYKEYBOARD);
      else if (!node->children.empty()) Select(s, node->children.front(), TVC_BYKEYBOARD);
      return true;
    case VK_ADD: if (node) Expand(s, s.caret, TVE_EXPAND, TVC_BYKEYBOARD); return true;
    case VK_SUBTRACT: if (node) Expand(s, s.caret, TVE_COLLAPSE, TVC_BYKEYBOARD); return true;
    case VK_MULTIPLY: if (node) ExpandBranch(s, s.caret); return true;
    default: return false;
  }
  // Targets may lie outside the list until here. With 20 rows, the caret on row 15 and a page of
  // 9, Page Down asks for 24 and gets 19; Up on row 0 asks for -1 and stays at 0.
  Select(s, rows[std::clamp(target, 0, last)], TVC_BYKEYBOARD);
  return true;
}

// '+', '-' and '*' typed on the main keyboard.
void Char(State& s, WPARAM ch) {
  if (!Find(s, s.caret)) return;
  if (ch == '+') Expand(s, s.caret, TVE_EXPAND, TVC_BYKEYBOARD);
  else if (ch == '-') Expand(s, s.caret, TVE_COLLAPSE, TVC_BYKEYBOARD);
  else if (ch == '*') ExpandBranch(s, s.caret);
}

LRESULT Dispatch(State& s, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: s.nodes[0]; UpdateScrollBars(s); return 0;
    case WM_SETFONT:
      s.font = reinterpret_cast<HFONT>(wParam);
      // The font can change the row height and with it the number of rows per page, so the current
      // top is checked against the new limit. The bars are updated separately because SetTop
      // returns early when the top does not move.
      SetTop(s, s.top);
      UpdateScrollBars(s);
      if (LOWORD(lParam)) ctl::Redraw(hwnd);
      return 0;
    case WM_SIZE: SetTop(s, s.top); SetXOffset(s, s.xOffset); UpdateScrollBars(s); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: Click(s, message, ctl::PointOf(lParam)); return 0;
    case WM_KEYDOWN: return Key(s, wParam) ? 0 : DefWindowProc(hwnd, message, wParam, lParam);
    case WM_CHAR: Char(s, wParam); return 0;
    default: return views::AnswerCommon(s, hwnd, message, wParam, lParam);
  }
}

LRESULT CALLBACK TreeViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The state must exist before later creation messages reach Dispatch. A message that arrives
  // while there is no state goes straight to DefWindowProc.
  if (message == WM_NCCREATE) {
    auto state = std::make_unique<State>();
    state->nodes[0];  // the invisible root
    state->bars = views::BarsAskedBy(reinterpret_cast<CREATESTRUCT*>(lParam)->style);
    ctl::AttachState(hwnd, std::move(state));
  }
  State* s = Of(hwnd);
  if (!s) return DefWindowProc(hwnd, message, wParam, lParam);
  return views::Hold(s, [&] {
    // Tree view messages occupy the 256 values from TV_FIRST; those OnItemMessage does not mark as
    // handled fall through to the default procedure.
    if (message >= TV_FIRST && message < TV_FIRST + 0x100) {
      bool handled = false;
      LRESULT result = OnItemMessage(*s, message, wParam, lParam, &handled);
      return handled ? result : DefWindowProc(hwnd, message, wParam, lParam);
    }
    return Dispatch(*s, hwnd, message, wParam, lParam);
  });
}

}  // namespace

State* Of(HWND hwnd) { return ctl::StateOf<State>(hwnd); }

// An explicit itemHeight wins. Otherwise the row fits the taller of text plus 4 and image plus 2:
// a 16-pixel font with 16-pixel images gives max(20, 18) = 20.
int RowHeight(State& s) {
  if (s.itemHeight > 0) return s.itemHeight;
  int cx = 0, cy = 0;
  views::ImageSize(s.images[TVSIL_NORMAL], &cx, &cy);
  return std::max(ctl::FontHeight(ctl::FontOf(s)) + 4, cy + 2);
}

// Counts whole rows only: a client 105 pixels high with 20-pixel rows gives 5. It can be 0 in a
// very low window.
int CountPerPage(State& s) { return std::max(0, static_cast<int>(ctl::ClientRect(s.hwnd).bottom) / RowHeight(s)); }

// The left edge in client coordinates, scroll included. Depth 1 with indented roots is level 2;
// with an indent of 19 and an xOffset of 10 that gives 3 + 38 - 10 = 31.
int ItemLeft(State& s, Id id) {
  int level = Depth(s, id) + (RootsIndented(s) ? 1 : 0);
  return kLeftMargin + level * s.indent - s.xOffset;
}

int ImageSpace(const State& s) {
  int cx = 0, cy = 0;
  return views::ImageSize(s.images[TVSIL_NORMAL], &cx, &cy) ? cx + 3 : 0;
}

int LabelWidth(State& s, const Node& node) {
  ctl::MeasureDc measure(ctl::FontOf(s));
  return measure.Width(node.text) + 6;
}

// Rows above the top get negative coordinates: with 20-pixel rows and top 3, row 5 spans 40 to 60
// and row 2 spans -20 to 0.
RECT RowRectOf(State& s, int row) {
  int h = RowHeight(s);
  int y = (row - s.top) * h;
  return RECT{0, y, ctl::ClientRect(s.hwnd).right, y + h};
}

Id HitTest(State& s, POINT pt, UINT* flags) {
  RECT client = ctl::ClientRect(s.hwnd);
  UINT outside = (pt.y < 0 ? TVHT_ABOVE : 0) | (pt.y >= client.bottom ? TVHT_BELOW : 0) |
                 (pt.x < 0 ? TVHT_TOLEFT : 0) | (pt.x >= client.right ? TVHT_TORIGHT : 0);
  if (outside) return *flags = outside, 0;
  std::vector<Id> rows = VisibleRows(s);
  int row = s.top + pt.y / RowHeight(s);
  if (row >= static_cast<int>(rows.size())) return *flags = TVHT_NOWHERE, 0;
  Id id = rows[row];
  const Node& node = s.nodes[id];
  int left = ItemLeft(s, id), image = ImageSpace(s);
  // A top-level item has a button only if the roots are indented; otherwise there is no room to
  // its left.
  bool buttons = (ctl::StyleOf(s.hwnd) & TVS_HASBUTTONS) && HasChildren(s, node) && (Depth(s, id) > 0 || RootsIndented(s));
  // The button sits half an indent left of the item. With left 41 and an indent of 19 the centre
  // is 32, so x from 27 to 37 hits it.
  int centre = left - s.indent / 2;
  if (pt.x < left) *flags = buttons && std::abs(pt.x - centre) <= kButtonHalf ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT;
  else if (pt.x < left + image) *flags = TVHT_ONITEMICON;
  else if (pt.x < left + image + LabelWidth(s, node)) *flags = TVHT_ONITEMLABEL;
  else *flags = TVHT_ONITEMRIGHT;
  return id;
}

void SetTop(State& s, int top) {
  // The limit leaves the last page full: 50 rows with 10 per page give a highest top of 40. When
  // nothing moves, the bars and the picture are left alone.
  if (!views::MoveWithin(s.top, top, static_cast<int>(VisibleRows(s).size()) - CountPerPage(s))) return;
  UpdateScrollBars(s);
  ctl::Redraw(s.hwnd);
}

void SetXOffset(State& s, int x) {
  if (!views::MoveWithin(s.xOffset, x, TotalWidth(s) - static_cast<int>(ctl::ClientRect(s.hwnd).right))) return;
  UpdateScrollBars(s);
  ctl::Redraw(s.hwnd);
}

void EnsureVisible(State& s, Id id) {
  int row = RowOf(s, id);
  if (row < 0) return;
  if (auto top = views::TopShowing(s.top, row, CountPerPage(s))) SetTop(s, *top);
}

// Showing or hiding a bar changes the client area and can send messages that end the window, hence
// the second check. The page size is read after that step so that the ranges match the final
// client area.
void UpdateScrollBars(State& s) {
  if (ctl::StyleOf(s.hwnd) & TVS_NOSCROLL) return;
  int rows = static_cast<int>(VisibleRows(s).size());
  const int rowHeight = RowHeight(s);
  // Only whole rows count as fitting: 10 rows of 20 pixels fit a height of 200 but not 199.
  views::ShowNeededBars(s.hwnd, s.bars, TotalWidth(s), [&](int height) { return rows <= height / rowHeight; });
  if (!IsWindow(s.hwnd)) return;
  views::SetBarRanges(s.hwnd, rows, CountPerPage(s), s.top, TotalWidth(s), s.xOffset);
}

}  // namespace dvr::tv

namespace dvr {
void RegisterTreeViewClass() { ctl::RegisterControlClass(WC_TREEVIEW, tv::TreeViewProc); }
}  // namespace dvr
