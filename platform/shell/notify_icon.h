// The tray icon (Shell_NotifyIcon) and the application bar (SHAppBarMessage).
//
// There is no system tray here: the icons a process adds are kept in a
// table of the process, which tests read (dvr::shell::TrayIcons) and
// "click" (dvr::shell::ClickTrayIcon), and which the display may show as
// it likes (the SDL display shows none). A click posts the icon's callback
// message to its window, wParam the icon's uID and lParam the mouse message
// (WM_LBUTTONDBLCLK, WM_RBUTTONUP, …), as the real tray does.
//
// Shell_NotifyIcon: NIM_ADD (FALSE when the window already has an icon of
// that uID, or the window does not exist), NIM_MODIFY and NIM_DELETE
// (FALSE when there is no such icon). uFlags say which of uCallbackMessage
// (NIF_MESSAGE), hIcon (NIF_ICON) and szTip (NIF_TIP) count. Icons of a
// destroyed window are dropped the next time the table is read.
//
// SHAppBarMessage answers as if no application bar (task bar) existed:
// ABM_GETSTATE 0, ABM_GETTASKBARPOS and ABM_GETAUTOHIDEBAR nothing (FALSE /
// NULL), ABM_SETSTATE accepted and changes nothing, ABM_NEW and the
// other bar calls FALSE. Thread-safe.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/ui.h"

#define NIM_ADD 0x00000000u
#define NIM_MODIFY 0x00000001u
#define NIM_DELETE 0x00000002u

#define NIF_MESSAGE 0x00000001u
#define NIF_ICON 0x00000002u
#define NIF_TIP 0x00000004u

struct NOTIFYICONDATA {
  DWORD cbSize;
  HWND hWnd;
  UINT uID;
  UINT uFlags;
  UINT uCallbackMessage;
  HICON hIcon;
  char szTip[128];
};
using PNOTIFYICONDATA = NOTIFYICONDATA*;
using NOTIFYICONDATAA = NOTIFYICONDATA;

BOOL Shell_NotifyIcon(DWORD dwMessage, PNOTIFYICONDATA lpData);
#define Shell_NotifyIconA Shell_NotifyIcon

#define ABM_NEW 0x00000000u
#define ABM_REMOVE 0x00000001u
#define ABM_QUERYPOS 0x00000002u
#define ABM_SETPOS 0x00000003u
#define ABM_GETSTATE 0x00000004u
#define ABM_GETTASKBARPOS 0x00000005u
#define ABM_ACTIVATE 0x00000006u
#define ABM_GETAUTOHIDEBAR 0x00000007u
#define ABM_SETAUTOHIDEBAR 0x00000008u
#define ABM_WINDOWPOSCHANGED 0x00000009u
#define ABM_SETSTATE 0x0000000Au

#define ABS_AUTOHIDE 0x0000001u
#define ABS_ALWAYSONTOP 0x0000002u

#define ABE_LEFT 0
#define ABE_TOP 1
#define ABE_RIGHT 2
#define ABE_BOTTOM 3

struct APPBARDATA {
  DWORD cbSize;
  HWND hWnd;
  UINT uCallbackMessage;
  UINT uEdge;
  RECT rc;
  LPARAM lParam;
};
using PAPPBARDATA = APPBARDATA*;

UINT_PTR SHAppBarMessage(DWORD dwMessage, PAPPBARDATA pData);

namespace dvr::shell {

struct TrayIcon {
  HWND window;
  UINT id;
  UINT callbackMessage;  // 0 while none was given
  HICON icon;
  std::string tip;
};

// The icons of this process, in the order they were added.
std::vector<TrayIcon> TrayIcons();
// Posts the icon's callback message with `mouseMessage`; false when there
// is no such icon or it has no callback message.
bool ClickTrayIcon(HWND window, UINT id, UINT mouseMessage);

}  // namespace dvr::shell
