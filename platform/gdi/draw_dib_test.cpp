// DrawDib: a camera picture drawn stretched, upright in both row orders,
// read only inside its rows.
#include "platform/gdi/draw_dib.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/gdi/test_canvas.h"
#include "platform/testing/guard_page.h"

// Named after the file: its file-local names stay its own when a unity
// build compiles it together with the other tests of its binary.
namespace draw_dib_test {
namespace {

using dvr::testing::Canvas;
using dvr::testing::GuardedBuffer;

constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);

BITMAPINFOHEADER Header(int width, int height) {
  BITMAPINFOHEADER h{};
  h.biSize = sizeof h;
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = 24;
  h.biCompression = BI_RGB;
  return h;
}

// A 6 x 4 picture (stride 20: rows padded to 4 bytes) whose top row is red
// and the rest blue, in the row order asked, ending at a guard page.
GuardedBuffer Picture(bool bottomUp) {
  constexpr int kWidth = 6, kHeight = 4, kStride = 20;
  GuardedBuffer bits(kStride * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    const int stored = bottomUp ? kHeight - 1 - y : y;
    for (int x = 0; x < kWidth; ++x) {
      std::uint8_t* p = bits.data() + stored * kStride + x * 3;
      p[0] = y == 0 ? 0 : 255;    // blue
      p[1] = 0;
      p[2] = y == 0 ? 255 : 0;    // red
    }
  }
  return bits;
}

TEST(DrawDib, PictureIsStretchedUprightInBothRowOrders) {
  for (bool bottomUp : {true, false}) {
    SCOPED_TRACE(bottomUp ? "bottom-up" : "top-down");
    GuardedBuffer bits = Picture(bottomUp);
    const BITMAPINFOHEADER header = Header(6, bottomUp ? 4 : -4);
    Canvas canvas(60, 40, RGB(255, 255, 255));
    SetStretchBltMode(canvas.dc, HALFTONE);  // the DC's mode does not slow or change the picture
    HDRAWDIB dd = DrawDibOpen();
    ASSERT_TRUE(DrawDibDraw(dd, canvas.dc, 0, 0, 60, 40, &header, bits.data(), 0, 0, -1, -1, DDF_SAME_HDC));
    EXPECT_EQ(canvas.At(0, 0), kRed);
    EXPECT_EQ(canvas.At(59, 9), kRed);
    EXPECT_EQ(canvas.At(0, 10), kBlue);
    EXPECT_EQ(canvas.At(59, 39), kBlue);
    EXPECT_EQ(GetStretchBltMode(canvas.dc), HALFTONE);
    EXPECT_TRUE(DrawDibClose(dd));
  }
}

TEST(DrawDib, RefusesWhatItCannotDraw) {
  GuardedBuffer bits = Picture(true);
  Canvas canvas(10, 10);
  HDRAWDIB dd = DrawDibOpen();
  BITMAPINFOHEADER header = Header(6, 4);
  EXPECT_FALSE(DrawDibDraw(dd, canvas.dc, 0, 0, 10, 10, nullptr, bits.data(), 0, 0, -1, -1, 0));
  EXPECT_FALSE(DrawDibDraw(dd, canvas.dc, 0, 0, 10, 10, &header, nullptr, 0, 0, -1, -1, 0));
  EXPECT_FALSE(DrawDibDraw(dd, canvas.dc, 0, 0, 10, 10, &header, bits.data(), 2, 0, 6, 4, 0));  // past the right
  BITMAPINFOHEADER zero = Header(0, 4);
  EXPECT_FALSE(DrawDibDraw(dd, canvas.dc, 0, 0, 10, 10, &zero, bits.data(), 0, 0, -1, -1, 0));
  EXPECT_TRUE(DrawDibClose(dd));
  EXPECT_FALSE(DrawDibDraw(dd, canvas.dc, 0, 0, 10, 10, &header, bits.data(), 0, 0, -1, -1, 0));  // closed
  EXPECT_FALSE(DrawDibClose(dd));
}

}  // namespace
}  // namespace draw_dib_test
