// The one window of a stand-in program: a program outside the suite that a
// small program of the tests plays, such as a sibling program the suite
// sends messages to. Its messages go to the stand-in's own procedure; the
// window's end ends the program's message loop.
#pragma once

#include "platform/ui/ui.h"

namespace dvr::testing {

namespace stand_in_window {
inline WNDPROC g_proc = nullptr;

inline LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) PostQuitMessage(0);
  return g_proc(hwnd, message, wParam, lParam);
}
}  // namespace stand_in_window

// Opens a top-level window `size` pixels square of class `className`,
// titled `title`, whose messages `proc` handles (WM_CREATE included), and
// handles this thread's messages until the window is destroyed. 0 then; 1
// when the class could not be registered, 2 when the window could not be
// made.
inline int RunStandInWindow(const char* className, const char* title, int size, WNDPROC proc) {
  stand_in_window::g_proc = proc;
  WNDCLASS wc{};
  wc.lpfnWndProc = stand_in_window::Proc;
  wc.lpszClassName = className;
  if (!RegisterClass(&wc)) return 1;
  if (!CreateWindowEx(0, className, title, WS_OVERLAPPEDWINDOW, 0, 0, size, size, HWND(), nullptr, nullptr, nullptr))
    return 2;
  MSG msg;
  while (GetMessage(&msg, HWND(), 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return 0;
}

}  // namespace dvr::testing
