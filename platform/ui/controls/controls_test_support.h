// What the control tests share: a parent window that records the
// notifications its controls send, and painting a control into a canvas.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/input_injection.h"
#include "platform/gdi/test_canvas.h"
#include "platform/ui/controls/control_support.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_test_support.h"

namespace dvr::testing {

struct Heard {
  UINT message;
  int id;
  int code;  // WM_COMMAND's notification or WM_NOTIFY's code
};

// A top-level window whose procedure records WM_COMMAND and WM_NOTIFY
// (and answers WM_NOTIFY with `notifyAnswer`).
class ControlParent {
 public:
  ControlParent();
  ~ControlParent();
  ControlParent(const ControlParent&) = delete;
  ControlParent& operator=(const ControlParent&) = delete;

  HWND hwnd() const { return hwnd_; }
  HWND Add(LPCSTR cls, LPCSTR text, DWORD style, int x, int y, int w, int h, int id);
  // The codes heard for control `id` (WM_COMMAND notifications).
  std::vector<int> Codes(int id) const;
  int Count(int id, int code) const;
  void Clear() { heard.clear(); }

  std::vector<Heard> heard;
  LRESULT notifyAnswer = 0;
  std::vector<DRAWITEMSTRUCT> drawn;
  std::vector<std::pair<UINT, int>> scrolls;  // WM_VSCROLL / WM_HSCROLL codes and positions

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  HWND hwnd_;
};

// Handles every waiting message as a message loop does, keys becoming
// characters on the way.
inline void PumpInput() {
  MSG msg;
  while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

// Screen coordinates of a point of a window's client area.
inline POINT OnScreen(HWND hwnd, int x, int y) {
  POINT p{x, y};
  ClientToScreen(hwnd, &p);
  return p;
}
// A click as a person makes it, then the messages it caused handled.
inline void ClickAt(HWND hwnd, int x, int y) {
  POINT p = OnScreen(hwnd, x, y);
  inject::Click(p.x, p.y);
  PumpInput();
}
inline void Press(BYTE vk) {
  inject::PressKey(vk);
  PumpInput();
}
inline void Type(const std::string& text) {
  inject::TypeText(text);
  PumpInput();
}

inline LPARAM Pt(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

// Types text as WM_CHAR messages sent to `hwnd`.
inline void TypeChars(HWND hwnd, const std::string& text) {
  for (unsigned char c : text) SendMessage(hwnd, WM_CHAR, c, 1);
}
inline void Key(HWND hwnd, WPARAM vk) {
  SendMessage(hwnd, WM_KEYDOWN, vk, 1);
  SendMessage(hwnd, WM_KEYUP, vk, 1);
}

inline std::string TextOf(HWND hwnd) {
  char buffer[512] = {};
  GetWindowText(hwnd, buffer, sizeof buffer);
  return buffer;
}

// Paints the control into a canvas of its client size (WM_PAINT with the
// canvas's DC, as WM_PRINTCLIENT does).
inline void PaintInto(HWND control, Canvas& canvas) { SendMessage(control, WM_PAINT, reinterpret_cast<WPARAM>(canvas.dc), 0); }

// Every pixel of a canvas, row by row.
std::vector<COLORREF> PixelsOf(const Canvas& canvas);

}  // namespace dvr::testing
