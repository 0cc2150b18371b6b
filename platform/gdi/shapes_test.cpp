/*
 * Checks drawing calls pixel by pixel, and the fixed system metrics by value. Draw runs one
 * callback on a fresh white canvas and returns the result as text, one character per pixel and '|'
 * between rows, so the expected strings read as small pictures. Tests that need a clip, a mix mode
 * or several drawings on the same surface hold a Canvas themselves and compare Picture or single
 * pixels from At. Pens and brushes are created by each test and deleted after their last use.
 */
#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "platform/gdi/test_canvas.h"

// Named after the file: its file-local names stay its own when a unity
// build compiles it together with the other tests of its binary.
namespace shapes_test {
namespace {

using dvr::testing::Canvas;

constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0), kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);

// A null pen or brush selects the matching null stock object, so a picture shows the other one
// alone. The callback is a plain function pointer, so the lambdas passed here cannot capture
// anything.
std::string Draw(int w, int h, HPEN pen, HBRUSH brush, void (*draw)(HDC)) {
  Canvas c(w, h, kWhite);
  HGDIOBJ oldPen = SelectObject(c.dc, pen ? pen : GetStockObject(NULL_PEN));
  HGDIOBJ oldBrush = SelectObject(c.dc, brush ? brush : GetStockObject(NULL_BRUSH));
  draw(c.dc);
  // Puts the former objects back so that the caller can delete its pen and brush while they are
  // not selected.
  SelectObject(c.dc, oldPen);
  SelectObject(c.dc, oldBrush);
  return c.Picture({{kWhite, '.'}, {kRed, 'r'}, {kBlue, 'b'}, {kBlack, '#'}});
}

TEST(Pens, LinesPaintTheStartAndNotTheEnd) {
  HPEN red = CreatePen(PS_SOLID, 1, kRed);
  // Columns 0 to 3 are painted and the end point, column 4, stays white.
  EXPECT_EQ(Draw(5, 3, red, nullptr, [](HDC dc) {
              MoveToEx(dc, 0, 1, nullptr);
              LineTo(dc, 4, 1);
            }),
            ".....|rrrr.|.....");
  EXPECT_EQ(Draw(4, 4, red, nullptr, [](HDC dc) {
              MoveToEx(dc, 0, 0, nullptr);
              LineTo(dc, 3, 3);
            }),
            "r...|.r..|..r.|....");
  // A polyline joins its points and leaves out only the last one.
  EXPECT_EQ(Draw(4, 3, red, nullptr, [](HDC dc) {
              // The corner (3,0) is painted as the start of the second segment; the end (3,2)
              // stays blank.
              POINT pts[] = {{0, 0}, {3, 0}, {3, 2}};
              Polyline(dc, pts, 3);
            }),
            "rrrr|...r|....");
  DeleteObject(red);
}

