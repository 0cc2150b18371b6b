// What the skinned controls' tests share: a shown top-level window of the
// class library that records what its controls tell it, pictures built
// from coloured rectangles, and reading pixels off the screen.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/golden_picture.h"
#include "platform/display/input_injection.h"
#include "platform/mfc.h"
#include "platform/ui/ui_test_support.h"
#include "setup/controls/skin_notify_code.h"

namespace corvane::controls::testing {

inline constexpr COLORREF kBackdrop = RGB(0, 128, 128);

struct Note {
  int id;
  std::vector<int> values;  // the ints after the NMHDR
};

class SkinTestWindow : public CWnd {
 public:
  explicit SkinTestWindow(int width = 320, int height = 200) {
    static HBRUSH backdrop = ::CreateSolidBrush(kBackdrop);
    CreateEx(0, AfxRegisterWndClass(0, nullptr, backdrop), "skinned", WS_POPUP | WS_VISIBLE, 20, 20, width, height,
             HWND(), nullptr);
    ::SetForegroundWindow(m_hWnd);
    Pump();
  }
  ~SkinTestWindow() override {
    if (m_hWnd) DestroyWindow();
    Pump();
  }

  // Handles every waiting message, paints included.
  static void Pump() {
    MSG msg;
    while (::PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
    }
  }

  // Screen point of a point of a window's client area.
  static POINT Screen(HWND hwnd, int x, int y) {
    POINT p{x, y};
    ::ClientToScreen(hwnd, &p);
    return p;
  }

  // The colour shown at a client point of `hwnd`.
  static COLORREF PixelAt(HWND hwnd, int x, int y) {
    HDC dc = ::GetDC(hwnd);
    const COLORREF c = ::GetPixel(dc, x, y);
    ::ReleaseDC(hwnd, dc);
    return c;
  }

  std::string ComparedWith(const std::string& png) {
    Pump();
    return dvr::testing::CompareWindowWithPicture(m_hWnd, std::string(CORVANE_CONTROLS_TESTDATA) + "/" + png);
  }

  // Events of the skinned controls' notifications; `ints` per record.
  std::vector<Note> notes;
  int noteInts = 1;
  int erased = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NOTIFY) {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->code == kSkinNotifyCode) {
        const int* after = reinterpret_cast<const int*>(header + 1);
        notes.push_back(Note{static_cast<int>(header->idFrom), std::vector<int>(after, after + noteInts)});
      }
    }
    if (message == WM_ERASEBKGND) ++erased;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// A picture of `width` x `height` in `fill`, with rectangles painted on it.
struct Patch {
  RECT rect;
  COLORREF color;
};
inline HBITMAP MakePicture(int width, int height, COLORREF fill, std::initializer_list<Patch> patches) {
  HDC dc = ::CreateCompatibleDC(nullptr);
  HBITMAP bitmap = ::CreateCompatibleBitmap(dc, width, height);
  HGDIOBJ old = ::SelectObject(dc, bitmap);
  auto paint = [&](RECT r, COLORREF c) {
    HBRUSH brush = ::CreateSolidBrush(c);
    ::FillRect(dc, &r, brush);
    ::DeleteObject(brush);
  };
  paint(RECT{0, 0, width, height}, fill);
  for (const Patch& p : patches) paint(p.rect, p.color);
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  return bitmap;
}

// Deletes a test picture at the end of the scope.
class Picture {
 public:
  explicit Picture(HBITMAP bitmap) : bitmap_(bitmap) {}
  ~Picture() { ::DeleteObject(bitmap_); }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  operator HBITMAP() const { return bitmap_; }

 private:
  HBITMAP bitmap_;
};

}  // namespace corvane::controls::testing
