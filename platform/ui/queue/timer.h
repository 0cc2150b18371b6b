// Timers: SetTimer, SetCoalescableTimer / KillTimer.
//
// A timer belongs to the thread that owns its window (or, with a NULL
// window, to the calling thread). It does not queue messages: when the
// thread's queue has no posted message and no WM_QUIT for the caller's
// filter, retrieval hands out a WM_TIMER (wParam: the id, lParam: the
// TIMERPROC or 0) for a timer that fell due, so there is never more than
// one WM_TIMER of a timer waiting, however late the thread is. The next
// expiry is one period after the one just handed out, or one period after
// now when the thread fell behind by more than a period. All timing runs on
// the clock (platform/base/clock.h): under virtual time a test advances the
// clock and sees exactly the timers that fell due.
//
// A timer with a TIMERPROC is delivered by DispatchMessage calling
// proc(hwnd, WM_TIMER, id, GetTickCount()). Periods below
// USER_TIMER_MINIMUM are raised to it.
#pragma once

#include "platform/ui/core/messages.h"
#include "platform/ui/core/ui_errors.h"

#define USER_TIMER_MINIMUM 0x0000000Au
#define USER_TIMER_MAXIMUM 0x7FFFFFFFu

// Tolerances of SetCoalescableTimer.
#define TIMERV_DEFAULT_COALESCING 0u
#define TIMERV_NO_COALESCING 0xFFFFFFFFu
#define TIMERV_COALESCING_MIN 1u
#define TIMERV_COALESCING_MAX 0x7FFFFFF5u

// With a window: creates or restarts the window's timer `id` (not 0, so
// that the result tells success; ERROR_INVALID_PARAMETER) and returns id.
// Without a
// window: restarts the calling thread's timer `id` when it exists, else
// creates one with a new id, and returns that id. 0 with
// ERROR_INVALID_WINDOW_HANDLE for a handle that is not a live window of this
// process.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
// SetTimer for a timer that may fire up to `toleranceMs` after it fell due:
// a thread that has nothing else to do sleeps on until then, and the timer
// fires with whatever wakes the thread first (another timer, a message), so
// timers of one thread share wake-ups instead of each costing its own.
// TIMERV_DEFAULT_COALESCING and TIMERV_NO_COALESCING: as SetTimer; other
// tolerances outside TIMERV_COALESCING_MIN..MAX fail with
// ERROR_INVALID_PARAMETER.
UINT_PTR SetCoalescableTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc, ULONG toleranceMs);
// FALSE with ERROR_INVALID_PARAMETER when there is no such timer.
BOOL KillTimer(HWND hwnd, UINT_PTR id);
