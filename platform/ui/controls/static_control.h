// The STATIC class: labels, pictures and frames.
//
// SS_LEFT, SS_CENTER, SS_RIGHT wrap the text by words; SS_LEFTNOWORDWRAP
// and SS_SIMPLE keep one line; SS_CENTERIMAGE centres a single line
// vertically; SS_NOPREFIX shows '&' as is; SS_ENDELLIPSIS ends a text that
// does not fit with "...". Colours come from the parent's
// WM_CTLCOLORSTATIC; grey text when disabled.
//
// SS_BITMAP shows the bitmap of STM_SETIMAGE(IMAGE_BITMAP) (or
// STM_SETBITMAP) at the top left, or centred with SS_CENTERIMAGE; the
// caller keeps owning the bitmap and the answer is the previous one.
// SS_BLACKRECT, SS_GRAYRECT, SS_WHITERECT fill; SS_BLACKFRAME,
// SS_GRAYFRAME, SS_WHITEFRAME frame; SS_ETCHEDHORZ, SS_ETCHEDVERT and
// SS_ETCHEDFRAME draw an etched line or frame; SS_SUNKEN adds a sunken
// edge. SS_OWNERDRAW leaves the drawing to the parent (WM_DRAWITEM,
// ODT_STATIC).
//
// Statics take no input: WM_NCHITTEST answers HTTRANSPARENT unless
// SS_NOTIFY is set; with SS_NOTIFY a click sends STN_CLICKED and a double
// click STN_DBLCLK to the parent (WM_COMMAND).
#pragma once

#include "platform/gdi/images.h"
#include "platform/ui/core/notify.h"
#include "platform/ui/window/window.h"

#define WC_STATIC "Static"

#define SS_LEFT 0x00000000L
#define SS_CENTER 0x00000001L
#define SS_RIGHT 0x00000002L
#define SS_ICON 0x00000003L
#define SS_BLACKRECT 0x00000004L
#define SS_GRAYRECT 0x00000005L
#define SS_WHITERECT 0x00000006L
#define SS_BLACKFRAME 0x00000007L
#define SS_GRAYFRAME 0x00000008L
#define SS_WHITEFRAME 0x00000009L
#define SS_SIMPLE 0x0000000BL
#define SS_LEFTNOWORDWRAP 0x0000000CL
#define SS_OWNERDRAW 0x0000000DL
#define SS_BITMAP 0x0000000EL
#define SS_ETCHEDHORZ 0x00000010L
#define SS_ETCHEDVERT 0x00000011L
#define SS_ETCHEDFRAME 0x00000012L
#define SS_TYPEMASK 0x0000001FL
#define SS_NOPREFIX 0x00000080L
#define SS_NOTIFY 0x00000100L
#define SS_CENTERIMAGE 0x00000200L
#define SS_RIGHTJUST 0x00000400L
#define SS_SUNKEN 0x00001000L
#define SS_ENDELLIPSIS 0x00004000L
#define SS_PATHELLIPSIS 0x00008000L
#define SS_WORDELLIPSIS 0x0000C000L

#define STM_SETICON 0x0170
#define STM_GETICON 0x0171
#define STM_SETIMAGE 0x0172
#define STM_GETIMAGE 0x0173

#ifndef IMAGE_ICON
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2
#endif

#define STN_CLICKED 0
#define STN_DBLCLK 1
#define STN_ENABLE 2
#define STN_DISABLE 3
