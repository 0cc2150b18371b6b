// The list view (SysListView32) in report mode: rows of items, each with
// a text per column (sub-items), item data, an image index and a state
// (selected, focused), under a header control (a SysHeader32 child,
// LVM_GETHEADER) that holds the columns' titles, widths and order.
//
// Only report mode is built: the other view styles (icon, small icon,
// list) are taken as report mode. The list scrolls by whole rows
// vertically and by pixels horizontally; its scroll positions
// (GetScrollPos) follow the top row and the horizontal offset. Of the bars
// it was created with (WS_VSCROLL / WS_HSCROLL) each shows only while the
// rows or the columns do not fit; a list made without them shows none.
//
// Mouse: a click selects (Ctrl toggles, Shift extends from the anchor,
// LVS_SINGLESEL keeps one); NM_CLICK, NM_DBLCLK, NM_RCLICK (NMITEMACTIVATE)
// follow. Moving the pointer with the left button held beyond SM_CXDRAG /
// SM_CYDRAG from where it went down on a row gives LVN_BEGINDRAG (iItem the
// row, ptAction the press point) once; the parent starts a drag from there. Keys: arrows, Page Up/Down, Home, End, with Shift and Ctrl;
// every key first goes to the parent as LVN_KEYDOWN. The wheel scrolls
// three rows a notch. Selection changes ask LVN_ITEMCHANGING (a nonzero
// answer refuses) and report LVN_ITEMCHANGED. A click on a title gives
// LVN_COLUMNCLICK; the header's own HDN_ notifications are passed on to
// the list's parent unchanged.
//
// Images: with a small image list (LVM_SETIMAGELIST, LVSIL_SMALL) each row
// shows its image (iImage, moved right by iIndent images) before its first
// text, rows are at least as tall as the images, and a column given
// LVCF_IMAGE shows that image in its title.
//
// Painting goes through NM_CUSTOMDRAW (CDDS_PREPAINT, CDDS_ITEMPREPAINT,
// CDDS_SUBITEM | CDDS_ITEMPREPAINT, the post-paint stages when asked),
// into the DC that WM_PAINT's wParam gives when there is one. With
// LVS_OWNERDRAWFIXED the parent draws each row (WM_DRAWITEM, ODT_LISTVIEW)
// and is asked the row height once (WM_MEASUREITEM).
//
// Belongs to the thread that created it, as any window.
#pragma once

#include "platform/ui/listview/header.h"

#define WC_LISTVIEW "SysListView32"
#define WC_LISTVIEWA WC_LISTVIEW

#define LVS_ICON 0x0000u
#define LVS_REPORT 0x0001u
#define LVS_SMALLICON 0x0002u
#define LVS_LIST 0x0003u
#define LVS_TYPEMASK 0x0003u
#define LVS_SINGLESEL 0x0004u
#define LVS_SHOWSELALWAYS 0x0008u
#define LVS_SORTASCENDING 0x0010u
#define LVS_SORTDESCENDING 0x0020u
// Labels may be renamed in place (LVM_EDITLABEL): an edit box over the
// label, with LVN_BEGINLABELEDIT first (nonzero refuses). Losing the focus
// or Enter ends it, Escape cancels it; the owner decides on
// LVN_ENDLABELEDIT (NMLVDISPINFO; pszText null when cancelled) whether the
// new text is taken (nonzero).
#define LVS_EDITLABELS 0x0200u
#define LVS_OWNERDRAWFIXED 0x0400u
#define LVS_NOSCROLL 0x2000u
#define LVS_NOCOLUMNHEADER 0x4000u
#define LVS_NOSORTHEADER 0x8000u

#define LVS_EX_GRIDLINES 0x0001u
#define LVS_EX_CHECKBOXES 0x0004u
#define LVS_EX_HEADERDRAGDROP 0x0010u
#define LVS_EX_FULLROWSELECT 0x0020u

#define ODT_LISTVIEW 102

