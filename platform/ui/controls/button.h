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

#include "platform/ui/core/button_codes.h"
#include "platform/ui/core/notify.h"
#include "platform/ui/window/window.h"

#define WC_BUTTON "Button"

