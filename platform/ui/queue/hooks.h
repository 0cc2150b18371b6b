// Hooks: SetWindowsHookEx / CallNextHookEx / UnhookWindowsHookEx.
//
// Only WH_CBT with HCBT_CREATEWND is here, which is what a class library
// needs to meet a window between its creation and its first message: the
// hook runs inside CreateWindowEx on the creating thread, after the window
// exists (its handle is valid, GWLP_WNDPROC can be replaced) and before
// WM_NCCREATE. wParam is the new window, lParam a CBT_CREATEWND whose
// CREATESTRUCT the hook may change; a nonzero result refuses the window
// (CreateWindowEx returns NULL and no message is sent).
//
// threadId: the thread whose windows are watched (0: every thread of this
// process). The newest hook runs first and passes on with CallNextHookEx.
// The module handle is not used. Errors: another hook kind gives NULL with
// ERROR_INVALID_HOOK_FILTER, a null procedure ERROR_INVALID_PARAMETER, an
// unknown hook handle ERROR_INVALID_HOOK_HANDLE.
#pragma once

#include "platform/ui/core/messages.h"
#include "platform/ui/core/ui_errors.h"

using HHOOK = struct HHOOK__*;
using HOOKPROC = LRESULT (*)(int code, WPARAM wParam, LPARAM lParam);

#define WH_CBT 5
#define HCBT_CREATEWND 3

struct CBT_CREATEWND {
  CREATESTRUCT* lpcs;
  HWND hwndInsertAfter;
};
using LPCBT_CREATEWND = CBT_CREATEWND*;

HHOOK SetWindowsHookEx(int idHook, HOOKPROC proc, HINSTANCE module, DWORD threadId);
BOOL UnhookWindowsHookEx(HHOOK hook);
// Called from inside a hook: calls the next hook of the chain that watches
// the calling thread; 0 when there is none. The chain position is the hook
// running on the thread, so `hook` is not needed (as on Windows).
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);

#define SetWindowsHookExA SetWindowsHookEx
