// The modal loop of a press that the window layer follows itself until the
// button goes up: moving a window by its caption, working a window's
// scroll bar.
//
// RunPointerLoop takes the capture for `hwnd` and takes the calling
// thread's messages: each mouse message goes to OnPointer with the point
// where the pointer was when the message was posted (screen coordinates),
// so moves queued before the window changed still count from where they
// happened; Escape calls OnEscape and ends; other key and mouse messages
// are swallowed; everything else is dispatched. The loop ends when
// OnPointer answers false, at the left button's release (a WM_xLBUTTONUP,
// or an empty queue with the button up: OnPointer then gets the pointer's
// last position with `released`), when the capture is taken away or the
// window is destroyed, and at WM_QUIT (posted again for the outer loop).
// While the button is held and nothing is queued, the loop waits for
// input, and for RepeatMs (on the clock) when it is not INFINITE, calling
// OnRepeat each time it passes.
//
// Tests inject the whole gesture (press, moves, release) before letting
// their loop run, or advance virtual time for the repeats they want.
#pragma once

#include "platform/ui/window/window.h"

namespace dvr::ui {

class PointerLoop {
 public:
  virtual ~PointerLoop() = default;
  // Once the capture is taken and the repeat clock runs, before the
  // first message.
  virtual void OnStart() {}
  // False ends the loop.
  virtual bool OnPointer(POINT screen, bool released) = 0;
  virtual void OnEscape() {}
  virtual DWORD RepeatMs() const { return INFINITE; }
  virtual void OnRepeat() {}
};

void RunPointerLoop(HWND hwnd, PointerLoop& loop);

}  // namespace dvr::ui
