// ON_WM_* message-map entries: one per window message, each calling the
// handler of the conventional name with the conventional signature, e.g.
// ON_WM_TIMER() calls `void OnTimer(UINT_PTR nIDEvent)`. The handler is
// found in the class that begins the map (or its bases), so a class
// declares only the handlers it uses. *_REFLECT entries belong in the map
// of a control and take messages its parent reflects to it.
#pragma once

#include "platform/mfc/message_map.h"

// Entries that share a sig share one type, so change the two together. The reverse does not hold:
// kWndFromW and kWndFromL both go with void (CWnd::*)(CWnd*). The parentheses in type keep its
// commas from splitting the macro argument. CWnd declares the On* handlers named below, so an
// entry in a class without its own handler still compiles and names the inherited one.
#define DVR_WM_ENTRY(message, sig, type, fn) DVR_MSG_ENTRY(message, 0, 0, 0, sig, type, &ThisClass::fn)

// A result of -1 makes window creation fail. The object is already bound by then, so
// CWnd::CreateEx leaves PostNcDestroy to the WM_NCDESTROY that follows.
#define ON_WM_CREATE() DVR_WM_ENTRY(WM_CREATE, kCreate, int (CWnd::*)(LPCREATESTRUCT), OnCreate)
#define ON_WM_DESTROY() DVR_WM_ENTRY(WM_DESTROY, kVoid, void (CWnd::*)(), OnDestroy)
#define ON_WM_NCDESTROY() DVR_WM_ENTRY(WM_NCDESTROY, kVoid, void (CWnd::*)(), OnNcDestroy)
#define ON_WM_CLOSE() DVR_WM_ENTRY(WM_CLOSE, kVoid, void (CWnd::*)(), OnClose)
// cx and cy are the client size, packed in lParam: 0x01E00280 means 640 wide and 480 high.
#define ON_WM_SIZE() DVR_WM_ENTRY(WM_SIZE, kSize, void (CWnd::*)(UINT, int, int), OnSize)
#define ON_WM_MOVE() DVR_WM_ENTRY(WM_MOVE, kMove, void (CWnd::*)(int, int), OnMove)
#define ON_WM_TIMER() DVR_WM_ENTRY(WM_TIMER, kTimer, void (CWnd::*)(UINT_PTR), OnTimer)
#define ON_WM_SHOWWINDOW() DVR_WM_ENTRY(WM_SHOWWINDOW, kShowWindow, void (CWnd::*)(BOOL, UINT), OnShowWindow)
#define ON_WM_ENABLE() DVR_WM_ENTRY(WM_ENABLE, kEnable, void (CWnd::*)(BOOL), OnEnable)
#define ON_WM_SETFOCUS() DVR_WM_ENTRY(WM_SETFOCUS, kWndFromW, void (CWnd::*)(CWnd*), OnSetFocus)
#define ON_WM_KILLFOCUS() DVR_WM_ENTRY(WM_KILLFOCUS, kWndFromW, void (CWnd::*)(CWnd*), OnKillFocus)
#define ON_WM_ACTIVATE() DVR_WM_ENTRY(WM_ACTIVATE, kActivate, void (CWnd::*)(UINT, CWnd*, BOOL), OnActivate)
#define ON_WM_COPYDATA() DVR_WM_ENTRY(WM_COPYDATA, kCopyData, BOOL (CWnd::*)(CWnd*, COPYDATASTRUCT*), OnCopyData)
#define ON_WM_KEYDOWN() DVR_WM_ENTRY(WM_KEYDOWN, kKey, void (CWnd::*)(UINT, UINT, UINT), OnKeyDown)
#define ON_WM_KEYUP() DVR_WM_ENTRY(WM_KEYUP, kKey, void (CWnd::*)(UINT, UINT, UINT), OnKeyUp)
#define ON_WM_CHAR() DVR_WM_ENTRY(WM_CHAR, kKey, void (CWnd::*)(UINT, UINT, UINT), OnChar)
#define ON_WM_SYSKEYDOWN() DVR_WM_ENTRY(WM_SYSKEYDOWN, kKey, void (CWnd::*)(UINT, UINT, UINT), OnSysKeyDown)
#define ON_WM_LBUTTONDOWN() DVR_WM_ENTRY(WM_LBUTTONDOWN, kMouse, void (CWnd::*)(UINT, CPoint), OnLButtonDown)
#define ON_WM_LBUTTONUP() DVR_WM_ENTRY(WM_LBUTTONUP, kMouse, void (CWnd::*)(UINT, CPoint), OnLButtonUp)
// Sent only to windows whose class has CS_DBLCLKS, as the default class chosen by
// CWnd::PreCreateWindow does; otherwise the second press is another WM_LBUTTONDOWN.
#define ON_WM_LBUTTONDBLCLK() DVR_WM_ENTRY(WM_LBUTTONDBLCLK, kMouse, void (CWnd::*)(UINT, CPoint), OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() DVR_WM_ENTRY(WM_RBUTTONDOWN, kMouse, void (CWnd::*)(UINT, CPoint), OnRButtonDown)
#define ON_WM_RBUTTONUP() DVR_WM_ENTRY(WM_RBUTTONUP, kMouse, void (CWnd::*)(UINT, CPoint), OnRButtonUp)
#define ON_WM_MBUTTONDOWN() DVR_WM_ENTRY(WM_MBUTTONDOWN, kMouse, void (CWnd::*)(UINT, CPoint), OnMButtonDown)
#define ON_WM_MBUTTONUP() DVR_WM_ENTRY(WM_MBUTTONUP, kMouse, void (CWnd::*)(UINT, CPoint), OnMButtonUp)
#define ON_WM_MOUSEMOVE() DVR_WM_ENTRY(WM_MOUSEMOVE, kMouse, void (CWnd::*)(UINT, CPoint), OnMouseMove)
// Unlike the button messages, the wheel reports its point in screen coordinates, and the high word
// of wParam is a signed distance, 120 for one notch.
#define ON_WM_MOUSEWHEEL() DVR_WM_ENTRY(WM_MOUSEWHEEL, kMouseWheel, BOOL (CWnd::*)(UINT, short, CPoint), OnMouseWheel)
#define ON_WM_MOUSELEAVE() DVR_WM_ENTRY(WM_MOUSELEAVE, kVoid, void (CWnd::*)(), OnMouseLeave)
#define ON_WM_SETCURSOR() DVR_WM_ENTRY(WM_SETCURSOR, kSetCursor, BOOL (CWnd::*)(CWnd*, UINT, UINT), OnSetCursor)
#define ON_WM_NCHITTEST() DVR_WM_ENTRY(WM_NCHITTEST, kHitTest, LRESULT (CWnd::*)(CPoint), OnNcHitTest)
// The handler must validate the update region, as a CPaintDC does through BeginPaint, or WM_PAINT
// keeps coming.
#define ON_WM_PAINT() DVR_WM_ENTRY(WM_PAINT, kVoid, void (CWnd::*)(), OnPaint)
#define ON_WM_NCPAINT() DVR_WM_ENTRY(WM_NCPAINT, kVoid, void (CWnd::*)(), OnNcPaint)
#define ON_WM_ERASEBKGND() DVR_WM_ENTRY(WM_ERASEBKGND, kEraseBkgnd, BOOL (CWnd::*)(CDC*), OnEraseBkgnd)
#define ON_WM_CTLCOLOR() DVR_WM_ENTRY(WM_CTLCOLOR, kCtlColor, HBRUSH (CWnd::*)(CDC*, CWnd*, UINT), OnCtlColor)
#define ON_WM_DRAWITEM() DVR_WM_ENTRY(WM_DRAWITEM, kDrawItem, void (CWnd::*)(int, LPDRAWITEMSTRUCT), OnDrawItem)
#define ON_WM_MEASUREITEM() \
  DVR_WM_ENTRY(WM_MEASUREITEM, kMeasureItem, void (CWnd::*)(int, LPMEASUREITEMSTRUCT), OnMeasureItem)
