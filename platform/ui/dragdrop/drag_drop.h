// Drag and drop between the windows of one process: drop targets
// registered per window, and the modal drag loop that carries data from a
// source to the target under the pointer. The class library's
// COleDataSource / COleDropTarget (platform/mfc/ole_*.h) sit on top.
//
// The loop is driven by the thread's own mouse and key messages (the
// display's, or injected ones): moves find the window under the pointer
// (WindowFromPoint, then up its parents to the first registered one) and
// tell the targets Enter / Over / Leave; releasing the left button drops
// on the current target; Escape (or losing the capture, or WM_QUIT, which
// is posted again) cancels, telling the current target Leave. While the
// pointer rests, the current target is asked Over again every 50 ms, so
// it may scroll; a left button found released then (let go where no window
// of this thread heard it) drops as well. Other messages are dispatched as usual, so windows keep
// painting. The key state handed to targets carries MK_LBUTTON,
// MK_CONTROL, MK_SHIFT as the messages tell them.
//
// Effects: a target answers with the effects it would take. When the
// answer holds both copy and move, Ctrl chooses copy and its absence move.
// The answer is limited to what the source allowed; DROPEFFECT_SCROLL is
// passed on to the target's next call but never becomes a result.
//
// Targets are called on the thread that runs the loop (the source's),
// whichever thread made the target's window; a target in another process
// is not reached. Registration is guarded by a lock; a target must stay
// alive until it is revoked.
#pragma once

#include <map>
#include <string>

#include "platform/ui/ui.h"

using DROPEFFECT = DWORD;
#define DROPEFFECT_NONE 0u
#define DROPEFFECT_COPY 1u
#define DROPEFFECT_MOVE 2u
#define DROPEFFECT_LINK 4u
#define DROPEFFECT_SCROLL 0x80000000u

#ifndef ERROR_NOT_FOUND
#define ERROR_NOT_FOUND 1168L
#endif

namespace dvr::dnd {

// The data carried: bytes by clipboard format (CF_TEXT, registered ones).
using Formats = std::map<UINT, std::string>;

// What the loop calls on the window under the pointer. `point` is in the
// window's client coordinates; `keys` the MK_ state.
class Target {
 public:
  virtual ~Target() = default;
  virtual DROPEFFECT Enter(HWND window, const Formats& data, DWORD keys, POINT point) = 0;
  virtual DROPEFFECT Over(HWND window, const Formats& data, DWORD keys, POINT point) = 0;
  virtual void Leave(HWND window) = 0;
  // The effect taken (DROPEFFECT_NONE when the target refused the data).
  virtual DROPEFFECT Drop(HWND window, const Formats& data, DROPEFFECT effect, POINT point) = 0;
};

// FALSE with ERROR_INVALID_WINDOW_HANDLE for no window,
// ERROR_ALREADY_EXISTS when the window has a target already.
BOOL RegisterTarget(HWND window, Target* target);
// FALSE with ERROR_NOT_FOUND when the window has none.
BOOL RevokeTarget(HWND window);
// The target of the window or its nearest registered ancestor; the window
// it was registered for goes to *registered.
Target* TargetFor(HWND window, HWND* registered);

// Runs the drag with `data`, `allowed` effects; answers the effect of the
// drop (DROPEFFECT_NONE when cancelled, dropped nowhere or refused). With
// `startRect` (screen coordinates) the drag begins only once the pointer
// leaves it; releasing the button inside answers DROPEFFECT_NONE at once.
// One drag at a time per process: a call during another answers
// DROPEFFECT_NONE with ERROR_BUSY.
DROPEFFECT DoDrag(const Formats& data, DROPEFFECT allowed, const RECT* startRect = nullptr);

}  // namespace dvr::dnd
