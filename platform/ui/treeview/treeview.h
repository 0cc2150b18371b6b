// The tree view (SysTreeView32): items in a hierarchy, each with a text,
// item data, an image for the normal and the selected look, and a state
// (selected, expanded, bold). The caller holds items by HTREEITEM handles;
// a handle is never reused within one tree, so a deleted item's handle is
// refused (FALSE / NULL) rather than reaching another item.
//
// Inserting: TVM_INSERTITEM under hParent (TVI_ROOT or an item) after
// hInsertAfter (TVI_FIRST, TVI_LAST, TVI_SORT by text, or a sibling).
// Deleting an item deletes its whole branch, each item announced to the
// parent first (TVN_DELETEITEM); TVI_ROOT deletes everything.
//
// Selection: one item at most (the caret). A change asks TVN_SELCHANGING
// first (a nonzero answer vetoes it) and reports TVN_SELCHANGED, with the
// action TVC_BYMOUSE, TVC_BYKEYBOARD or TVC_UNKNOWN (a message). Selecting
// an item inside a collapsed branch expands its ancestors. The parent may
// select another item while handling either notice.
//
// Expanding: TVM_EXPAND (TVE_EXPAND, TVE_COLLAPSE, TVE_TOGGLE), the
// buttons (click) and the keys ask TVN_ITEMEXPANDING (nonzero refuses)
// and report TVN_ITEMEXPANDED. Collapsing a branch that holds the
// selection moves the selection to the collapsed item. With
// TVS_SINGLEEXPAND, a selection made by a person expands the new item and
// collapses the branch of the old one (without expansion notices).
//
// Keys (the parent hears TVN_KEYDOWN first): Up / Down the previous / next
// visible item, Home / End the first / last, Page Up / Down by a page,
// Left collapses or goes to the parent, Right expands or goes to the first
// child, '+' / '-' (also on the number pad) expand / collapse, '*' expands
// the whole branch. Mouse: a click on an item selects it; a click on its
// button (TVS_HASBUTTONS) or a double click on it toggles it; NM_CLICK,
// NM_DBLCLK and NM_RCLICK go to the parent. The wheel scrolls three rows a
// notch.
//
// Painting: flat, in the DC of WM_PAINT's wParam when there is one;
// TVS_HASLINES draws dotted lines between items and their parents
// (TVS_LINESATROOT also between the roots), TVS_HASBUTTONS a small box
// with + or - before items that have children. Images come from the list
// set with TVM_SETIMAGELIST (TVSIL_NORMAL). The tree scrolls by whole
// rows vertically and by pixels horizontally when it is larger than the
// window; of the bars it was created with (WS_VSCROLL / WS_HSCROLL) each
// shows only while the rows or the labels do not fit. Label editing,
// state images, check boxes and custom draw are not offered.
//
// Belongs to the thread that created it, as any window.
#pragma once

#include "platform/ui/core/notify.h"
#include "platform/ui/ui.h"

#define WC_TREEVIEW "SysTreeView32"
#define WC_TREEVIEWA WC_TREEVIEW

using HTREEITEM = struct _TREEITEM*;

#define TVS_HASBUTTONS 0x0001u
#define TVS_HASLINES 0x0002u
#define TVS_LINESATROOT 0x0004u
#define TVS_EDITLABELS 0x0008u
#define TVS_DISABLEDRAGDROP 0x0010u
#define TVS_SHOWSELALWAYS 0x0020u
#define TVS_NOTOOLTIPS 0x0080u
#define TVS_CHECKBOXES 0x0100u
#define TVS_TRACKSELECT 0x0200u
#define TVS_SINGLEEXPAND 0x0400u
#define TVS_FULLROWSELECT 0x1000u
#define TVS_NOSCROLL 0x2000u
#define TVS_NONEVENHEIGHT 0x4000u

#define TVI_ROOT (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x10000)))
#define TVI_FIRST (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFF)))
#define TVI_LAST (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFE)))
#define TVI_SORT (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFD)))

#define TVIF_TEXT 0x0001u
#define TVIF_IMAGE 0x0002u
#define TVIF_PARAM 0x0004u
#define TVIF_STATE 0x0008u
#define TVIF_HANDLE 0x0010u
#define TVIF_SELECTEDIMAGE 0x0020u
#define TVIF_CHILDREN 0x0040u

#define TVIS_SELECTED 0x0002u
#define TVIS_CUT 0x0004u
#define TVIS_DROPHILITED 0x0008u
#define TVIS_BOLD 0x0010u
#define TVIS_EXPANDED 0x0020u
#define TVIS_EXPANDEDONCE 0x0040u

struct TVITEM {
  UINT mask;
  HTREEITEM hItem;
  UINT state;
  UINT stateMask;
  LPSTR pszText;
  int cchTextMax;
  int iImage;
  int iSelectedImage;
  int cChildren;  // TVIF_CHILDREN: 1 shows a button before any child exists
  LPARAM lParam;
};
using TVITEMA = TVITEM;
using LPTVITEM = TVITEM*;
using TV_ITEM = TVITEM;

struct TVINSERTSTRUCT {
  HTREEITEM hParent;
  HTREEITEM hInsertAfter;
  TVITEM item;
};
using TVINSERTSTRUCTA = TVINSERTSTRUCT;
using LPTVINSERTSTRUCT = TVINSERTSTRUCT*;
using TV_INSERTSTRUCT = TVINSERTSTRUCT;

