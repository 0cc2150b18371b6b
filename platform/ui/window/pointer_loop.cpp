/*
 * Runs a nested message loop on the calling thread until a press ends. RunPointerLoop takes the
 * capture and calls Step until it answers false; Step handles one queued message or, with the
 * queue empty, leaves it to WaitWhileHeld to sleep or fire a repeat. The repeat deadline lives in
 * RunPointerLoop and is passed down by pointer.
 */
#include "platform/ui/window/pointer_loop.h"

#include "platform/ui/window/input_port.h"
#include "platform/kernel/kernel_time.h"
#include "platform/ui/queue/message_queue.h"
#include "platform/ui/queue/pump.h"

namespace dvr::ui {
namespace {

bool IsMouse(UINT message) {
  return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK);
}

bool IsKey(UINT message) { return message >= WM_KEYFIRST && message <= WM_KEYLAST; }

bool ButtonHeld() { return GetAsyncKeyState(VK_LBUTTON) < 0; }

// Waits for input while the button is held; false when the button is up.
bool WaitWhileHeld(PointerLoop& loop, DWORD* nextRepeat) {
  if (!ButtonHeld()) return false;
  const DWORD every = loop.RepeatMs();
  if (every == INFINITE) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT);
    return true;
  }
  const DWORD now = GetTickCount();
  // The signed difference survives the tick count's wrap: a deadline of 5 seen at 0xFFFFFFFB is 10
  // ms ahead, not long past.
  if (static_cast<int>(*nextRepeat - now) <= 0) {
    // The next deadline counts from `now`, not from the old one, so a late repeat is not made up
    // for by a burst.
    loop.OnRepeat();
    *nextRepeat = now + every;
    return true;
  }
  MsgWaitForMultipleObjects(0, nullptr, FALSE, *nextRepeat - now, QS_ALLINPUT);
  return true;
}

// One message or wait; false when the loop is over.
bool Step(HWND hwnd, PointerLoop& loop, DWORD* nextRepeat) {
  if (!IsWindow(hwnd) || GetCapture() != hwnd) return false;
  MSG msg;
  if (!PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
    if (WaitWhileHeld(loop, nextRepeat)) return true;
    POINT pointer{};
    GetCursorPos(&pointer);
    loop.OnPointer(pointer, true);
    return false;
  }
  if (msg.message == WM_QUIT) {
    PostQuitMessage(static_cast<int>(msg.wParam));
    return false;
  }
  if (IsMouse(msg.message)) {
    const bool released = msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP;
    // A release ends the loop whatever OnPointer answers.
    return loop.OnPointer(msg.pt, released) && !released;
  }
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
    loop.OnEscape();
    return false;
  }
  if (!IsKey(msg.message)) DispatchMessage(&msg);
  return true;
}

}  // namespace

void RunPointerLoop(HWND hwnd, PointerLoop& loop) {
  SetCapture(hwnd);
  const DWORD every = loop.RepeatMs();
  // The first repeat waits longer, as a held key does.
  DWORD nextRepeat = GetTickCount() + (every == INFINITE ? 0 : every * 4);
  loop.OnStart();
  while (Step(hwnd, loop, &nextRepeat)) {
  }
  // Another window may hold the capture by now; it must keep it.
  if (GetCapture() == hwnd) ReleaseCapture();
}

}  // namespace dvr::ui