#define LVCF_FMT 0x0001u
#define LVCF_WIDTH 0x0002u
#define LVCF_TEXT 0x0004u
#define LVCF_SUBITEM 0x0008u
#define LVCF_IMAGE 0x0010u
#define LVCF_ORDER 0x0020u
#define LVCFMT_LEFT 0x0000
#define LVCFMT_RIGHT 0x0001
#define LVCFMT_CENTER 0x0002
#define LVCFMT_JUSTIFYMASK 0x0003

struct LVCOLUMN {
  UINT mask;
  int fmt;
  int cx;
  LPSTR pszText;
  int cchTextMax;
  int iSubItem;
  int iImage;
  int iOrder;
};
using LVCOLUMNA = LVCOLUMN;
using LPLVCOLUMN = LVCOLUMN*;
using LV_COLUMN = LVCOLUMN;

#define LVIF_TEXT 0x0001u
#define LVIF_IMAGE 0x0002u
#define LVIF_PARAM 0x0004u
#define LVIF_STATE 0x0008u
#define LVIF_INDENT 0x0010u
#define LVIS_FOCUSED 0x0001u
#define LVIS_SELECTED 0x0002u
#define LVIS_CUT 0x0004u
#define LVIS_DROPHILITED 0x0008u
#define LVIS_STATEIMAGEMASK 0xF000u
#define INDEXTOSTATEIMAGEMASK(i) ((UINT)(i) << 12)

struct LVITEM {
  UINT mask;
  int iItem;
  int iSubItem;
  UINT state;
  UINT stateMask;
  LPSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
  int iIndent;
};
using LVITEMA = LVITEM;
using LPLVITEM = LVITEM*;
using LV_ITEM = LVITEM;

#define LVNI_ALL 0x0000u
#define LVNI_FOCUSED 0x0001u
#define LVNI_SELECTED 0x0002u
#define LVNI_ABOVE 0x0100u
#define LVNI_BELOW 0x0200u

#define LVIR_BOUNDS 0
#define LVIR_ICON 1
#define LVIR_LABEL 2
#define LVIR_SELECTBOUNDS 3

#define LVHT_NOWHERE 0x0001u
#define LVHT_ONITEMICON 0x0002u
#define LVHT_ONITEMLABEL 0x0004u
#define LVHT_ONITEMSTATEICON 0x0008u
#define LVHT_ONITEM (LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON)
#define LVHT_ABOVE 0x0008u
#define LVHT_BELOW 0x0010u
#define LVHT_TORIGHT 0x0020u
#define LVHT_TOLEFT 0x0040u

struct LVHITTESTINFO {
  POINT pt;
  UINT flags;
  int iItem;
  int iSubItem;
};
using LPLVHITTESTINFO = LVHITTESTINFO*;

#define LVSCW_AUTOSIZE (-1)
#define LVSCW_AUTOSIZE_USEHEADER (-2)

#define LVSIL_NORMAL 0
#define LVSIL_SMALL 1
#define LVSIL_STATE 2

