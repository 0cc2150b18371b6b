// Internal: lookups the window code shares.
#pragma once

#include <memory>

#include "platform/gdi/gdi_types.h"
#include "platform/ui/core/ui_state.h"
#include "platform/ui/process/wire.h"

namespace dvr::ui {

// Under UiLock: the class of a name or atom, or null.
std::shared_ptr<WindowClass> FindClassLocked(LPCSTR name);

// Asks the process owning a foreign handle about the window; false with
// ERROR_INVALID_WINDOW_HANDLE when it is not a live window.
bool QueryForeignWindow(HWND hwnd, Reply* reply);

// Runs the WH_CBT hooks watching the calling thread with HCBT_CREATEWND;
// true when one refuses the window.
bool CbtCreateRefused(HWND hwnd, CREATESTRUCT* cs);

// Publishes or withdraws a top-level window in the directory other
// processes read, as its state says (not for message-only windows).
void UpdatePublication(HWND hwnd);

// Sends WM_SHOWWINDOW / changes WS_VISIBLE; the previous visibility.
BOOL ApplyShow(HWND hwnd, bool show, bool activate);

// WM_CTLCOLOR*'s default: the DC gets the colours of that kind of control
// (window colours for edits and lists, button face for the others,
// opaque) and the answer is the matching system brush.
HBRUSH DefaultControlColors(HDC dc, UINT message);

// Called by DispatchMessage with each mouse message (WM_MOUSEFIRST ..
// WM_MOUSELAST) before the window's procedure sees it; one observer for
// the process, set once (the tooltips watching their tools).
void SetMouseDispatchObserver(void (*observer)(const MSG& msg));

}  // namespace dvr::ui
