// Menus: pop-up menus built in code or loaded from the resource table, the
// window's system menu, and TrackPopupMenu.
//
// A menu is a list of items (strings, separators, sub-menus) with a
// command id and a state (checked, grayed) each. Handles are valid in the
// creating process only, from any thread (the table is locked). A handle
// from LoadMenu becomes a full menu the first time it is used here;
// sub-menus of a loaded menu are menus of their own (GetSubMenu) and
// belong to it: DestroyMenu of the top destroys them too, as does
// destroying a menu that holds a sub-menu added with MF_POPUP.
//
// TrackPopupMenu(Ex) shows the menu at a screen point for the owner
// window: the owner first gets WM_ENTERMENULOOP and WM_INITMENUPOPUP
// (for each menu as it opens, so it can check and gray items), at the end
// WM_EXITMENULOOP. The choice is returned with TPM_RETURNCMD; otherwise
// WM_COMMAND (or WM_SYSCOMMAND for the system menu) is posted to the
// owner and TRUE returned. Nothing chosen: 0. Where nobody looks at the
// screen (headless display, tests) the choice comes from the scripted
// answers (platform/ui/answer_script.h, Kind::kMenu: ChooseMenuItem); a
// script that names a grayed or absent item is a fault and is reported as
// one. On the SDL display the menu is a real pop-up window, driven by the
// mouse and the arrow, Enter and Escape keys.
//
// Errors: ERROR_INVALID_MENU_HANDLE for a handle that is no menu,
// ERROR_INVALID_PARAMETER for a bad position.
#pragma once

#include "platform/ui/dialog/resources.h"
#include "platform/ui/ui.h"

#define MF_INSERT 0x0000u
#define MF_CHANGE 0x0080u
#define MF_APPEND 0x0100u
#define MF_DELETE 0x0200u
#define MF_REMOVE 0x1000u
#define MF_BYCOMMAND 0x0000u
#define MF_BYPOSITION 0x0400u
#define MF_SEPARATOR 0x0800u
#define MF_ENABLED 0x0000u
#define MF_GRAYED 0x0001u
#define MF_DISABLED 0x0002u
#define MF_UNCHECKED 0x0000u
#define MF_CHECKED 0x0008u
#define MF_STRING 0x0000u
#define MF_BITMAP 0x0004u
#define MF_OWNERDRAW 0x0100u
#define MF_POPUP 0x0010u
#define MF_MENUBARBREAK 0x0020u
#define MF_MENUBREAK 0x0040u
#define MF_DEFAULT 0x1000u
#define MF_HILITE 0x0080u

#define TPM_LEFTBUTTON 0x0000u
#define TPM_RIGHTBUTTON 0x0002u
#define TPM_LEFTALIGN 0x0000u
#define TPM_CENTERALIGN 0x0004u
#define TPM_RIGHTALIGN 0x0008u
#define TPM_TOPALIGN 0x0000u
#define TPM_VCENTERALIGN 0x0010u
#define TPM_BOTTOMALIGN 0x0020u
#define TPM_NONOTIFY 0x0080u
#define TPM_RETURNCMD 0x0100u

#define SC_SIZE 0xF000
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_CLOSE 0xF060
#define SC_RESTORE 0xF120

#ifndef ERROR_INVALID_MENU_HANDLE
#define ERROR_INVALID_MENU_HANDLE 1401L
#endif

struct TPMPARAMS {
  UINT cbSize;
  RECT rcExclude;
};
using LPTPMPARAMS = TPMPARAMS*;

HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);

// `item` is the command id, or the sub-menu's handle with MF_POPUP.
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR item, LPCSTR text);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCSTR text);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCSTR text);
// DeleteMenu destroys a sub-menu at that place; RemoveMenu hands it back.
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);

// The previous MF_CHECKED / MF_GRAYED | MF_DISABLED bits, -1 when there is
// no such item.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);  // -1 when absent

int GetMenuItemCount(HMENU menu);            // -1 for a bad handle
UINT GetMenuItemID(HMENU menu, int position);  // -1 for a sub-menu or nothing
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags);

// The window's own copy of the standard system menu (Restore, Move, Size,
// Minimize, Maximize, Close); `revert` TRUE drops the copy.
HMENU GetSystemMenu(HWND hwnd, BOOL revert);

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params);

#define AppendMenuA AppendMenu
#define InsertMenuA InsertMenu
#define ModifyMenuA ModifyMenu
#define GetMenuStringA GetMenuString
