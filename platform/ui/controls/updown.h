// The up-down control (msctls_updown32): two arrows that step a position,
// usually shown beside a buddy edit.
//
// The position lies in a range from `lower` to `upper` (UDM_SETRANGE32);
// the up (or, with UDS_HORZ, right) arrow moves toward `upper`, so the
// default range, lower 100 and upper 0 as on Windows, makes it lower the
// position. Pressing an arrow (mouse; Up/Down keys in the control, or in
// the buddy with UDS_ARROWKEYS) first sends the parent WM_NOTIFY
// UDN_DELTAPOS with an NMUPDOWN (iPos: the position, iDelta: the proposed
// change, +1 toward a greater number); a nonzero answer cancels the step.
// Otherwise the position moves (clamped to the range, or wrapping round
// with UDS_WRAP), the buddy's text becomes the number with UDS_SETBUDDYINT
// (thousands separated unless UDS_NOTHOUSANDS), and the parent gets
// WM_VSCROLL (WM_HSCROLL with UDS_HORZ) with SB_THUMBPOSITION and the new
// position, then SB_ENDSCROLL when the arrow is released. Holding an arrow
// repeats the step (after 400 ms, then every 100 ms on the clock).
//
// UDS_ALIGNRIGHT / UDS_ALIGNLEFT: UDM_SETBUDDY narrows the buddy by the
// control's width and places the control beside it at the buddy's height.
// With UDS_SETBUDDYINT, UDM_GETPOS32 reads the position back from the
// buddy's text first (a text that is not a number leaves it and sets
// *error). Drawn as two flat arrow buttons.
#pragma once

#include "platform/ui/core/notify.h"
#include "platform/ui/window/window.h"

#define UPDOWN_CLASS "msctls_updown32"

#define UDS_WRAP 0x0001L
#define UDS_SETBUDDYINT 0x0002L
#define UDS_ALIGNRIGHT 0x0004L
#define UDS_ALIGNLEFT 0x0008L
#define UDS_AUTOBUDDY 0x0010L
#define UDS_ARROWKEYS 0x0020L
#define UDS_HORZ 0x0040L
#define UDS_NOTHOUSANDS 0x0080L
#define UDS_HOTTRACK 0x0100L

#define UDM_SETRANGE (WM_USER + 101)
#define UDM_GETRANGE (WM_USER + 102)
#define UDM_SETPOS (WM_USER + 103)
#define UDM_GETPOS (WM_USER + 104)
#define UDM_SETBUDDY (WM_USER + 105)
#define UDM_GETBUDDY (WM_USER + 106)
#define UDM_SETBASE (WM_USER + 109)
#define UDM_GETBASE (WM_USER + 110)
#define UDM_SETRANGE32 (WM_USER + 111)
#define UDM_GETRANGE32 (WM_USER + 112)
#define UDM_SETPOS32 (WM_USER + 113)
#define UDM_GETPOS32 (WM_USER + 114)

#define UDN_FIRST (0u - 721u)
#define UDN_DELTAPOS (UDN_FIRST - 1)


#define UD_MAXVAL 0x7FFF
#define UD_MINVAL (-UD_MAXVAL)

struct NMUPDOWN {
  NMHDR hdr;
  int iPos;
  int iDelta;
};
using LPNMUPDOWN = NMUPDOWN*;
