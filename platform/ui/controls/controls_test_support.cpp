/*
 * Gives control tests a real parent window that records what its children send. The constructor
 * creates the window and stores the object's address in it; Proc finds the object there and
 * appends notifications, draw requests and scroll messages to its lists. Tests add controls with
 * Add, then read the record with Codes and Count.
 */
#include "platform/ui/controls/controls_test_support.h"

#include <algorithm>
#include <cstdlib>

namespace dvr::testing {

// Tests run without a screen.
[[maybe_unused]] const bool kHeadless = setenv("DVR_DISPLAY", "headless", 0) == 0;
LRESULT CALLBACK ControlParent::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<ControlParent*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
  // Messages sent during creation arrive before the constructor has stored the address.
  if (!self) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_COMMAND:
      self->heard.push_back(Heard{message, LOWORD(wParam), HIWORD(wParam)});
      return 0;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      self->heard.push_back(Heard{message, static_cast<int>(header->idFrom), static_cast<int>(header->code)});
      return self->notifyAnswer;
    }
    case WM_DRAWITEM:
      // Copied, because the sender's record may live only as long as the message, as in
      // PaintCombo.
      self->drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_VSCROLL:
    case WM_HSCROLL:
      self->scrolls.emplace_back(LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam)));
      return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

ControlParent::ControlParent() {
  // Static, so the class is registered once however many parents are made.
  static const std::string name = RegisterTestClass("ControlParent", &ControlParent::Proc);
  hwnd_ = CreateWindowEx(0, name.c_str(), "parent", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400, 300, HWND(), nullptr,
                         nullptr, nullptr);
  SetWindowLongPtr(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetForegroundWindow(hwnd_);
}

ControlParent::~ControlParent() {
  // A test may have destroyed the window already. Otherwise its last messages still find the
  // object's members alive.
  if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
  PumpPending();
}

HWND ControlParent::Add(LPCSTR cls, LPCSTR text, DWORD style, int x, int y, int w, int h, int id) {
  return CreateWindowEx(0, cls, text, style | WS_CHILD | WS_VISIBLE, x, y, w, h, hwnd_,
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
}

std::vector<int> ControlParent::Codes(int id) const {
  std::vector<int> codes;
  for (const Heard& h : heard) {
    if (h.id == id) codes.push_back(h.code);
  }
  return codes;
}

int ControlParent::Count(int id, int code) const {
  return static_cast<int>(std::count_if(heard.begin(), heard.end(), [&](const Heard& h) { return h.id == id && h.code == code; }));
}

std::vector<COLORREF> PixelsOf(const Canvas& canvas) {
  std::vector<COLORREF> pixels;
  // Goes row by row, so (x, y) lands at y * width + x: in a canvas 10 wide, (3, 2) is element 23.
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) pixels.push_back(canvas.At(x, y));
  }
  return pixels;
}

}  // namespace dvr::testing