#define LVM_FIRST 0x1000u
#define LVM_GETBKCOLOR (LVM_FIRST + 0)
#define LVM_SETBKCOLOR (LVM_FIRST + 1)
#define LVM_GETIMAGELIST (LVM_FIRST + 2)
#define LVM_SETIMAGELIST (LVM_FIRST + 3)
#define LVM_GETITEMCOUNT (LVM_FIRST + 4)
#define LVM_GETITEM (LVM_FIRST + 5)
#define LVM_SETITEM (LVM_FIRST + 6)
#define LVM_INSERTITEM (LVM_FIRST + 7)
#define LVM_DELETEITEM (LVM_FIRST + 8)
#define LVM_DELETEALLITEMS (LVM_FIRST + 9)
#define LVM_GETNEXTITEM (LVM_FIRST + 12)
#define LVM_GETITEMRECT (LVM_FIRST + 14)
#define LVM_HITTEST (LVM_FIRST + 18)
#define LVM_ENSUREVISIBLE (LVM_FIRST + 19)
#define LVM_SCROLL (LVM_FIRST + 20)
#define LVM_REDRAWITEMS (LVM_FIRST + 21)
#define LVM_EDITLABEL (LVM_FIRST + 23)
#define LVM_GETEDITCONTROL (LVM_FIRST + 24)
#define LVM_GETCOLUMN (LVM_FIRST + 25)
#define LVM_SETCOLUMN (LVM_FIRST + 26)
#define LVM_INSERTCOLUMN (LVM_FIRST + 27)
#define LVM_DELETECOLUMN (LVM_FIRST + 28)
#define LVM_GETCOLUMNWIDTH (LVM_FIRST + 29)
#define LVM_SETCOLUMNWIDTH (LVM_FIRST + 30)
#define LVM_GETHEADER (LVM_FIRST + 31)
#define LVM_GETTEXTCOLOR (LVM_FIRST + 35)
#define LVM_SETTEXTCOLOR (LVM_FIRST + 36)
#define LVM_GETTEXTBKCOLOR (LVM_FIRST + 37)
#define LVM_SETTEXTBKCOLOR (LVM_FIRST + 38)
#define LVM_GETTOPINDEX (LVM_FIRST + 39)
#define LVM_GETCOUNTPERPAGE (LVM_FIRST + 40)
#define LVM_SETITEMSTATE (LVM_FIRST + 43)
#define LVM_GETITEMSTATE (LVM_FIRST + 44)
#define LVM_GETITEMTEXT (LVM_FIRST + 45)
#define LVM_SETITEMTEXT (LVM_FIRST + 46)
#define LVM_SORTITEMS (LVM_FIRST + 48)
#define LVM_GETSELECTEDCOUNT (LVM_FIRST + 50)
#define LVM_SETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 54)
#define LVM_GETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 55)
#define LVM_GETSUBITEMRECT (LVM_FIRST + 56)
#define LVM_SUBITEMHITTEST (LVM_FIRST + 57)
#define LVM_SETCOLUMNORDERARRAY (LVM_FIRST + 58)
#define LVM_GETCOLUMNORDERARRAY (LVM_FIRST + 59)
#define LVM_GETSELECTIONMARK (LVM_FIRST + 66)
#define LVM_SETSELECTIONMARK (LVM_FIRST + 67)
#define LVM_GETITEMA LVM_GETITEM
#define LVM_SETITEMA LVM_SETITEM
#define LVM_INSERTITEMA LVM_INSERTITEM
#define LVM_GETCOLUMNA LVM_GETCOLUMN
#define LVM_SETCOLUMNA LVM_SETCOLUMN
#define LVM_INSERTCOLUMNA LVM_INSERTCOLUMN
#define LVM_GETITEMTEXTA LVM_GETITEMTEXT
#define LVM_SETITEMTEXTA LVM_SETITEMTEXT

#define LVN_FIRST (0u - 100u)
#define LVN_ITEMCHANGING (LVN_FIRST - 0)
#define LVN_ITEMCHANGED (LVN_FIRST - 1)
#define LVN_INSERTITEM (LVN_FIRST - 2)
#define LVN_DELETEITEM (LVN_FIRST - 3)
#define LVN_DELETEALLITEMS (LVN_FIRST - 4)
#define LVN_BEGINLABELEDIT (LVN_FIRST - 5)
#define LVN_ENDLABELEDIT (LVN_FIRST - 6)
#define LVN_COLUMNCLICK (LVN_FIRST - 8)
#define LVN_BEGINDRAG (LVN_FIRST - 9)
#define LVN_ODCACHEHINT (LVN_FIRST - 13)
#define LVN_ITEMACTIVATE (LVN_FIRST - 14)
#define LVN_GETDISPINFO (LVN_FIRST - 50)
#define LVN_KEYDOWN (LVN_FIRST - 55)

// LVN_ITEMCHANGING/CHANGED, LVN_COLUMNCLICK (iSubItem the column),
// LVN_INSERTITEM, LVN_DELETEITEM, LVN_BEGINDRAG.
struct NMLISTVIEW {
  NMHDR hdr;
  int iItem;
  int iSubItem;
  UINT uNewState;
  UINT uOldState;
  UINT uChanged;  // LVIF_STATE for state changes
  POINT ptAction;
  LPARAM lParam;  // the item's data
};
using LPNMLISTVIEW = NMLISTVIEW*;
using NM_LISTVIEW = NMLISTVIEW;