// Solid lines along an axis, either way, partly off the canvas and through
// a clip with a hole at (2,2): the start point is painted, the end not.
TEST(Pens, StraightSolidLinesEitherWayThroughAClip) {
  // The omitted pixel follows the direction of drawing, not the lower coordinate: from 4 to 0
  // columns 4 to 1 are painted. A line whose ends coincide paints nothing.
  struct {
    POINT from, to;
    const char* picture;
  } cases[] = {
      {{0, 2}, {5, 2}, ".....|.....|rr.rr|.....|....."},
      {{4, 1}, {0, 1}, ".....|.rrrr|.....|.....|....."},
      {{1, 0}, {1, 4}, ".r...|.r...|.r...|.r...|....."},
      {{2, 4}, {2, 0}, ".....|..r..|.....|..r..|..r.."},
      {{-2, 3}, {9, 3}, ".....|.....|.....|rrrrr|....."},
      {{3, 3}, {3, 3}, ".....|.....|.....|.....|....."},
  };
  HPEN red = CreatePen(PS_SOLID, 1, kRed);
  for (const auto& t : cases) {
    Canvas c(5, 5, kWhite);
    HGDIOBJ old = SelectObject(c.dc, red);
    // Right and bottom are exclusive, so this removes a single pixel.
    ExcludeClipRect(c.dc, 2, 2, 3, 3);
    MoveToEx(c.dc, t.from.x, t.from.y, nullptr);
    LineTo(c.dc, t.to.x, t.to.y);
    EXPECT_EQ(c.Picture({{kWhite, '.'}, {kRed, 'r'}}), t.picture) << t.from.x << "," << t.from.y;
    SelectObject(c.dc, old);
  }
  // The pen's mix mode applies: an XOR line drawn twice is gone.
  Canvas c(5, 1, kWhite);
  HGDIOBJ old = SelectObject(c.dc, red);
  SetROP2(c.dc, R2_XORPEN);
  MoveToEx(c.dc, 0, 0, nullptr);
  LineTo(c.dc, 4, 0);
  // White XOR red is (255^255, 255^0, 255^0) = (0, 255, 255), shown as 'c'. The second pass XORs
  // red again and gives white.
  EXPECT_EQ(c.Picture({{kWhite, '.'}, {RGB(0, 255, 255), 'c'}}), "cccc.");
  MoveToEx(c.dc, 0, 0, nullptr);
  LineTo(c.dc, 4, 0);
  EXPECT_EQ(c.Picture({{kWhite, '.'}, {RGB(0, 255, 255), 'c'}}), ".....");
  SelectObject(c.dc, old);
  DeleteObject(red);
}

TEST(Pens, DotsAndDashesWithBackgroundModes) {
  HPEN dot = CreatePen(PS_DOT, 1, kRed);
  auto line = [](HDC dc) {
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, 8, 0);
  };
  // The dot pattern is three pixels on and three off, so eight columns end two pixels into the
  // second dot.
  EXPECT_EQ(Draw(8, 1, dot, nullptr, [](HDC dc) {
              SetBkMode(dc, TRANSPARENT);
              MoveToEx(dc, 0, 0, nullptr);
              LineTo(dc, 8, 0);
            }),
            "rrr...rr");
  // No background mode is set here: the gaps take the background colour, which shows that a new
  // context starts out opaque.
  EXPECT_EQ(Draw(8, 1, dot, nullptr, [](HDC dc) {
              SetBkColor(dc, RGB(0, 0, 255));
              MoveToEx(dc, 0, 0, nullptr);
              LineTo(dc, 8, 0);
            }),
            "rrrbbbrr");
  (void)line;
  HPEN dash = CreatePen(PS_DASH, 1, kRed);
  const std::string dashed = Draw(26, 1, dash, nullptr, [](HDC dc) {
    SetBkMode(dc, TRANSPARENT);
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, 26, 0);
  });
  // A dash is 18 pixels and its gap 6; the width of 26 leaves two pixels of the next dash, which
  // proves that the pattern repeats.
  EXPECT_EQ(dashed, std::string(18, 'r') + std::string(6, '.') + "rr");
  DeleteObject(dot);
  DeleteObject(dash);
}

TEST(Shapes, RectangleFrameFillAndNullPen) {
  HPEN black = CreatePen(PS_SOLID, 1, kBlack);
  HBRUSH red = CreateSolidBrush(kRed);
  // The right and bottom coordinates are exclusive, so 0,0,4,4 puts the frame on rows and columns
  // 0 and 3 and leaves column 4 white.
  EXPECT_EQ(Draw(5, 4, black, red, [](HDC dc) { Rectangle(dc, 0, 0, 4, 4); }), "####.|#rr#.|#rr#.|####.");
  // No pen: the fill stops one pixel short on the right and bottom.
  EXPECT_EQ(Draw(5, 4, nullptr, red, [](HDC dc) { Rectangle(dc, 0, 0, 4, 4); }), "rrr..|rrr..|rrr..|.....");
  // No brush: only the frame.
  EXPECT_EQ(Draw(4, 3, black, nullptr, [](HDC dc) { Rectangle(dc, 0, 0, 4, 3); }), "####|#..#|####");
  DeleteObject(black);
  DeleteObject(red);
}

