// The state of one combo box. Internal to the controls.
#pragma once

#include "platform/ui/controls/listbox_state.h"

namespace dvr::ctl {

struct ComboState : ControlState {
  HWND list;  // a ComboLBox: a pop-up, or for CBS_SIMPLE a child
  HWND edit;  // the field of CBS_SIMPLE and CBS_DROPDOWN (id 1001)
  bool dropped = false;
  int selectionAtDrop = -1;
  int droppedWidth = 0;
  int fieldItemHeight = 0;  // CB_SETITEMHEIGHT -1; 0: from the font
  int listHeight = 100;     // room for the dropped list below the field
  bool focused = false;
  bool buttonDown = false;
  bool settingEdit = false;  // the combo box writes its field: no CBN_EDIT*
};

ComboState* ComboOf(HWND combo);
UINT ComboKind(HWND combo);
int FieldHeight(ComboState& s);
// Where the list stands while dropped (screen coordinates): under the field,
// at least as wide, as tall as its items need within the room the combo box
// was given below its field; a simple combo box's list where it is.
RECT DroppedListRect(ComboState& s);
RECT ButtonRect(ComboState& s);
void PaintCombo(ComboState& s, WPARAM wParam);
LRESULT ComboMessages(ComboState& s, UINT message, WPARAM wParam, LPARAM lParam);
// Shows the selected item in the field.
void UpdateField(ComboState& s);
int ComboSelection(const ComboState& s);

}  // namespace dvr::ctl
