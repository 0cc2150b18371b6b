// The tooltip (tooltips_class32): a small top-level pop-up that shows a
// tool's text when the pointer rests on the tool.
//
// Tools are registered with TTM_ADDTOOL (a TOOLINFO: a rectangle of a
// window with an id, or a whole window with TTF_IDISHWND, and a text the
// control copies; LPSTR_TEXTCALLBACK asks the tool's window with
// WM_NOTIFY TTN_GETDISPINFO each time). The control does not watch the
// pointer itself: the owner relays the tool windows' mouse messages with
// TTM_RELAYEVENT, or a tool added with TTF_SUBCLASS has the mouse messages
// its window is dispatched relayed by the control itself (the window's
// procedure is left as it is).
// After the pointer rests on a tool for the initial delay the tip shows
// near the pointer; it hides after the auto-pop delay, when the pointer
// leaves the tool, or on a button press. Delays (TTM_SETDELAYTIME; default
// 500 ms initial, 5000 ms auto-pop) run on the clock. Inactive
// (TTM_ACTIVATE FALSE) tooltips show nothing. Without TTS_ALWAYSTIP a tip
// shows only while the tool's top-level window is the active one.
// TTN_SHOW and TTN_POP reach the tool's window as WM_NOTIFY.
#pragma once

#include "platform/ui/core/notify.h"
#include "platform/ui/window/window.h"

#define TOOLTIPS_CLASS "tooltips_class32"

#define TTS_ALWAYSTIP 0x01L
#define TTS_NOPREFIX 0x02L

#define TTF_IDISHWND 0x0001u
#define TTF_CENTERTIP 0x0002u
#define TTF_SUBCLASS 0x0010u
#define TTF_TRANSPARENT 0x0100u

#define TTDT_AUTOMATIC 0
#define TTDT_RESHOW 1
#define TTDT_AUTOPOP 2
#define TTDT_INITIAL 3

#define TTM_ACTIVATE (WM_USER + 1)
#define TTM_SETDELAYTIME (WM_USER + 3)
#define TTM_ADDTOOL (WM_USER + 4)
#define TTM_DELTOOL (WM_USER + 5)
#define TTM_NEWTOOLRECT (WM_USER + 6)
#define TTM_RELAYEVENT (WM_USER + 7)
#define TTM_GETTOOLINFO (WM_USER + 8)
#define TTM_GETTEXT (WM_USER + 11)
#define TTM_UPDATETIPTEXT (WM_USER + 12)
#define TTM_GETTOOLCOUNT (WM_USER + 13)
#define TTM_GETDELAYTIME (WM_USER + 21)
#define TTM_POP (WM_USER + 28)
#define TTM_SETMAXTIPWIDTH (WM_USER + 24)

#define TTN_FIRST (0u - 520u)
#define TTN_GETDISPINFO (TTN_FIRST - 0)
#define TTN_SHOW (TTN_FIRST - 1)
#define TTN_POP (TTN_FIRST - 2)
#define TTN_NEEDTEXT TTN_GETDISPINFO

#define LPSTR_TEXTCALLBACK (reinterpret_cast<LPSTR>(static_cast<LONG_PTR>(-1)))

struct TOOLINFO {
  UINT cbSize;
  UINT uFlags;
  HWND hwnd;
  UINT_PTR uId;
  RECT rect;
  HINSTANCE hinst;
  LPSTR lpszText;
  LPARAM lParam;
  void* lpReserved;
};
using LPTOOLINFO = TOOLINFO*;
using TOOLINFOA = TOOLINFO;
using TTTOOLINFO = TOOLINFO;
using TTTOOLINFOA = TOOLINFO;

// TTN_GETDISPINFO's record: the tool's window fills lpszText (or szText).
struct NMTTDISPINFO {
  NMHDR hdr;
  LPSTR lpszText;
  char szText[80];
  HINSTANCE hinst;
  UINT uFlags;
  LPARAM lParam;
};
using LPNMTTDISPINFO = NMTTDISPINFO*;
