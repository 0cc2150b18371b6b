// The tree view's flat look: dotted lines, +/- boxes, images and labels.
#include <algorithm>

#include "platform/ui/controls/control_classes.h"
#include "platform/ui/listview/item_images.h"
#include "platform/ui/treeview/treeview_state.h"

namespace dvr::tv {
namespace {

// Draws the rows in view, working from the tree's state and changing none of it. Paint fills the
// background, lists the visible rows and passes those from the scroll position on to DrawItem,
// which lays down lines, button, image and label in that order. The order matters because the
// button's fill covers the lines crossing it. Lines and buttons share a column half an indent left
// of the item, which is how the rows join up.
constexpr COLORREF kLineColor = 0x00A0A0A0;
constexpr int kBoxHalf = 4;  // the +/- box is 9 x 9

// Settings worked out once per paint. rootsIndented tells whether top-level items get lines and a
// button at all.
struct Draw {
  State& s;
  HDC dc;
  bool focused;
  DWORD style;
  bool rootsIndented;
};

// Lines are dotted on even coordinates, so the dots of neighbouring rows
// and levels meet.
void DottedVertical(HDC dc, int x, int top, int bottom) {
  // An odd start moves to the next even pixel: 17 to 23 draws 18, 20 and 22. The end is excluded.
  for (int y = top + ((top & 1) ? 1 : 0); y < bottom; y += 2) SetPixel(dc, x, y, kLineColor);
}
void DottedHorizontal(HDC dc, int y, int left, int right) {
  for (int x = left + ((left & 1) ? 1 : 0); x < right; x += 2) SetPixel(dc, x, y, kLineColor);
}

bool HasLinesAt(const Draw& d, Id id) { return Depth(d.s, id) > 0 || d.rootsIndented; }
int Centre(Draw& d, Id id) { return ItemLeft(d.s, id) - d.s.indent / 2; }
bool HasNextSibling(const State& s, Id id) {
  const auto& siblings = s.nodes.at(s.nodes.at(id).parent).children;
  return !siblings.empty() && siblings.back() != id;
}

void DrawLines(Draw& d, Id id, const RECT& row) {
  if (!HasLinesAt(d, id)) return;
  int mid = (row.top + row.bottom) / 2, x = Centre(d, id);
  const Node& node = d.s.nodes[id];
  bool firstRoot = node.parent == 0 && d.s.nodes[0].children.front() == id;
  // The first top-level item has nothing above it, so its line starts at the middle. A last
  // sibling's line ends there, with +1 because the end is excluded.
  DottedVertical(d.dc, x, firstRoot ? mid : row.top, HasNextSibling(d.s, id) ? row.bottom : mid + 1);
  DottedHorizontal(d.dc, mid, x, ItemLeft(d.s, id) - 1);
  for (Id up = node.parent; up != 0; up = d.s.nodes[up].parent) {
    // An ancestor's column continues through this row only if a later sibling follows below. In
    // Sensor's row, COM1 has COM2 and Ports has Text, so both columns are drawn.
    if (HasLinesAt(d, up) && HasNextSibling(d.s, up)) DottedVertical(d.dc, Centre(d, up), row.top, row.bottom);
  }
}

void DrawButton(Draw& d, Id id, const RECT& row) {
  const Node& node = d.s.nodes[id];
  if (!(d.style & TVS_HASBUTTONS) || !HasChildren(d.s, node) || !HasLinesAt(d, id)) return;
  int mid = (row.top + row.bottom) / 2, x = Centre(d, id);
  // Right and bottom edges are excluded, so x = 50 covers pixels 46 to 54.
  RECT box{x - kBoxHalf, mid - kBoxHalf, x + kBoxHalf + 1, mid + kBoxHalf + 1};
  ctl::FillRectColor(d.dc, box, GetSysColor(COLOR_WINDOW));
  ctl::FrameRectColor(d.dc, box, ctl::kFrameColor);
  COLORREF sign = GetSysColor(COLOR_WINDOWTEXT);
  ctl::FillRectColor(d.dc, RECT{x - 2, mid, x + 3, mid + 1}, sign);
  // The upright turns the minus into a plus for a closed item.
  if (!Expanded(node)) ctl::FillRectColor(d.dc, RECT{x, mid - 2, x + 1, mid + 3}, sign);
}

void DrawItem(Draw& d, Id id, const RECT& row) {
  const Node& node = d.s.nodes[id];
  if (d.style & TVS_HASLINES) DrawLines(d, id, row);
  DrawButton(d, id, row);
  int left = ItemLeft(d.s, id), image = ImageSpace(d.s);
  bool selected = id == d.s.caret && (d.focused || (d.style & TVS_SHOWSELALWAYS));
  bool highlighted = selected || id == d.s.dropHilite;
  if (image) {
    int cx = 0, cy = 0;
    views::ImageSize(d.s.images[TVSIL_NORMAL], &cx, &cy);
    // The selected image follows the selection even when the highlight is hidden for lack of
    // focus.
    views::DrawImage(d.s.images[TVSIL_NORMAL], id == d.s.caret ? node.selectedImage : node.image, d.dc, left,
                     row.top + (row.bottom - row.top - cy) / 2);
  }
  RECT label{left + image, row.top, left + image + LabelWidth(d.s, node), row.bottom};
  if (d.style & TVS_FULLROWSELECT) label.right = std::max(label.right, row.right);
  COLORREF text = d.s.text == kDefaultColor ? GetSysColor(COLOR_WINDOWTEXT) : d.s.text;
  if (highlighted) {
    // A drop target keeps the highlight colours without the focus; a selection then turns to the
    // button face colour.
    bool active = d.focused || id == d.s.dropHilite;
    ctl::FillRectColor(d.dc, label, active ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_BTNFACE));
    text = active ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_WINDOWTEXT);
  }
  SetTextColor(d.dc, text);
  RECT box{label.left + 3, label.top, label.right - 3, label.bottom};
  DrawText(d.dc, node.text.c_str(), static_cast<int>(node.text.size()), &box, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  if (id == d.s.caret && d.focused) DrawFocusRect(d.dc, &label);
}

}  // namespace

void Paint(State& s, WPARAM wParam) {
  ctl::PaintDc paint(s.hwnd, wParam, ctl::FontOf(s));
  DWORD style = ctl::StyleOf(s.hwnd);
  Draw d{s, paint.dc(), GetFocus() == s.hwnd, style,
         (style & TVS_LINESATROOT) && (style & (TVS_HASLINES | TVS_HASBUTTONS))};
  RECT client = ctl::ClientRect(s.hwnd);
  ctl::FillRectColor(d.dc, client, s.bk == kDefaultColor ? GetSysColor(COLOR_WINDOW) : s.bk);
  SetBkMode(d.dc, TRANSPARENT);
  std::vector<Id> rows = VisibleRows(s);
  // One row beyond the whole ones covers a partly visible row at the bottom: top 10 with 12 per
  // page draws rows 10 to 22.
  int last = std::min(static_cast<int>(rows.size()), s.top + CountPerPage(s) + 1);
  for (int row = s.top; row < last; ++row) DrawItem(d, rows[row], RowRectOf(s, row));
}

}  // namespace dvr::tv