#define ON_WM_DELETEITEM() \
  DVR_WM_ENTRY(WM_DELETEITEM, kDeleteItem, void (CWnd::*)(int, LPDELETEITEMSTRUCT), OnDeleteItem)
#define ON_WM_COMPAREITEM() \
  DVR_WM_ENTRY(WM_COMPAREITEM, kCompareItem, int (CWnd::*)(int, LPCOMPAREITEMSTRUCT), OnCompareItem)
// The message has only 16 bits for the thumb position, so a range beyond 65535 needs GetScrollInfo
// while tracking. The window's own bars send no control handle.
#define ON_WM_HSCROLL() DVR_WM_ENTRY(WM_HSCROLL, kScroll, void (CWnd::*)(UINT, UINT, CScrollBar*), OnHScroll)
#define ON_WM_VSCROLL() DVR_WM_ENTRY(WM_VSCROLL, kScroll, void (CWnd::*)(UINT, UINT, CScrollBar*), OnVScroll)
#define ON_WM_GETDLGCODE() DVR_WM_ENTRY(WM_GETDLGCODE, kUintVoid, UINT (CWnd::*)(), OnGetDlgCode)
// The system uses the low four bits of nID, so mask them before comparing: 0xF012 & 0xFFF0 gives
// 0xF010, SC_MOVE.
#define ON_WM_SYSCOMMAND() DVR_WM_ENTRY(WM_SYSCOMMAND, kSysCommand, void (CWnd::*)(UINT, LPARAM), OnSysCommand)
#define ON_WM_CAPTURECHANGED() DVR_WM_ENTRY(WM_CAPTURECHANGED, kWndFromL, void (CWnd::*)(CWnd*), OnCaptureChanged)
#define ON_WM_WINDOWPOSCHANGED() \
  DVR_WM_ENTRY(WM_WINDOWPOSCHANGED, kWindowPos, void (CWnd::*)(WINDOWPOS*), OnWindowPosChanged)
