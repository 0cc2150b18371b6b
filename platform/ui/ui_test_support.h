// Helpers shared by the window layer's tests.
#pragma once

#include <functional>
#include <string>

#include "platform/base/clock.h"
#include "platform/ui/dialog/dialog_manager.h"
#include "platform/ui/queue/pump.h"
#include "platform/ui/ui.h"

namespace dvr::testing {

// Registers a class for one test under a name unique in the process (the
// class table outlives test cases); returns that name.
inline std::string RegisterTestClass(const std::string& base, WNDPROC proc, int wndExtra = 0) {
  static int serial = 0;
  std::string name = base + "#" + std::to_string(++serial);
  WNDCLASS wc{};
  wc.lpfnWndProc = proc;
  wc.cbWndExtra = wndExtra;
  wc.lpszClassName = name.c_str();
  RegisterClass(&wc);
  return name;
}

// Handles every message waiting in the calling thread's queue.
inline int PumpPending() {
  int count = 0;
  MSG msg;
  while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
    DispatchMessage(&msg);
    ++count;
  }
  return count;
}

// Handles the waiting messages through the dialog manager, as a modeless
// dialog's loop handles them.
inline void PumpDialog(HWND dialog) {
  MSG msg;
  while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
    if (!IsDialogMessage(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
}

// Handles this thread's messages until `done` holds; false when it did not
// within `milliseconds` (of the platform's clock).
inline bool PumpUntilHolds(const std::function<bool()>& done, int milliseconds = 10'000) {
  return PumpUntil(done, clock::DeadlineAfter(milliseconds)) == PumpResult::kDone;
}

// Virtual time for one test, real time again after it.
class VirtualClock {
 public:
  VirtualClock() { clock::UseVirtualTime(1'600'000'000'000'000); }
  ~VirtualClock() { clock::UseRealTime(); }
};

}  // namespace dvr::testing
