// The state of one list box (a LISTBOX, or the list of a combo box) and
// the operations the combo box drives directly. Internal to the controls.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/controls/control_classes.h"

namespace dvr::ctl {

struct ListItem {
  std::string text;
  ULONG_PTR data = 0;
  bool selected = false;
  int height = 0;  // LBS_OWNERDRAWVARIABLE only
};

struct ListState : ControlState {
  std::vector<ListItem> items;
  int selection = -1;  // single selection: the selected item
  int caret = -1;      // the item with the focus rectangle
  int anchor = -1;     // extended selection: where a Shift range starts
  int top = 0;
  int itemHeight = 0;  // 0 until the font or the owner says
  int horizontalExtent = 0;
  bool focused = false;
  bool tracking = false;
  bool wantsBar = false;  // made with WS_VSCROLL: the bar shows when needed
  HWND combo;  // the combo box whose list this is, or null
};

ListState* ListOf(HWND list);

// Style questions; a combo box's list answers from the combo box's style.
bool IsMultiple(const ListState& s);  // LBS_MULTIPLESEL or LBS_EXTENDEDSEL
bool HasStrings(const ListState& s);

int ItemHeight(ListState& s, int index);
int VisibleCount(ListState& s);
RECT ItemRect(ListState& s, int index);
// The item under a client point, -1 for none; *outside tells whether the
// point is below the last item or outside the client area.
int ItemFromPoint(ListState& s, POINT point, bool* outside);
void EnsureVisible(ListState& s, int index);
void UpdateScrollBar(ListState& s);

// Selection as the user changes it; answers whether it changed.
bool SelectOnly(ListState& s, int index);
// The list box messages (LB_*): the store, the selection, the geometry.
LRESULT ListMessages(ListState& s, UINT message, WPARAM wParam, LPARAM lParam);
void PaintList(ListState& s, WPARAM wParam);

// The combo box's side of its list: the user picked an item (Enter, a
// click) or dismissed the list (Escape, a click elsewhere).
void ComboListPicked(HWND combo, int index);
void ComboListDismissed(HWND combo);

}  // namespace dvr::ctl
