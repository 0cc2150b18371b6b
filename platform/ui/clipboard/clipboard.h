// The clipboard, shared by every window of every process of the system
// root.
//
// One window at a time has it open (OpenClipboard; another opener in this
// process gets FALSE with ERROR_ACCESS_DENIED until CloseClipboard).
// EmptyClipboard makes the opener the owner and clears every format; the
// owner it replaces (any window of the root, this one included) is sent
// WM_DESTROYCLIPBOARD first, answered within two seconds or left alone;
// SetClipboardData copies the block's bytes and takes the block (the
// caller must not free it; the clipboard frees it when its contents
// change). GetClipboardData answers a block the clipboard owns, valid
// until the contents change. The contents reach the other processes of
// the root when CloseClipboard ends an open that changed them (they are
// written to <root>/run/clipboard.dat, replaced whole), and each read
// takes the newest contents.
//
// Formats: CF_TEXT (text ending in a zero byte) and the others below are
// kept as bytes; RegisterClipboardFormat gives a number from 0xC000 that
// every process of the root agrees on (the numbers are shared with
// RegisterWindowMessage, as on Windows). Delayed rendering (a null block)
// is not offered.
//
// Errors: ERROR_CLIPBOARD_NOT_OPEN for a call that needs an open
// clipboard, ERROR_INVALID_HANDLE for a block that is no block.
#pragma once

#include "platform/ui/clipboard/global_memory.h"
#include "platform/ui/ui.h"

#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_DIB 8
#define CF_UNICODETEXT 13
#define CF_HDROP 15

#ifndef WM_DESTROYCLIPBOARD
#define WM_DESTROYCLIPBOARD 0x0307
#endif

#ifndef ERROR_CLIPBOARD_NOT_OPEN
#define ERROR_CLIPBOARD_NOT_OPEN 1418L
#endif

BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
HANDLE SetClipboardData(UINT format, HANDLE data);
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
int CountClipboardFormats();
UINT EnumClipboardFormats(UINT format);  // the next format after `format` (0 first), 0 at the end
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();
DWORD GetClipboardSequenceNumber();
UINT RegisterClipboardFormat(LPCSTR name);

#define RegisterClipboardFormatA RegisterClipboardFormat
