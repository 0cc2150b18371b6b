// Layered windows with a constant opacity, and AnimateWindow's fading.
//
// A top-level window with WS_EX_LAYERED takes an opacity (alpha, 0 clear to
// 255 opaque) through SetLayeredWindowAttributes. The opacity is part of the
// window's state: GetLayeredWindowAttributes reads it back, and a display
// that can blend windows shows the window at that opacity. The headless
// display and the window's PNG pictures keep full colour: a picture shows
// what the window paints, not how transparent it stands.
//
// AnimateWindow shows or hides a top-level window of the calling thread.
// With AW_BLEND it fades: the window becomes layered for the duration, its
// opacity steps from 0 to 255 (showing; the window is shown and painted at
// once at opacity 0) or down to 0 (hiding; then it is hidden), every 10 ms
// of the platform clock (platform/base/clock.h), so virtual time drives it
// in tests; afterwards the window's own layered state (style and opacity)
// is as before. The call returns when the animation is over; it handles no
// messages meanwhile, as on Windows. Without AW_BLEND the window is shown
// or hidden at once: the sliding and rolling effects are not drawn.
// AW_ACTIVATE activates the window it shows; without it the window is shown
// without activation.
//
// CS_DROPSHADOW is accepted as a class style; no display here draws the
// shadow.
//
// Errors: ERROR_INVALID_WINDOW_HANDLE for a handle that is not a window;
// ERROR_ACCESS_DENIED for a window of another process (and, for
// AnimateWindow, of another thread); ERROR_INVALID_PARAMETER for a window
// without WS_EX_LAYERED, flags without LWA_ALPHA, AnimateWindow on a child
// window or on a window that already has the visibility asked for;
// ERROR_NOT_SUPPORTED for LWA_COLORKEY (no caller keys a colour out).
// Thread-safe apart from AnimateWindow's thread rule.
#pragma once

#include "platform/ui/core/messages.h"

#define WS_EX_LAYERED 0x00080000u

#define LWA_COLORKEY 0x00000001u
#define LWA_ALPHA 0x00000002u

#define AW_HOR_POSITIVE 0x00000001u
#define AW_HOR_NEGATIVE 0x00000002u
#define AW_VER_POSITIVE 0x00000004u
#define AW_VER_NEGATIVE 0x00000008u
#define AW_CENTER 0x00000010u
#define AW_HIDE 0x00010000u
#define AW_ACTIVATE 0x00020000u
#define AW_SLIDE 0x00040000u
#define AW_BLEND 0x00080000u

#ifndef CS_DROPSHADOW
#define CS_DROPSHADOW 0x00020000
#endif

BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF colorKey, BYTE alpha, DWORD flags);
// FALSE (ERROR_INVALID_PARAMETER) for a window that is not layered or was
// given no opacity yet. Null out pointers are skipped.
BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* colorKey, BYTE* alpha, DWORD* flags);
// `time`: the length of the fade in milliseconds.
BOOL AnimateWindow(HWND hwnd, DWORD time, DWORD flags);

using ANIMATEWINDOWPROC = BOOL (*)(HWND, DWORD, DWORD);
