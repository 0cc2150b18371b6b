// Types and numbers the class library needs before the layers that will own
// them exist.
//
// Drawing (CDC), menus (CMenu), scroll bars (CScrollBar) and document
// creation (CCreateContext) come with later layers: handler signatures name
// them through forward declarations here, so that message-map code reads the
// same now and later. Handle types are declared as the other layers declare
// them (`struct X__*` aliases), which C++ lets several headers repeat.
//
// The records of owner-drawn items, of control notifications and of the
// non-client size calculation are defined here because no lower layer has
// them yet; they keep the Windows field names and order.
#pragma once

#include "platform/ui/messages.h"

// Marks message handlers in class declarations; expands to nothing.
#define afx_msg

using HDC = struct HDC__*;
using HDROP = struct HDROP__*;

class CDC;
class CMenu;
class CScrollBar;
class CCreateContext;

// The header of every WM_NOTIFY record.
struct NMHDR {
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
};
using LPNMHDR = NMHDR*;

// WM_DRAWITEM's lParam.
struct DRAWITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemAction;
  UINT itemState;
  HWND hwndItem;
  HDC hDC;
  RECT rcItem;
  ULONG_PTR itemData;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

// WM_MEASUREITEM's lParam.
struct MEASUREITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemWidth;
  UINT itemHeight;
  ULONG_PTR itemData;
};
using LPMEASUREITEMSTRUCT = MEASUREITEMSTRUCT*;

// WM_NCCALCSIZE's lParam when wParam is TRUE.
struct NCCALCSIZE_PARAMS {
  RECT rgrc[3];
  WINDOWPOS* lppos;
};
using LPNCCALCSIZE_PARAMS = NCCALCSIZE_PARAMS*;

#ifndef ODT_MENU
#define ODT_MENU 1
#define ODT_LISTBOX 2
#define ODT_COMBOBOX 3
#define ODT_BUTTON 4
#define ODT_STATIC 5
#endif

// Messages the window layer does not list yet.
#ifndef WM_QUERYDRAGICON
#define WM_QUERYDRAGICON 0x0037
#endif
#ifndef WM_DROPFILES
#define WM_DROPFILES 0x0233
#endif

// One message stands for the seven WM_CTLCOLOR* messages in message maps;
// the handler gets the kind (CTLCOLOR_*) as its last argument.
#ifndef WM_CTLCOLOR
#define WM_CTLCOLOR 0x0019
#endif
#define CTLCOLOR_MSGBOX 0
#define CTLCOLOR_EDIT 1
#define CTLCOLOR_LISTBOX 2
#define CTLCOLOR_BTN 3
#define CTLCOLOR_DLG 4
#define CTLCOLOR_SCROLLBAR 5
#define CTLCOLOR_STATIC 6

// A message a parent reflects to its child control arrives at the child as
// WM_REFLECT_BASE + the message.
#define WM_REFLECT_BASE 0xBC00
// Sent to a window in a modal loop when its thread runs out of messages.
#define WM_KICKIDLE 0x036A

// Control notification codes (HIWORD of WM_COMMAND's wParam) that message
// maps name.
#ifndef BN_CLICKED
#define BN_CLICKED 0
#define BN_DOUBLECLICKED 5
#define BN_DBLCLK BN_DOUBLECLICKED
#endif
#ifndef EN_SETFOCUS
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
#endif
#ifndef CBN_SELCHANGE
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
#endif
#ifndef LBN_SELCHANGE
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2
#define LBN_SELCANCEL 3
#define LBN_SETFOCUS 4
#define LBN_KILLFOCUS 5
#endif
#ifndef STN_CLICKED
#define STN_CLICKED 0
#define STN_DBLCLK 1
#endif
#ifndef BM_SETCHECK
#define BM_SETCHECK 0x00F1
#endif
