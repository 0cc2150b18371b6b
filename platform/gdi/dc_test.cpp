#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>

#include "platform/gdi/dc_target.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/test_canvas.h"

namespace {

// A DC over a caller's surface, as the window layer hands out: drawing is
// moved to the origin and kept inside the visible area.
TEST(SurfaceDC, DrawsAtItsOriginInsideItsVisibleArea) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 10, 10);
  dvr::Region visible(RECT{0, 0, 4, 4});
  visible = visible.Combine(dvr::Region(RECT{1, 1, 2, 2}), dvr::Region::Op::Diff);
  HDC dc = dvr::CreateSurfaceDC(surface, POINT{3, 2}, visible);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_DC));
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 10);
  PatBlt(dc, -5, -5, 20, 20, WHITENESS);
  cairo_surface_flush(surface);
  auto pixel = [&](int x, int y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface) +
                                                             y * cairo_image_surface_get_stride(surface));
    return row[x] & 0xFFFFFF;
  };
  EXPECT_EQ(pixel(3, 2), 0xFFFFFFu);
  EXPECT_EQ(pixel(6, 5), 0xFFFFFFu);
  EXPECT_EQ(pixel(7, 5), 0u);  // right of the visible area
  EXPECT_EQ(pixel(2, 2), 0u);  // left of the origin
  EXPECT_EQ(pixel(4, 3), 0u);  // the hole
  RECT box;
  EXPECT_EQ(GetClipBox(dc, &box), COMPLEXREGION);
  EXPECT_EQ(box.right, 4);
  // The window moved: the same DC draws at the new place.
  ASSERT_TRUE(dvr::SetSurfaceDCArea(dc, surface, POINT{0, 8}, dvr::Region(RECT{0, 0, 10, 2})));
  PatBlt(dc, 0, 0, 1, 1, BLACKNESS);
  cairo_surface_flush(surface);
  EXPECT_EQ(pixel(0, 8), 0u);
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_FALSE(DeleteDC(dc));
  cairo_surface_destroy(surface);
}

TEST(ScreenDC, MeasuresLikeTheScreen) {
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, HORZRES), GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(GetDeviceCaps(screen, VERTRES), GetSystemMetrics(SM_CYSCREEN));
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(screen, PLANES), 1);
  EXPECT_EQ(GetDeviceCaps(screen, NUMCOLORS), -1);
  EXPECT_NE(GetDeviceCaps(screen, RASTERCAPS) & RC_STRETCHDIB, 0);
  SIZE s;
  EXPECT_TRUE(GetTextExtentPoint32(screen, "Hello", 5, &s));
  EXPECT_EQ(CreateDC("WINSPOOL", nullptr, nullptr, nullptr), nullptr);
  // A bitmap compatible with a fresh memory DC is a colour bitmap.
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP b = CreateCompatibleBitmap(mem, 2, 2);
  BITMAP bm{};
  GetObject(b, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  HGDIOBJ old = SelectObject(mem, b);
  SetPixel(mem, 1, 1, RGB(1, 2, 3));
  EXPECT_EQ(GetPixel(mem, 1, 1), RGB(1, 2, 3));
  EXPECT_EQ(GetCurrentObject(mem, OBJ_BITMAP), b);
  SelectObject(mem, old);
  DeleteObject(b);
  DeleteDC(mem);
  DeleteDC(screen);
}

TEST(Text, EscapementTurnsTheText) {
  dvr::testing::Canvas c(80, 80);
  LOGFONT lf{};
  lf.lfHeight = -14;
  lf.lfEscapement = 900;  // a quarter turn counter-clockwise: text runs upwards
  std::strcpy(lf.lfFaceName, "Arial");
  HFONT font = CreateFontIndirect(&lf);
  HGDIOBJ old = SelectObject(c.dc, font);
  SetBkMode(c.dc, TRANSPARENT);
  TextOut(c.dc, 20, 70, "WWWW", 4);
  int top = 80, bottom = 0, left = 80, right = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 80; ++x)
      if (c.At(x, y) != RGB(255, 255, 255)) {
        top = std::min(top, y), bottom = std::max(bottom, y);
        left = std::min(left, x), right = std::max(right, x);
      }
  EXPECT_GT(bottom - top, 2 * (right - left));
  EXPECT_LE(bottom, 70);
  SelectObject(c.dc, old);
  DeleteObject(font);
}

}  // namespace
