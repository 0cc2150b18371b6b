// The header control (SysHeader32): a row of column titles above a report
// list. Each item has a width, a title, a format (alignment, owner drawing)
// and a display order that may differ from its index.
//
// The mouse resizes an item by dragging the divider at its right edge
// (HDN_BEGINTRACK, refused by a nonzero answer; HDN_TRACK while moving;
// HDN_ENDTRACK and HDN_ITEMCHANGING/HDN_ITEMCHANGED at the end, the width
// following the pointer as it goes), clicks an item (HDN_ITEMCLICK, with
// HDS_BUTTONS) and, with HDS_DRAGDROP, drags an item to another place in
// the order (HDN_BEGINDRAG, HDN_ENDDRAG; a nonzero answer to either keeps
// the order). Notifications go to the parent as WM_NOTIFY with NMHEADER.
//
// Painting: flat, titles clipped with an ellipsis, an item with HDF_IMAGE
// showing its image (iImage) of the list set by HDM_SETIMAGELIST before
// its title; an HDF_OWNERDRAW item
// is drawn by the parent through WM_DRAWITEM (CtlType ODT_HEADER). A
// subclass may paint the whole control itself and use HDM_GETITEMRECT.
// Belongs to the thread that created it, as any window.
#pragma once

#include "platform/ui/core/notify.h"
#include "platform/ui/ui.h"

#define WC_HEADER "SysHeader32"
#define WC_HEADERA WC_HEADER

#define HDS_HORZ 0x0000u
#define HDS_BUTTONS 0x0002u
#define HDS_HIDDEN 0x0008u
#define HDS_DRAGDROP 0x0040u
#define HDS_FULLDRAG 0x0080u

#define ODT_HEADER 100

#define HDI_WIDTH 0x0001u
#define HDI_HEIGHT HDI_WIDTH
#define HDI_TEXT 0x0002u
#define HDI_FORMAT 0x0004u
#define HDI_LPARAM 0x0008u
#define HDI_BITMAP 0x0010u
#define HDI_IMAGE 0x0020u
#define HDI_ORDER 0x0080u

#define HDF_LEFT 0x0000
#define HDF_RIGHT 0x0001
#define HDF_CENTER 0x0002
#define HDF_JUSTIFYMASK 0x0003
#define HDF_IMAGE 0x0800
#define HDF_BITMAP 0x2000
#define HDF_STRING 0x4000
#define HDF_OWNERDRAW 0x8000

struct HDITEM {
  UINT mask;
  int cxy;
  LPSTR pszText;
  HBITMAP hbm;
  int cchTextMax;
  int fmt;
  LPARAM lParam;
  int iImage;
  int iOrder;
};
using HDITEMA = HDITEM;
using LPHDITEM = HDITEM*;

struct HDLAYOUT {
  RECT* prc;         // in: the parent's area; out: what is left below the header
  WINDOWPOS* pwpos;  // out: where the header goes
};
using LPHDLAYOUT = HDLAYOUT*;

#define HHT_NOWHERE 0x0001u
#define HHT_ONHEADER 0x0002u
#define HHT_ONDIVIDER 0x0004u
struct HDHITTESTINFO {
  POINT pt;
  UINT flags;
  int iItem;
};
using LPHDHITTESTINFO = HDHITTESTINFO*;

#define HDM_FIRST 0x1200u
#define HDM_GETITEMCOUNT (HDM_FIRST + 0)
#define HDM_INSERTITEM (HDM_FIRST + 1)
#define HDM_DELETEITEM (HDM_FIRST + 2)
#define HDM_GETITEM (HDM_FIRST + 3)
#define HDM_SETITEM (HDM_FIRST + 4)
#define HDM_LAYOUT (HDM_FIRST + 5)
#define HDM_HITTEST (HDM_FIRST + 6)
#define HDM_GETITEMRECT (HDM_FIRST + 7)
#define HDM_SETIMAGELIST (HDM_FIRST + 8)  // lParam the list (HIMAGELIST); answers the old one
#define HDM_GETIMAGELIST (HDM_FIRST + 9)
#define HDM_ORDERTOINDEX (HDM_FIRST + 15)
#define HDM_GETORDERARRAY (HDM_FIRST + 17)
#define HDM_SETORDERARRAY (HDM_FIRST + 18)
#define HDM_INSERTITEMA HDM_INSERTITEM
#define HDM_GETITEMA HDM_GETITEM
#define HDM_SETITEMA HDM_SETITEM

#define HDN_FIRST (0u - 300u)
#define HDN_ITEMCHANGING (HDN_FIRST - 0)
#define HDN_ITEMCHANGED (HDN_FIRST - 1)
#define HDN_ITEMCLICK (HDN_FIRST - 2)
#define HDN_DIVIDERDBLCLICK (HDN_FIRST - 5)
#define HDN_BEGINTRACK (HDN_FIRST - 6)
#define HDN_ENDTRACK (HDN_FIRST - 7)
#define HDN_TRACK (HDN_FIRST - 8)
#define HDN_BEGINDRAG (HDN_FIRST - 10)
#define HDN_ENDDRAG (HDN_FIRST - 11)
#define HDN_ITEMCHANGINGA HDN_ITEMCHANGING
#define HDN_ITEMCHANGEDA HDN_ITEMCHANGED
#define HDN_ITEMCLICKA HDN_ITEMCLICK
#define HDN_BEGINTRACKA HDN_BEGINTRACK
#define HDN_ENDTRACKA HDN_ENDTRACK
#define HDN_TRACKA HDN_TRACK

// WM_NOTIFY's record from a header: pitem (mask HDI_WIDTH, plus HDI_ORDER
// for HDN_ENDDRAG) carries the new value where one is proposed.
struct NMHEADER {
  NMHDR hdr;
  int iItem;
  int iButton;  // 0 left, 1 right
  HDITEM* pitem;
};
using LPNMHEADER = NMHEADER*;
using HD_NOTIFY = NMHEADER;

namespace dvr {
// Registers the header class (done with the other standard controls).
void RegisterHeaderClass();
}  // namespace dvr
