// The BUTTON class: push buttons, check boxes, radio buttons, group boxes
// and owner-drawn buttons.
//
// Kinds (the low four bits of the style): BS_PUSHBUTTON, BS_DEFPUSHBUTTON
// (drawn with a heavier frame; DM_GETDEFID finds it), BS_CHECKBOX and
// BS_AUTOCHECKBOX, BS_3STATE and BS_AUTO3STATE (unchecked, checked,
// indeterminate), BS_RADIOBUTTON and BS_AUTORADIOBUTTON, BS_GROUPBOX (a
// frame with a title that takes no input) and BS_OWNERDRAW (the parent
// draws it on WM_DRAWITEM with ODT_BUTTON).
//
// Mouse: a press takes the capture and shows the button pushed while the
// pointer stays over it; a release over it clicks. Keys: Space pushes and
// clicks on release; Enter is the dialog's. A click on an automatic kind
// changes its check first (check box toggles, three-state cycles, an auto
// radio button checks itself and unchecks the other auto radio buttons of
// its group: the siblings from the nearest WS_GROUP before it up to the
// next WS_GROUP), then sends BN_CLICKED (WM_COMMAND, wParam: id and code,
// lParam: the button) to the parent. A double click sends
// BN_DOUBLECLICKED for radio buttons, owner-drawn buttons and any button
// with BS_NOTIFY; other buttons take it as a second click. BS_NOTIFY also
// sends BN_SETFOCUS / BN_KILLFOCUS.
//
// Painting: flat, in the parent's WM_CTLCOLORBTN (push buttons) or
// WM_CTLCOLORSTATIC (check boxes, radio buttons, group boxes) colours;
// disabled buttons draw grey text; the focused button draws a dotted
// focus rectangle. WM_GETDLGCODE answers DLGC_BUTTON plus
// DLGC_DEFPUSHBUTTON / DLGC_UNDEFPUSHBUTTON / DLGC_RADIOBUTTON by kind;
// BM_SETSTYLE switches a push button between default and not.
#pragma once

#include "platform/ui/core/notify.h"
#include "platform/ui/window/window.h"

#define WC_BUTTON "Button"

#define BS_PUSHBUTTON 0x00000000L
#define BS_DEFPUSHBUTTON 0x00000001L
#define BS_CHECKBOX 0x00000002L
#define BS_AUTOCHECKBOX 0x00000003L
#define BS_RADIOBUTTON 0x00000004L
#define BS_3STATE 0x00000005L
#define BS_AUTO3STATE 0x00000006L
#define BS_GROUPBOX 0x00000007L
#define BS_USERBUTTON 0x00000008L
#define BS_AUTORADIOBUTTON 0x00000009L
#define BS_PUSHBOX 0x0000000AL
#define BS_OWNERDRAW 0x0000000BL
#define BS_TYPEMASK 0x0000000FL
#define BS_LEFTTEXT 0x00000020L
#define BS_RIGHTBUTTON BS_LEFTTEXT
#define BS_TEXT 0x00000000L
#define BS_ICON 0x00000040L
#define BS_BITMAP 0x00000080L
#define BS_LEFT 0x00000100L
#define BS_RIGHT 0x00000200L
#define BS_CENTER 0x00000300L
#define BS_TOP 0x00000400L
#define BS_BOTTOM 0x00000800L
#define BS_VCENTER 0x00000C00L
#define BS_PUSHLIKE 0x00001000L
#define BS_MULTILINE 0x00002000L
#define BS_NOTIFY 0x00004000L
#define BS_FLAT 0x00008000L

#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BM_GETSTATE 0x00F2
#define BM_SETSTATE 0x00F3
#define BM_SETSTYLE 0x00F4
#define BM_CLICK 0x00F5
#define BM_GETIMAGE 0x00F6
#define BM_SETIMAGE 0x00F7

#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001
#define BST_INDETERMINATE 0x0002
#define BST_PUSHED 0x0004
#define BST_FOCUS 0x0008

#define BN_CLICKED 0
#define BN_PAINT 1
#define BN_HILITE 2
#define BN_UNHILITE 3
#define BN_DISABLE 4
#define BN_DOUBLECLICKED 5
#define BN_DBLCLK BN_DOUBLECLICKED
#define BN_PUSHED BN_HILITE
#define BN_UNPUSHED BN_UNHILITE
#define BN_SETFOCUS 6
#define BN_KILLFOCUS 7