#define ON_WM_WINDOWPOSCHANGING() \
  DVR_WM_ENTRY(WM_WINDOWPOSCHANGING, kWindowPos, void (CWnd::*)(WINDOWPOS*), OnWindowPosChanging)
// When the BOOL is FALSE, lParam points to a single RECT, so only rgrc[0] of the parameters may be
// used.
#define ON_WM_NCCALCSIZE() \
  DVR_WM_ENTRY(WM_NCCALCSIZE, kNcCalcSize, void (CWnd::*)(BOOL, NCCALCSIZE_PARAMS*), OnNcCalcSize)
#define ON_WM_QUERYDRAGICON() DVR_WM_ENTRY(WM_QUERYDRAGICON, kCursorVoid, HCURSOR (CWnd::*)(), OnQueryDragIcon)
#define ON_WM_DROPFILES() DVR_WM_ENTRY(WM_DROPFILES, kDropFiles, void (CWnd::*)(HDROP), OnDropFiles)
// The point is in screen coordinates, and is (-1, -1) when the menu was asked for from the
// keyboard.
#define ON_WM_CONTEXTMENU() DVR_WM_ENTRY(WM_CONTEXTMENU, kContextMenu, void (CWnd::*)(CWnd*, CPoint), OnContextMenu)
#define ON_WM_INITMENUPOPUP() \
  DVR_WM_ENTRY(WM_INITMENUPOPUP, kInitMenuPopup, void (CWnd::*)(CMenu*, UINT, BOOL), OnInitMenuPopup)

// Adding WM_REFLECT_BASE keeps a message reflected to a control apart from the same message sent
// to it as a parent. CWnd has no CtlColor, DrawItem, MeasureItem, HScroll or VScroll, so a class
// using a reflect entry must declare or inherit the handler, or it does not compile.
#define ON_WM_CTLCOLOR_REFLECT() \
  DVR_WM_ENTRY(WM_REFLECT_BASE + WM_CTLCOLOR, kReflectCtlColor, HBRUSH (CWnd::*)(CDC*, UINT), CtlColor)
#define ON_WM_DRAWITEM_REFLECT() \
  DVR_WM_ENTRY(WM_REFLECT_BASE + WM_DRAWITEM, kReflectDrawItem, void (CWnd::*)(LPDRAWITEMSTRUCT), DrawItem)
#define ON_WM_MEASUREITEM_REFLECT() \
  DVR_WM_ENTRY(WM_REFLECT_BASE + WM_MEASUREITEM, kReflectMeasureItem, void (CWnd::*)(LPMEASUREITEMSTRUCT), MeasureItem)
// No CScrollBar* is passed, because the object handling the message is the scrolling control
// itself.
#define ON_WM_HSCROLL_REFLECT() DVR_WM_ENTRY(WM_REFLECT_BASE + WM_HSCROLL, kReflectScroll, void (CWnd::*)(UINT, UINT), HScroll)
#define ON_WM_VSCROLL_REFLECT() DVR_WM_ENTRY(WM_REFLECT_BASE + WM_VSCROLL, kReflectScroll, void (CWnd::*)(UINT, UINT), VScroll)