TEST(Shapes, FillsFramesAndInversion) {
  HBRUSH blue = CreateSolidBrush(kBlue);
  EXPECT_EQ(Draw(4, 3, nullptr, blue, [](HDC dc) {
              RECT r{0, 0, 4, 3};
              // FrameRect draws with a brush, so the null pen does not matter. The brush is
              // fetched from the context because the lambda cannot capture blue.
              FrameRect(dc, &r, static_cast<HBRUSH>(GetCurrentObject(dc, OBJ_BRUSH)));
            }),
            "bbbb|b..b|bbbb");
  EXPECT_EQ(Draw(3, 2, nullptr, nullptr, [](HDC dc) {
              RECT r{1, 0, 3, 1};
              // Inverting white gives black, and the rectangle covers just columns 1 and 2 of row
              // 0.
              InvertRect(dc, &r);
            }),
            ".##|...");
  // A system colour index + 1 stands for its brush.
  EXPECT_EQ(Draw(2, 1, nullptr, nullptr, [](HDC dc) {
              RECT r{0, 0, 1, 1};
              // The added 1 keeps colour index 0 distinct from a null handle.
              FillRect(dc, &r, reinterpret_cast<HBRUSH>(COLOR_WINDOWTEXT + 1));
            }),
            "#.");
  DeleteObject(blue);
}

TEST(Shapes, EllipseAndPolygonStayInsideTheirBounds) {
  HPEN black = CreatePen(PS_SOLID, 1, kBlack);
  HBRUSH red = CreateSolidBrush(kRed);
  const std::string e = Draw(12, 10, black, red, [](HDC dc) { Ellipse(dc, 1, 1, 11, 9); });
  // Row 0 and column 0 stay blank; the centre is filled; the outline reaches the box.
  EXPECT_EQ(e.substr(0, 12), "............");
  // A row takes 13 characters, 12 pixels and a separator, so this index is pixel (6,5), near the
  // centre of the box.
  EXPECT_EQ(e[5 * 13 + 6], 'r');
  EXPECT_NE(e.find('#'), std::string::npos);
  for (int y = 0; y < 10; ++y) {
    EXPECT_EQ(e[static_cast<size_t>(y * 13)], '.') << y;
    // Column 11 is the exclusive right edge of the box and must stay blank.
    EXPECT_EQ(e[static_cast<size_t>(y * 13 + 11)], '.') << y;
  }
  // A polygon with a pen covers its vertices; the brush fills between.
  EXPECT_EQ(Draw(5, 5, black, red, [](HDC dc) {
              POINT pts[] = {{0, 0}, {3, 0}, {3, 3}, {0, 3}};
              Polygon(dc, pts, 4);
            }),
            "####.|#rr#.|#rr#.|####.|.....");
  DeleteObject(black);
  DeleteObject(red);
}

TEST(Shapes, FocusRectangleDrawnTwiceVanishes) {
  Canvas c(6, 4, RGB(10, 20, 30));
  RECT r{0, 0, 6, 4};
  DrawFocusRect(c.dc, &r);
  // Each channel is inverted: 255 - 10 = 245, 255 - 20 = 235, 255 - 30 = 225. The neighbour at
  // (1,0) has an odd offset from the corner and is skipped.
  EXPECT_EQ(c.At(0, 0), RGB(245, 235, 225));
  EXPECT_EQ(c.At(1, 0), RGB(10, 20, 30));
  EXPECT_EQ(c.At(2, 2), RGB(10, 20, 30));  // inside untouched
  DrawFocusRect(c.dc, &r);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(c.At(x, y), RGB(10, 20, 30));
}

