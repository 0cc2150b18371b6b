// The tree view's state, shared by its files. Internal.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/controls/control_support.h"
#include "platform/ui/listview/held_state.h"
#include "platform/ui/listview/view_scroll_bars.h"
#include "platform/ui/treeview/treeview.h"

namespace dvr::tv {

using Id = std::uintptr_t;  // an item's handle value; 0 is the invisible root

struct Node {
  Id parent = 0;
  std::vector<Id> children;
  std::string text;
  LPARAM data = 0;
  int image = 0, selectedImage = 0;
  UINT state = 0;    // TVIS_ bits kept per item (selection lives in State::caret)
  int cChildren = 0; // the caller's promise of children before any exists
};

// TVM_SETBKCOLOR / TVM_SETTEXTCOLOR with -1 go back to the system colours.
inline constexpr COLORREF kDefaultColor = 0xFFFFFFFFu;

struct State : views::HeldState {
  std::unordered_map<Id, Node> nodes;  // holds the root (0) too
  Id next = 0x100;                     // handles are never reused
  Id caret = 0;                        // the selected item, 0 for none
  Id dropHilite = 0;
  int top = 0;                         // first visible row
  int xOffset = 0;                     // pixels scrolled to the right
  int indent = 19;
  int itemHeight = 0;                  // 0: from the font and the images
  COLORREF bk = kDefaultColor, text = kDefaultColor;
  HANDLE images[3] = {};
  views::BarsAsked bars;  // the scroll bars made with, shown when needed
};

State* Of(HWND hwnd);

inline Id IdOf(HTREEITEM item) { return reinterpret_cast<Id>(item); }
inline HTREEITEM HandleOf(Id id) { return reinterpret_cast<HTREEITEM>(id); }
// The node of a real item (never the root); null for a stale handle.
Node* Find(State& s, Id id);

// The rows a person sees: items whose ancestors are all expanded, in order.
std::vector<Id> VisibleRows(const State& s);
int RowOf(const State& s, Id id);  // -1 when not visible
int Depth(const State& s, Id id);  // 0 for a root item
bool HasChildren(const State& s, const Node& node);
bool Expanded(const Node& node);
bool IsAncestor(const State& s, Id ancestor, Id id);

// Geometry.
int RowHeight(State& s);
int CountPerPage(State& s);  // whole rows that fit
// Where the item's label begins (its image before it when there is a list).
int ItemLeft(State& s, Id id);
int LabelWidth(State& s, const Node& node);
int ImageSpace(const State& s);  // the image's width and its gap, 0 without a list
RECT RowRectOf(State& s, int row);
Id HitTest(State& s, POINT pt, UINT* flags);

// Scrolling.
void SetTop(State& s, int top);
void SetXOffset(State& s, int x);
void EnsureVisible(State& s, Id id);
void UpdateScrollBars(State& s);

// Changes through the notices; false when vetoed or the item is gone.
bool Select(State& s, Id id, UINT action);
bool Expand(State& s, Id id, UINT code, UINT action = TVC_UNKNOWN);

LRESULT OnItemMessage(State& s, UINT message, WPARAM wParam, LPARAM lParam, bool* handled);
void Paint(State& s, WPARAM wParam);

}  // namespace dvr::tv
