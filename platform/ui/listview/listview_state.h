// The list view's state, shared by its files. Internal.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/controls/control_support.h"
#include "platform/ui/listview/held_state.h"
#include "platform/ui/listview/listview.h"
#include "platform/ui/listview/view_scroll_bars.h"

namespace dvr::lv {

struct Row {
  std::vector<std::string> texts;  // by sub-item
  LPARAM data = 0;
  UINT state = 0;
  int image = 0;
  int indent = 0;
};

struct Column {
  int subItem = 0;
  int image = 0;
  bool withImage = false;  // LVCF_IMAGE given: the title shows the image
};

struct State : views::HeldState {
  HWND header{};
  std::vector<Column> columns;  // titles, widths, format and order live in the header
  std::vector<Row> rows;
  int top = 0;      // first visible row
  int xOffset = 0;  // pixels scrolled to the right
  int anchor = -1;  // where Shift selection starts
  int mark = -1;    // the selection mark
  int rowHeight = 0;
  DWORD exStyle = 0;
  COLORREF bk = 0x00FFFFFF, text = 0x00000000, textBk = 0x00FFFFFF;
  HANDLE images[3] = {};
  bool measured = false;
  views::BarsAsked bars;  // the scroll bars made with, shown when needed
  int pressRow = -1;  // the row the left button went down on, until a drag begins
  POINT pressAt{};
  HWND labelEdit{};  // the in-place editor of a label, while one is edited
  int labelRow = -1;
  WNDPROC labelEditProc = nullptr;  // the editor's own procedure
};

State* Of(HWND hwnd);

// Geometry.
int RowHeight(State& s);
int HeaderHeight(const State& s);
int CountPerPage(State& s);  // whole rows that fit
int TotalWidth(const State& s);
int ColumnWidth(const State& s, int column);
// The column's left and right edges in client coordinates (scroll applied).
bool ColumnSpan(const State& s, int column, int* left, int* right);
RECT RowRect(State& s, int row);  // whole row, client coordinates
int HitRow(State& s, POINT pt, UINT* flags, int* subItem);

// Scrolling.
void SetTop(State& s, int top);
void SetXOffset(State& s, int x);
void EnsureVisible(State& s, int row);
void UpdateScrollBars(State& s);
void LayoutHeader(State& s);

// State changes through LVN_ITEMCHANGING / LVN_ITEMCHANGED; false when
// refused or the row is gone. `row` -1 applies to every row.
bool ChangeState(State& s, int row, UINT state, UINT mask);
// Focus to `row` alone, selection by the keys held (MK_SHIFT, MK_CONTROL).
void SelectAt(State& s, int row, WPARAM keys, bool toggle);

LRESULT SendListNotify(State& s, UINT code, int item, int subItem, POINT pt = {});
LRESULT OnItemMessage(State& s, UINT message, WPARAM wParam, LPARAM lParam, bool* handled);
// LVM_EDITLABEL: the editor over the row's label (null when refused);
// LVM_GETEDITCONTROL: the editor of the label being edited.
LRESULT EditLabel(State& s, int row);
// Ends an edit in progress: `take` keeps the text when the owner agrees.
void EndLabelEdit(State& s, bool take);
LRESULT OnColumnMessage(State& s, UINT message, WPARAM wParam, LPARAM lParam, bool* handled);
LRESULT OnInput(State& s, UINT message, WPARAM wParam, LPARAM lParam, bool* handled);
void Paint(State& s, WPARAM wParam);

}  // namespace dvr::lv
