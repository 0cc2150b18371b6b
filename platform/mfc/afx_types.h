// Types and numbers the class library needs before the layers that will own
// them exist.
//
// Drawing (CDC), menus (CMenu), scroll bars (CScrollBar) and document
// creation (CCreateContext) come with later layers: handler signatures name
// them through forward declarations here, so that message-map code reads the
// same now and later. Handle types are declared as the other layers declare
// them (`struct X__*` aliases), which C++ lets several headers repeat.
//
// The owner-draw and notification records come from the window layer
// (notify.h), the non-client size record with its messages (messages.h).
#pragma once

#include "platform/ui/core/messages.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/core/notify.h"

// Marks message handlers in class declarations; expands to nothing.
#define afx_msg

using HDC = struct HDC__*;
using HDROP = struct HDROP__*;

class CDC;
class CMenu;
class CScrollBar;
class CCreateContext;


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