// LVN_BEGINLABELEDIT and LVN_ENDLABELEDIT: the item, with the edited text
// in item.pszText.
struct NMLVDISPINFO {
  NMHDR hdr;
  LVITEM item;
};
using LPNMLVDISPINFO = NMLVDISPINFO*;
using LV_DISPINFO = NMLVDISPINFO;

// NM_CLICK, NM_DBLCLK, NM_RCLICK and LVN_ITEMACTIVATE.
struct NMITEMACTIVATE {
  NMHDR hdr;
  int iItem;  // -1 when the click missed every item
  int iSubItem;
  UINT uNewState;
  UINT uOldState;
  UINT uChanged;
  POINT ptAction;
  LPARAM lParam;
  UINT uKeyFlags;  // LVKF_ALT, LVKF_CONTROL, LVKF_SHIFT
};
using LPNMITEMACTIVATE = NMITEMACTIVATE*;
#define LVKF_ALT 0x0001u
#define LVKF_CONTROL 0x0002u
#define LVKF_SHIFT 0x0004u

struct NMLVKEYDOWN {
  NMHDR hdr;
  WORD wVKey;
  UINT flags;
};
using LPNMLVKEYDOWN = NMLVKEYDOWN*;
using LV_KEYDOWN = NMLVKEYDOWN;

// Custom drawing, shared by the common controls that offer it.
#define CDDS_PREPAINT 0x00000001u
#define CDDS_POSTPAINT 0x00000002u
#define CDDS_PREERASE 0x00000003u
#define CDDS_POSTERASE 0x00000004u
#define CDDS_ITEM 0x00010000u
#define CDDS_ITEMPREPAINT (CDDS_ITEM | CDDS_PREPAINT)
#define CDDS_ITEMPOSTPAINT (CDDS_ITEM | CDDS_POSTPAINT)
#define CDDS_SUBITEM 0x00020000u
#define CDRF_DODEFAULT 0x00000000
#define CDRF_NEWFONT 0x00000002
#define CDRF_SKIPDEFAULT 0x00000004
#define CDRF_NOTIFYPOSTPAINT 0x00000010
#define CDRF_NOTIFYITEMDRAW 0x00000020
#define CDRF_NOTIFYSUBITEMDRAW 0x00000020
#define CDRF_NOTIFYPOSTERASE 0x00000040
#define CDIS_SELECTED 0x0001u
#define CDIS_GRAYED 0x0002u
#define CDIS_DISABLED 0x0004u
#define CDIS_CHECKED 0x0008u
#define CDIS_FOCUS 0x0010u
#define CDIS_DEFAULT 0x0020u
#define CDIS_HOT 0x0040u

struct NMCUSTOMDRAW {
  NMHDR hdr;
  DWORD dwDrawStage;
  HDC hdc;
  RECT rc;
  DWORD_PTR dwItemSpec;  // the row
  UINT uItemState;       // CDIS_
  LPARAM lItemlParam;    // the row's data
};
using LPNMCUSTOMDRAW = NMCUSTOMDRAW*;

// The colours the parent may change in the item stages.
struct NMLVCUSTOMDRAW {
  NMCUSTOMDRAW nmcd;
  COLORREF clrText;
  COLORREF clrTextBk;
  int iSubItem;
};
using LPNMLVCUSTOMDRAW = NMLVCUSTOMDRAW*;

#define CLR_NONE 0xFFFFFFFFu
#define CLR_DEFAULT 0xFF000000u

// LVM_SORTITEMS' comparison: the two items' data and the caller's value.
using PFNLVCOMPARE = int(CALLBACK*)(LPARAM, LPARAM, LPARAM);

namespace dvr {
// Registers the list view class (done with the other standard controls).
void RegisterListViewClass();
}  // namespace dvr
