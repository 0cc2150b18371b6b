// The LISTBOX class: a list of strings (or owner-drawn items) to pick from.
//
// Items hold a string (unless owner-drawn without LBS_HASSTRINGS) and a
// 32/64-bit item data. LBS_SORT keeps strings in case-insensitive order
// (LB_ADDSTRING inserts in place; LB_INSERTSTRING puts the item where it
// is told). Selection: one item (default), any set toggled by clicks and
// Space (LBS_MULTIPLESEL), or ranges with Shift and single items with
// Ctrl (LBS_EXTENDEDSEL). LBS_NOSEL shows items without selecting.
//
// Owner draw: LBS_OWNERDRAWFIXED asks the parent once for the item height
// (WM_MEASUREITEM, itemID 0); LBS_OWNERDRAWVARIABLE asks for each item as
// it is added. Items are drawn by the parent (WM_DRAWITEM, ODT_LISTBOX).
// Leaving items of owner-drawn lists are announced with WM_DELETEITEM. A
// sorted owner-drawn list without strings asks the owner where a new item
// goes (WM_COMPAREITEM, itemID1 -1 for the new item).
//
// Keys: Up/Down, Page Up/Down, Home/End move the caret item (and the
// selection, except in LBS_MULTIPLESEL where Space toggles); a typed
// character moves to the next item starting with it. Mouse: click
// selects, a drag across items follows the pointer in single and
// extended selection, the wheel scrolls. A list taller than its window
// shows a vertical scroll bar (when created with WS_VSCROLL) and scrolls
// to keep the caret item in view.
//
// Notifications (WM_COMMAND, only with LBS_NOTIFY): LBN_SELCHANGE when the
// user changed the selection (not for LB_SETCURSEL / LB_SETSEL),
// LBN_DBLCLK, LBN_SETFOCUS, LBN_KILLFOCUS. Colours: the parent's
// WM_CTLCOLORLISTBOX. Errors: messages with an index out of range answer
// LB_ERR.
#pragma once

#include "platform/ui/core/notify.h"
#include "platform/ui/window/window.h"

#define WC_LISTBOX "ListBox"

#define LBS_NOTIFY 0x0001L
#define LBS_SORT 0x0002L
#define LBS_NOREDRAW 0x0004L
#define LBS_MULTIPLESEL 0x0008L
#define LBS_OWNERDRAWFIXED 0x0010L
#define LBS_OWNERDRAWVARIABLE 0x0020L
#define LBS_HASSTRINGS 0x0040L
#define LBS_USETABSTOPS 0x0080L
#define LBS_NOINTEGRALHEIGHT 0x0100L
#define LBS_MULTICOLUMN 0x0200L
#define LBS_WANTKEYBOARDINPUT 0x0400L
#define LBS_EXTENDEDSEL 0x0800L
#define LBS_DISABLENOSCROLL 0x1000L
#define LBS_NODATA 0x2000L
#define LBS_NOSEL 0x4000L
#define LBS_STANDARD (LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER)

#define LB_ADDSTRING 0x0180
#define LB_INSERTSTRING 0x0181
#define LB_DELETESTRING 0x0182
#define LB_RESETCONTENT 0x0184
#define LB_SETSEL 0x0185
#define LB_SETCURSEL 0x0186
#define LB_GETSEL 0x0187
#define LB_GETCURSEL 0x0188
#define LB_GETTEXT 0x0189
#define LB_GETTEXTLEN 0x018A
#define LB_GETCOUNT 0x018B
#define LB_SELECTSTRING 0x018C
#define LB_GETTOPINDEX 0x018E
#define LB_FINDSTRING 0x018F
#define LB_GETSELCOUNT 0x0190
#define LB_GETSELITEMS 0x0191
#define LB_SETHORIZONTALEXTENT 0x0194
#define LB_GETHORIZONTALEXTENT 0x0193
#define LB_SETTOPINDEX 0x0197
#define LB_GETITEMRECT 0x0198
#define LB_GETITEMDATA 0x0199
#define LB_SETITEMDATA 0x019A
#define LB_SETCARETINDEX 0x019E
#define LB_GETCARETINDEX 0x019F
#define LB_SETITEMHEIGHT 0x01A0
#define LB_GETITEMHEIGHT 0x01A1
#define LB_FINDSTRINGEXACT 0x01A2
#define LB_ITEMFROMPOINT 0x01A9

#define LB_OKAY 0
#define LB_ERR (-1)
#define LB_ERRSPACE (-2)

#define LBN_ERRSPACE (-2)
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2
#define LBN_SELCANCEL 3
#define LBN_SETFOCUS 4
#define LBN_KILLFOCUS 5
