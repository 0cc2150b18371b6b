// Drawing, hit tests and shaping with the default skins.
#include "outside/vizedod/test_support.h"
#include "platform/ui/ui.h"

namespace vizedod {
namespace {

using testing::kCorvaneSkin;
using testing::kLoginSkin;
using testing::LoadedSkin;

// A memory DC over a fresh bitmap, filled with one colour.
class Canvas {
 public:
  // The default fill is an unlikely colour, so a pixel that still has it was not drawn on.
  Canvas(int width, int height, COLORREF fill = RGB(1, 2, 3)) : dc_(CreateCompatibleDC(nullptr)) {
    bitmap_ = CreateCompatibleBitmap(dc_, width, height);
    old_ = SelectObject(dc_, bitmap_);
    const RECT all{0, 0, width, height};
    HBRUSH brush = CreateSolidBrush(fill);
    FillRect(dc_, &all, brush);
    DeleteObject(brush);
  }
  ~Canvas() {
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

TEST(SkinDraw, LoginHitTestsFollowTheElementsAndTheRoundWindow) {
  LoadedSkin skin(kLoginSkin);
  ASSERT_TRUE(skin.Ok());
  RECT login{};
  Vizedod_9(11304, &login, 1);
  // Right and bottom edges lie outside an element: right - 1 hits and right misses. The window
  // 11301 is tested from its own corner, where rounding makes 0,0 miss while 8,0 on the same edge
  // hits. The unknown id 99999 must miss as well.
  const struct {
    int id, x, y, hit;
  } cases[] = {
      {11304, login.left, login.top, 1},           {11304, login.right - 1, login.bottom - 1, 1},
      {11304, login.right, login.top, 0},          {11304, login.left - 1, login.top, 0},
      {11305, login.left + 5, login.top + 5, 0},   {11301, 200, 125, 1},
      {11301, 0, 0, 0} /* a rounded corner */,    {11301, 8, 0, 1},
      {99999, 1, 1, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Vizedod_12(c.id, c.x, c.y, 1), c.hit) << c.id << " " << c.x << "," << c.y;
}

TEST(SkinDraw, PressedStateRedrawsOnlyTheButton) {
  LoadedSkin skin(kLoginSkin);
  ASSERT_TRUE(skin.Ok());
  RECT window{}, button{};
  Vizedod_9(11301, &window, 1);
  Vizedod_9(11304, &button, 1);
  Canvas normal(window.right, window.bottom), pressed(window.right, window.bottom);
  ASSERT_TRUE(Vizedod_5(11301, normal.dc(), 1, 1));
  ASSERT_TRUE(Vizedod_5(11301, pressed.dc(), 1, 1));
  // Both canvases hold the same window by now, so any difference between them comes from this one
  // call.
  ASSERT_TRUE(Vizedod_5(11304, pressed.dc(), 0, 1));
  int inside = 0, outside = 0;
  // Steps of 2 in both directions look at a quarter of the pixels, so the limit of 100 below
  // counts samples and not the full changed area.
  for (int y = 0; y < window.bottom; y += 2) {
    for (int x = 0; x < window.right; x += 2) {
      if (normal.At(x, y) == pressed.At(x, y)) continue;
      const bool in = x >= button.left && x < button.right && y >= button.top && y < button.bottom;
      ++(in ? inside : outside);
    }
  }
  EXPECT_GT(inside, 100);
  EXPECT_EQ(outside, 0);
  // The window element draws its children: the fields are white.
  RECT field{};
  Vizedod_9(11302, &field, 1);
  // Five pixels in from the corner clears the field's frame.
  EXPECT_EQ(normal.At(field.left + 5, field.top + 5), RGB(255, 255, 255));
  EXPECT_NE(normal.At(5, window.bottom - 5), RGB(1, 2, 3)) << "the background covers the window";
}

TEST(SkinDraw, TextsGoIntoTheElementsTextArea) {
  LoadedSkin skin(kCorvaneSkin);
  ASSERT_TRUE(skin.Ok());
  // On a white canvas, any pixel that is not white was drawn by the text call.
  Canvas canvas(1024, 400, RGB(255, 255, 255));
  RECT area{};
  Vizedod_9(2013, &area, 1);
  ASSERT_TRUE(Vizedod_6(2013, canvas.dc(), Vizedod_54(10, 1), 1));
  int inside = 0, outside = 0;
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 1024; x += 2) {
      // Pixels are sorted by place: some must lie inside the text area to show that text appeared,
      // and none outside, which shows it was kept within.
      if (canvas.At(x, y) == RGB(255, 255, 255)) continue;
      ++(x >= area.left && x < area.right && y >= area.top && y < area.bottom ? inside : outside);
    }
  }
  EXPECT_GT(inside, 20);
  EXPECT_EQ(outside, 0);
  EXPECT_FALSE(Vizedod_6(4242, canvas.dc(), "x", 1));
}

TEST(SkinDraw, ElementsDrawnIntoAGivenArea) {
  LoadedSkin skin(kCorvaneSkin);
  ASSERT_TRUE(skin.Ok());
  Canvas canvas(60, 30);
  // The area leaves a border on the 60 x 30 canvas: 5,2 lies in the border and must keep the fill,
  // while 30,15 is the middle of the area and must change.
  const RECT area{10, 5, 50, 25};
  ASSERT_TRUE(Vizedod_11(1201, canvas.dc(), 1, &area, 0));
  EXPECT_EQ(canvas.At(5, 2), RGB(1, 2, 3));
  EXPECT_NE(canvas.At(30, 15), RGB(1, 2, 3));
}

LRESULT PlainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST(SkinDraw, ShapingPlacesAndSizesTheWindow) {
  LoadedSkin skin(kCorvaneSkin);
  ASSERT_TRUE(skin.Ok());
  WNDCLASS wc{};
  wc.lpfnWndProc = PlainWindowProc;
  wc.lpszClassName = "VizedodShapeTest";
  RegisterClass(&wc);
  // The window starts small and away from its target, so the rectangle read back below can only
  // come from the shaping call.
  HWND window = CreateWindowEx(0, "VizedodShapeTest", "", WS_POPUP, 5, 5, 10, 10, HWND(), nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  // The result is kept and checked after the placement, so a failure still reports where the
  // window ended up.
  const BOOL shaped = Vizedod_14(1101, window, 0);
  RECT placed{};
  GetWindowRect(window, &placed);
  EXPECT_EQ(placed.left, 0);
  EXPECT_EQ(placed.top, 110);
  EXPECT_EQ(placed.right, 1024);
  EXPECT_EQ(placed.bottom, 768);
  EXPECT_TRUE(shaped);
  EXPECT_TRUE(Vizedod_13(1101, window, 1, 0));
  // Shape 0 must succeed too, here with a different element on the same window.
  EXPECT_TRUE(Vizedod_13(1201, window, 0, 0));
  // An id the set lacks and a null window are both refused.
  EXPECT_FALSE(Vizedod_14(4242, window, 0));
  EXPECT_FALSE(Vizedod_14(1101, HWND(), 0));
  DestroyWindow(window);
}

}  // namespace
}  // namespace vizedod