TEST(Shapes, EdgesButtonsAndGradients) {
  Canvas c(6, 6, kRed);
  RECT r{0, 0, 6, 6};
  // BF_ADJUST shrinks the rectangle to the area inside the edge. The edge is two pixels thick on
  // each side, so 0 to 6 becomes 2 to 4.
  ASSERT_TRUE(DrawEdge(c.dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST | BF_MIDDLE));
  EXPECT_EQ(r.left, 2);
  EXPECT_EQ(r.right, 4);
  // The outer ring is checked at (0,0) and (5,5), the inner one at (1,1) and (4,4): light at the
  // top left, dark at the bottom right.
  EXPECT_EQ(c.At(0, 0), GetSysColor(COLOR_3DLIGHT));
  EXPECT_EQ(c.At(5, 5), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(c.At(1, 1), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(c.At(4, 4), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(c.At(2, 2), GetSysColor(COLOR_BTNFACE));

  Canvas b(16, 16, kRed);
  RECT all{0, 0, 16, 16};
  ASSERT_TRUE(DrawFrameControl(b.dc, &all, DFC_SCROLL, DFCS_SCROLLDOWN));
  EXPECT_EQ(b.At(8, 8), GetSysColor(COLOR_BTNTEXT));  // the arrow
  EXPECT_EQ(b.At(3, 3), GetSysColor(COLOR_BTNFACE));
  ASSERT_TRUE(DrawFrameControl(b.dc, &all, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED));
  // A pushed button turns the edge round: the top left corner is now in shadow.
  EXPECT_EQ(b.At(0, 0), GetSysColor(COLOR_BTNSHADOW));
  ASSERT_TRUE(DrawFrameControl(b.dc, &all, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED));

  Canvas g(5, 2, kWhite);
  // The second vertex lies on the exclusive corner (5,2), so the gradient spans 5 columns.
  TRIVERTEX v[2] = {{0, 0, 0, 0, 0, 0}, {5, 2, 0xFF00, 0, 0x8000, 0}};
  GRADIENT_RECT gr{0, 1};
  ASSERT_TRUE(GradientFill(g.dc, v, 2, &gr, 1, GRADIENT_FILL_RECT_H));
  EXPECT_EQ(g.At(0, 0), RGB(0, 0, 0));
  // Column 4 is four fifths of the way: 255 * 4 / 5 = 204 for red and 128 * 4 / 5 = 102 for blue.
  EXPECT_EQ(g.At(4, 1), RGB(204, 0, 102));
  EXPECT_EQ(g.At(2, 0), g.At(2, 1));
}

TEST(SystemMetrics, ValuesTheLayoutsReadAreFixed) {
  EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 16);
  EXPECT_EQ(GetSystemMetrics(SM_CYHSCROLL), 16);
  EXPECT_EQ(GetSystemMetrics(SM_CXBORDER), 1);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
  RECT work;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(work.right, 1280);
  NONCLIENTMETRICS ncm{};
  // The size field must be filled in before the call, which rejects any other value, as the 500
  // below shows.
  ncm.cbSize = sizeof(ncm);
  ASSERT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0));
  EXPECT_STREQ(ncm.lfMessageFont.lfFaceName, "Tahoma");
  ncm.cbSize = 500;
  EXPECT_FALSE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 500, &ncm, 0));
  UINT lines = 0;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0));
  EXPECT_EQ(lines, 3u);
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(212, 208, 200));
  // Deleting a system brush reports success but has no effect: the next line still gets a live
  // brush for the same colour.
  EXPECT_TRUE(DeleteObject(GetSysColorBrush(COLOR_BTNFACE)));
  EXPECT_EQ(GetObjectType(GetSysColorBrush(COLOR_BTNFACE)), static_cast<DWORD>(OBJ_BRUSH));
}

}  // namespace
}  // namespace shapes_test
