// The COMBOBOX class: a selection field with a list.
//
// CBS_SIMPLE shows an edit field above an always visible list;
// CBS_DROPDOWN an edit field (a child EDIT with control id 1001) and a
// button that drops the list; CBS_DROPDOWNLIST a field showing the
// selected item, where a click anywhere drops the list. The dropped list
// is a top-level pop-up window of class "ComboLBox" (a list box owned by
// the combo box) placed under the field, as wide as the field or the
// CB_SETDROPPEDWIDTH width, as tall as the window created for the combo
// box allows below the field (the window's height in CreateWindowEx is the
// height with the list dropped), at most the items there are.
//
// The item store, sorting (CBS_SORT), owner draw (CBS_OWNERDRAWFIXED /
// CBS_OWNERDRAWVARIABLE, CBS_HASSTRINGS; WM_MEASUREITEM and WM_DRAWITEM
// with ODT_COMBOBOX go to the combo box's parent; itemID -1 / CB_SETITEMHEIGHT
// index -1 is the selection field) behave as the list box's.
//
// Dropping: a click on the button (any click for CBS_DROPDOWNLIST), F4,
// Alt+Down or CB_SHOWDROPDOWN TRUE send CBN_DROPDOWN, then show the list
// and take the capture; the list follows the pointer. Closing: a click on
// an item (CBN_SELENDOK, the selection changes, CBN_SELCHANGE when it
// changed, CBN_CLOSEUP), Enter / F4 / Alt+Up (the same with the caret
// item), Escape, a click outside or losing the focus (CBN_SELENDCANCEL,
// CBN_CLOSEUP; the selection stays as it was). While closed, Up/Down,
// Page Up/Down and Home/End change the selection at once (CBN_SELCHANGE);
// in a CBS_DROPDOWNLIST a typed character selects the next item starting
// with it. The field shows the selected item's text; in the edit field
// kinds typing sends CBN_EDITUPDATE and CBN_EDITCHANGE, and the edit's
// text is what WM_GETTEXT answers.
//
// Notifications: WM_COMMAND to the parent with the combo box's id:
// CBN_SELCHANGE, CBN_SETFOCUS, CBN_KILLFOCUS,
// CBN_EDITCHANGE, CBN_EDITUPDATE, CBN_DROPDOWN, CBN_CLOSEUP, CBN_SELENDOK,
// CBN_SELENDCANCEL. Colours: WM_CTLCOLOREDIT for the field,
// WM_CTLCOLORLISTBOX for the list, both asked of the combo box's parent.
// Errors: CB_ERR for an index out of range.
#pragma once

#include "platform/ui/core/notify.h"
#include "platform/ui/window/window.h"

#define WC_COMBOBOX "ComboBox"

#define CBS_SIMPLE 0x0001L
#define CBS_DROPDOWN 0x0002L
#define CBS_DROPDOWNLIST 0x0003L
#define CBS_OWNERDRAWFIXED 0x0010L
#define CBS_OWNERDRAWVARIABLE 0x0020L
#define CBS_AUTOHSCROLL 0x0040L
#define CBS_OEMCONVERT 0x0080L
#define CBS_SORT 0x0100L
#define CBS_HASSTRINGS 0x0200L
#define CBS_NOINTEGRALHEIGHT 0x0400L
#define CBS_DISABLENOSCROLL 0x0800L
#define CBS_UPPERCASE 0x2000L
#define CBS_LOWERCASE 0x4000L

#define CB_GETEDITSEL 0x0140
#define CB_LIMITTEXT 0x0141
#define CB_SETEDITSEL 0x0142
#define CB_ADDSTRING 0x0143
#define CB_DELETESTRING 0x0144
#define CB_GETCOUNT 0x0146
#define CB_GETCURSEL 0x0147
#define CB_GETLBTEXT 0x0148
#define CB_GETLBTEXTLEN 0x0149
#define CB_INSERTSTRING 0x014A
#define CB_RESETCONTENT 0x014B
#define CB_FINDSTRING 0x014C
#define CB_SELECTSTRING 0x014D
#define CB_SETCURSEL 0x014E
#define CB_SHOWDROPDOWN 0x014F
#define CB_GETITEMDATA 0x0150
#define CB_SETITEMDATA 0x0151
#define CB_GETDROPPEDCONTROLRECT 0x0152
#define CB_SETITEMHEIGHT 0x0153
#define CB_GETITEMHEIGHT 0x0154
#define CB_GETDROPPEDSTATE 0x0157
#define CB_FINDSTRINGEXACT 0x0158
#define CB_GETTOPINDEX 0x015B
#define CB_SETTOPINDEX 0x015C
#define CB_GETHORIZONTALEXTENT 0x015D
#define CB_SETHORIZONTALEXTENT 0x015E
#define CB_GETDROPPEDWIDTH 0x015F
#define CB_SETDROPPEDWIDTH 0x0160

#define CB_OKAY 0
#define CB_ERR (-1)
#define CB_ERRSPACE (-2)

#define CBN_ERRSPACE (-1)
#define CBN_SELCHANGE 1
#define CBN_DBLCLK 2
#define CBN_SETFOCUS 3
#define CBN_KILLFOCUS 4
#define CBN_EDITCHANGE 5
#define CBN_EDITUPDATE 6
#define CBN_DROPDOWN 7
#define CBN_CLOSEUP 8
#define CBN_SELENDOK 9
#define CBN_SELENDCANCEL 10

// The control id of a drop-down combo box's edit field.
#define IDC_COMBO_EDIT 1001
