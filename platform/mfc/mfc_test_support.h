// What the class library's tests share.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/mfc/mfc.h"

namespace dvr::mfc::testing {

// Leaves the thread's queue empty and its temporary objects freed, so that
// one test's leftovers never reach the next test on the same thread.
class MfcTest : public ::testing::Test {
 protected:
  void TearDown() override {
    MSG msg;
    while (::PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
    }
    CWnd::DeleteTempMap();
  }
};

// A plain top-level window of a class of this library, not bound to any
// object.
inline HWND MakePlainWindow(HWND parent = HWND(), int id = 0, DWORD style = 0) {
  return ::CreateWindowEx(0, AfxRegisterWndClass(0), "plain", style | (parent ? WS_CHILD : 0), 0, 0, 50, 20, parent,
                          reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
}

inline LPARAM HwndParam(HWND hwnd) { return static_cast<LPARAM>(static_cast<std::uint32_t>(hwnd)); }

// One rectangle of an image strip, in its colour.
struct StripPart {
  int x, y, cx, cy;
  COLORREF color;
};

// Makes `images` (masked, cx by cy) and adds the images of one strip of
// `count` of them, painted part by part; `mask` is the transparent colour.
inline void MakeStripImages(CImageList& images, int cx, int cy, int count, COLORREF mask,
                            std::initializer_list<StripPart> parts) {
  ASSERT_TRUE(images.Create(cx, cy, ILC_COLOR24 | ILC_MASK, 2, 2));
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap strip;
  strip.CreateCompatibleBitmap(&dc, cx * count, cy);
  CBitmap* old = dc.SelectObject(&strip);
  for (const StripPart& part : parts) dc.FillSolidRect(part.x, part.y, part.cx, part.cy, part.color);
  dc.SelectObject(old);
  ASSERT_EQ(images.Add(&strip, mask), 0);
}

}  // namespace dvr::mfc::testing