#define TVGN_ROOT 0x0000u
#define TVGN_NEXT 0x0001u
#define TVGN_PREVIOUS 0x0002u
#define TVGN_PARENT 0x0003u
#define TVGN_CHILD 0x0004u
#define TVGN_FIRSTVISIBLE 0x0005u
#define TVGN_NEXTVISIBLE 0x0006u
#define TVGN_PREVIOUSVISIBLE 0x0007u
#define TVGN_DROPHILITE 0x0008u
#define TVGN_CARET 0x0009u
#define TVGN_LASTVISIBLE 0x000Au

#define TVE_COLLAPSE 0x0001u
#define TVE_EXPAND 0x0002u
#define TVE_TOGGLE 0x0003u

#define TVC_UNKNOWN 0x0000u
#define TVC_BYMOUSE 0x0001u
#define TVC_BYKEYBOARD 0x0002u

#define TVSIL_NORMAL 0
#define TVSIL_STATE 2

#define TVHT_NOWHERE 0x0001u
#define TVHT_ONITEMICON 0x0002u
#define TVHT_ONITEMLABEL 0x0004u
#define TVHT_ONITEMINDENT 0x0008u
#define TVHT_ONITEMBUTTON 0x0010u
#define TVHT_ONITEMRIGHT 0x0020u
#define TVHT_ONITEMSTATEICON 0x0040u
#define TVHT_ONITEM (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)
#define TVHT_ABOVE 0x0100u
#define TVHT_BELOW 0x0200u
#define TVHT_TORIGHT 0x0400u
#define TVHT_TOLEFT 0x0800u

struct TVHITTESTINFO {
  POINT pt;  // client coordinates
  UINT flags;
  HTREEITEM hItem;
};
using LPTVHITTESTINFO = TVHITTESTINFO*;

#define TV_FIRST 0x1100u
#define TVM_INSERTITEM (TV_FIRST + 0)
#define TVM_DELETEITEM (TV_FIRST + 1)
#define TVM_EXPAND (TV_FIRST + 2)
#define TVM_GETITEMRECT (TV_FIRST + 4)  // lParam: in *(HTREEITEM*), out RECT; wParam TRUE: text only
#define TVM_GETCOUNT (TV_FIRST + 5)
#define TVM_GETINDENT (TV_FIRST + 6)
#define TVM_SETINDENT (TV_FIRST + 7)
#define TVM_GETIMAGELIST (TV_FIRST + 8)
#define TVM_SETIMAGELIST (TV_FIRST + 9)
#define TVM_GETNEXTITEM (TV_FIRST + 10)
#define TVM_SELECTITEM (TV_FIRST + 11)  // wParam TVGN_CARET (or TVGN_FIRSTVISIBLE: scroll it to the top)
#define TVM_GETITEM (TV_FIRST + 12)
#define TVM_SETITEM (TV_FIRST + 13)
#define TVM_GETVISIBLECOUNT (TV_FIRST + 16)
#define TVM_HITTEST (TV_FIRST + 17)
#define TVM_SORTCHILDREN (TV_FIRST + 19)
#define TVM_ENSUREVISIBLE (TV_FIRST + 20)
#define TVM_SETITEMHEIGHT (TV_FIRST + 27)
#define TVM_GETITEMHEIGHT (TV_FIRST + 28)
#define TVM_SETBKCOLOR (TV_FIRST + 29)
#define TVM_SETTEXTCOLOR (TV_FIRST + 30)
#define TVM_GETBKCOLOR (TV_FIRST + 31)
#define TVM_GETTEXTCOLOR (TV_FIRST + 32)
#define TVM_GETITEMSTATE (TV_FIRST + 39)
#define TVM_INSERTITEMA TVM_INSERTITEM
#define TVM_GETITEMA TVM_GETITEM
#define TVM_SETITEMA TVM_SETITEM

#define TVN_FIRST (0u - 400u)
#define TVN_SELCHANGING (TVN_FIRST - 1)
#define TVN_SELCHANGED (TVN_FIRST - 2)
#define TVN_ITEMEXPANDING (TVN_FIRST - 5)
#define TVN_ITEMEXPANDED (TVN_FIRST - 6)
#define TVN_BEGINDRAG (TVN_FIRST - 7)
#define TVN_DELETEITEM (TVN_FIRST - 9)
#define TVN_KEYDOWN (TVN_FIRST - 12)
#define TVN_SELCHANGINGA TVN_SELCHANGING
#define TVN_SELCHANGEDA TVN_SELCHANGED
#define TVN_ITEMEXPANDINGA TVN_ITEMEXPANDING
#define TVN_ITEMEXPANDEDA TVN_ITEMEXPANDED
#define TVN_DELETEITEMA TVN_DELETEITEM

// The record of TVN_SELCHANGING / TVN_SELCHANGED (itemOld the item left,
// itemNew the item chosen), TVN_ITEMEXPANDING / TVN_ITEMEXPANDED (itemNew
// the item, action the TVE_ asked) and TVN_DELETEITEM (itemOld). The items
// carry handle, state, data and images; no text.
struct NMTREEVIEW {
  NMHDR hdr;
  UINT action;
  TVITEM itemOld;
  TVITEM itemNew;
  POINT ptDrag;
};
using NMTREEVIEWA = NMTREEVIEW;
using LPNMTREEVIEW = NMTREEVIEW*;
using NM_TREEVIEW = NMTREEVIEW;

struct NMTVKEYDOWN {
  NMHDR hdr;
  WORD wVKey;
  UINT flags;
};
using LPNMTVKEYDOWN = NMTVKEYDOWN*;
using TV_KEYDOWN = NMTVKEYDOWN;

namespace dvr {
// Registers the tree view class (done with the other standard controls).
void RegisterTreeViewClass();
}  // namespace dvr
