/*
 * Checks the region calls through their handles. Most tests build shapes with CombineRgn, read
 * them back through GetRegionData as plain rectangle lists and compare them with lists written out
 * by hand, so the order and the merging of rectangles count as well as the pixels. Others probe
 * single points, boxes, offsets and refused handles. The last one paints a region on a small
 * canvas and compares it pixel by pixel with a drawn pattern.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/test_canvas.h"

namespace {

// Supplies the equality that EXPECT_EQ needs to compare whole lists of rectangles.
struct Rect {
  LONG l, t, r, b;
  bool operator==(const Rect&) const = default;
};
// Lets gtest print a mismatch as (left,top,right,bottom) instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << "(" << r.l << "," << r.t << "," << r.r << "," << r.b << ")";
}

std::vector<Rect> RectsOf(HRGN rgn) {
  // The first call passes no buffer and only asks for the size; the second must answer that same
  // size once it has filled the buffer.
  const DWORD size = GetRegionData(rgn, 0, nullptr);
  std::vector<char> buffer(size);
  auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
  EXPECT_EQ(GetRegionData(rgn, size, data), size);
  EXPECT_EQ(data->rdh.dwSize, sizeof(RGNDATAHEADER));
  EXPECT_EQ(data->rdh.iType, static_cast<DWORD>(RDH_RECTANGLES));
  std::vector<Rect> out;
  const RECT* rects = reinterpret_cast<const RECT*>(data->Buffer);
  for (DWORD i = 0; i < data->rdh.nCount; ++i) out.push_back({rects[i].left, rects[i].top, rects[i].right, rects[i].bottom});
  return out;
}

// The result starts as an empty region for CombineRgn to overwrite. The caller owns the returned
// handle and must delete it; both operands are deleted here.
HRGN Combined(RECT a, RECT b, int mode, int* kind) {
  HRGN ra = CreateRectRgnIndirect(&a), rb = CreateRectRgnIndirect(&b), out = CreateRectRgn(0, 0, 0, 0);
  *kind = CombineRgn(out, ra, rb, mode);
  DeleteObject(ra);
  DeleteObject(rb);
  return out;
}

// The rectangle lists here are those Windows reports for the same shapes:
// bands at every distinct edge, spans merged within a band, equal bands merged.
TEST(RegionData, BandedRectanglesOfCommonShapes) {
  // The Or and Xor rows go through the sweep in Region::Combine, while disjoint, touching or empty
  // operands under And and Diff, and And of two rectangles, take its short answers. In the hole
  // case the edges are 0, 10, 20, 30 both ways, so only the middle band splits, into [0,10) and
  // [20,30).
  struct Case {
    const char* name;
    RECT a, b;
    int mode;
    int kind;
    std::vector<Rect> rects;
  } cases[] = {
      {"L shape", {0, 0, 10, 20}, {10, 10, 30, 20}, RGN_OR, COMPLEXREGION, {{0, 0, 10, 10}, {0, 10, 30, 20}}},
      {"overlapping", {0, 0, 20, 20}, {10, 10, 30, 30}, RGN_OR, COMPLEXREGION,
       {{0, 0, 20, 10}, {0, 10, 30, 20}, {10, 20, 30, 30}}},
      {"hole", {0, 0, 30, 30}, {10, 10, 20, 20}, RGN_DIFF, COMPLEXREGION,
       {{0, 0, 30, 10}, {0, 10, 10, 20}, {20, 10, 30, 20}, {0, 20, 30, 30}}},
      {"side by side merge", {0, 0, 10, 10}, {10, 0, 20, 10}, RGN_OR, SIMPLEREGION, {{0, 0, 20, 10}}},
      {"stacked merge", {0, 0, 10, 10}, {0, 10, 10, 20}, RGN_OR, SIMPLEREGION, {{0, 0, 10, 20}}},
      {"xor of overlap", {0, 0, 20, 10}, {10, 0, 30, 10}, RGN_XOR, COMPLEXREGION, {{0, 0, 10, 10}, {20, 0, 30, 10}}},
      {"and disjoint", {0, 0, 10, 10}, {20, 20, 30, 30}, RGN_AND, NULLREGION, {}},
      {"and overlap", {0, 0, 20, 20}, {10, 5, 30, 15}, RGN_AND, SIMPLEREGION, {{10, 5, 20, 15}}},
      {"and touching edges", {0, 0, 10, 10}, {10, 0, 20, 10}, RGN_AND, NULLREGION, {}},
      {"and inside", {0, 0, 30, 30}, {10, 10, 20, 20}, RGN_AND, SIMPLEREGION, {{10, 10, 20, 20}}},
      {"and empty", {0, 0, 30, 30}, {10, 10, 10, 20}, RGN_AND, NULLREGION, {}},
      {"diff disjoint", {0, 0, 10, 10}, {20, 0, 30, 10}, RGN_DIFF, SIMPLEREGION, {{0, 0, 10, 10}}},
      {"diff touching edges", {0, 0, 10, 10}, {0, 10, 10, 20}, RGN_DIFF, SIMPLEREGION, {{0, 0, 10, 10}}},
      {"diff of empty", {5, 5, 5, 5}, {0, 0, 10, 10}, RGN_DIFF, NULLREGION, {}},
      {"diff all", {0, 0, 10, 10}, {0, 0, 10, 10}, RGN_DIFF, NULLREGION, {}},
  };
  for (const auto& c : cases) {
    // Adds the row's name to any failure inside the loop body.
    SCOPED_TRACE(c.name);
    int kind = 0;
    HRGN r = Combined(c.a, c.b, c.mode, &kind);
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(RectsOf(r), c.rects);
    DeleteObject(r);
  }
}

// A shape of more bands and spans than a region keeps without the heap,
// through copies and through combines that take the short ways and the
// sweep.
TEST(RegionData, ManyBandsAndSpansSurviveCopiesAndCombines) {
  HRGN comb = CreateRectRgn(0, 0, 0, 0);
  std::vector<Rect> teeth;
  // Tooth i covers x from 10i to 10i + 5 and y from 0 to 10 + 10i, so the first is (0,0,5,10) and
  // the last (40,0,45,50).
  for (LONG i = 0; i < 5; ++i) {
    // Five teeth of growing length: five bands, one to five spans each.
    HRGN tooth = CreateRectRgn(i * 10, 0, i * 10 + 5, 10 + i * 10);
    ASSERT_NE(CombineRgn(comb, comb, tooth, RGN_OR), ERROR);
    DeleteObject(tooth);
  }
  // Only teeth with i >= band are long enough to reach a band. Band 0 lists five rectangles and
  // band 4 just one, 15 in all, in the order GetRegionData gives them.
  for (LONG band = 0; band < 5; ++band)
    for (LONG i = band; i < 5; ++i) teeth.push_back({i * 10, band * 10, i * 10 + 5, band * 10 + 10});
  EXPECT_EQ(RectsOf(comb), teeth);

  // The comb's box is (0,0,45,50). The first two operands lie outside it and get the short
  // answers; the last two overlap it and need the sweep, as the comb is no single rectangle.
  // Taking away the first band removes its five rectangles, hence begin() + 5.
  struct Case {
    const char* name;
    RECT other;
    int mode;
    std::vector<Rect> rects;
  } cases[] = {
      {"diff disjoint", {100, 0, 110, 10}, RGN_DIFF, teeth},
      {"and disjoint", {0, 60, 50, 70}, RGN_AND, {}},
      {"and last band", {0, 40, 50, 50}, RGN_AND, {{40, 40, 45, 50}}},
      {"diff first band", {0, 0, 50, 10}, RGN_DIFF, std::vector<Rect>(teeth.begin() + 5, teeth.end())},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HRGN other = CreateRectRgnIndirect(&c.other), out = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(CombineRgn(out, comb, other, c.mode), ERROR);
    EXPECT_EQ(RectsOf(out), c.rects);
    EXPECT_EQ(RectsOf(comb), teeth);  // the operand stays as it was
    DeleteObject(other);
    DeleteObject(out);
  }
  DeleteObject(comb);
}

TEST(RegionData, BoxHitTestsOffsetAndEquality) {
  int kind = 0;
  HRGN hole = Combined({0, 0, 30, 30}, {10, 10, 20, 20}, RGN_DIFF, &kind);
  RECT box;
  EXPECT_EQ(GetRgnBox(hole, &box), COMPLEXREGION);
  EXPECT_EQ((Rect{box.left, box.top, box.right, box.bottom}), (Rect{0, 0, 30, 30}));
  EXPECT_TRUE(PtInRegion(hole, 5, 15));
  EXPECT_FALSE(PtInRegion(hole, 15, 15));
  EXPECT_FALSE(PtInRegion(hole, 30, 5));  // right edge is outside
  // The first rectangle lies wholly in the hole, which runs from 10 to 20. The second ends at 21
  // and so covers column 20, which belongs to the region again.
  RECT inside{12, 12, 18, 18}, touching{12, 12, 21, 18};
  EXPECT_FALSE(RectInRegion(hole, &inside));
  EXPECT_TRUE(RectInRegion(hole, &touching));

  // The hole moves to (15,5,25,15) and the outer box to (5,-5,35,25). Point (5,10) is now on the
  // included left edge and (20,10) falls in the hole.
  EXPECT_EQ(OffsetRgn(hole, 5, -5), COMPLEXREGION);
  EXPECT_TRUE(PtInRegion(hole, 5, 10));
  EXPECT_FALSE(PtInRegion(hole, 20, 10));

  // The same pixels built two ways compare equal.
  HRGN a = Combined({0, 0, 10, 20}, {10, 10, 30, 20}, RGN_OR, &kind);
  HRGN b = Combined({0, 10, 30, 20}, {0, 0, 10, 10}, RGN_OR, &kind);
  EXPECT_TRUE(EqualRgn(a, b));
  EXPECT_FALSE(EqualRgn(a, hole));
  // RGN_COPY never looks at the second operand, so null is accepted there.
  EXPECT_EQ(CombineRgn(a, hole, nullptr, RGN_COPY), COMPLEXREGION);
  EXPECT_TRUE(EqualRgn(a, hole));
  for (HRGN r : {a, b, hole}) EXPECT_TRUE(DeleteObject(r));
}

TEST(RegionData, EllipseIsSymmetricAndInsideItsBox) {
  HRGN e = CreateEllipticRgn(0, 0, 20, 10);
  RECT box;
  EXPECT_EQ(GetRgnBox(e, &box), COMPLEXREGION);
  EXPECT_GE(box.left, 0);
  EXPECT_LE(box.right, 20);
  // Even the outermost rows keep some pixels, so the box has the full height.
  EXPECT_EQ(box.top, 0);
  EXPECT_EQ(box.bottom, 10);
  EXPECT_TRUE(PtInRegion(e, 10, 5));
  EXPECT_FALSE(PtInRegion(e, 0, 0));
  // Compares each pixel with the one opposite it through the centre, for example (0,0) with
  // (19,9).
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) EXPECT_EQ(PtInRegion(e, x, y), PtInRegion(e, 19 - x, 9 - y)) << x << "," << y;
  DeleteObject(e);
}

TEST(RegionHandles, StaleAndForeignHandlesAreRefused) {
  HRGN r = CreateRectRgn(0, 0, 5, 5);
  ASSERT_TRUE(DeleteObject(r));
  RECT box;
  // A deleted handle must stay refused, both for use and for a second delete.
  EXPECT_EQ(GetRgnBox(r, &box), ERROR);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(DeleteObject(r));
  // A live handle of another object type is refused as well, so the lookup has to check the type.
  HPEN pen = CreatePen(PS_SOLID, 1, 0);
  EXPECT_EQ(GetRgnBox(reinterpret_cast<HRGN>(pen), &box), ERROR);
  EXPECT_EQ(OffsetRgn(reinterpret_cast<HRGN>(0x1234), 1, 1), ERROR);
  DeleteObject(pen);
}

}  // namespace

TEST(RegionPainting, FillAndFrameFollowTheRegionsEdge) {
  // An L of two rectangles: the fill covers both, the frame only the
  // pixels next to the outside, the inner corner included.
  HRGN l = CreateRectRgn(1, 1, 7, 4);
  // The foot starts at y = 4, right where the bar ends, so the two parts touch without
  // overlapping.
  HRGN foot = CreateRectRgn(1, 4, 4, 8);
  CombineRgn(l, l, foot, RGN_OR);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  dvr::testing::Canvas filled(9, 9);
  EXPECT_TRUE(FillRgn(filled.dc, l, red));
  dvr::testing::Canvas framed(9, 9);
  EXPECT_TRUE(FrameRgn(framed.dc, l, red, 1, 1));
  const COLORREF R = RGB(255, 0, 0), W = RGB(255, 255, 255);
  const char* fill[9] = {".........", ".######..", ".######..", ".######..", ".###.....",
                         ".###.....", ".###.....", ".###.....", "........."};
  // Pixel (4,3) is framed because (4,4) below it is outside. Pixel (3,3) has all four direct
  // neighbours in the region and stays white, although its diagonal neighbour (4,4) is outside.
  const char* frame[9] = {".........", ".######..", ".#....#..", ".#..###..", ".#.#.....",
                          ".#.#.....", ".#.#.....", ".###.....", "........."};
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 9; ++x) {
      EXPECT_EQ(filled.At(x, y), fill[y][x] == '#' ? R : W) << x << "," << y;
      EXPECT_EQ(framed.At(x, y), frame[y][x] == '#' ? R : W) << x << "," << y;
    }
  }
  // A border of zero width is an error, not an empty frame.
  EXPECT_FALSE(FrameRgn(framed.dc, l, red, 0, 1));
  DeleteObject(red);
  DeleteObject(foot);
  DeleteObject(l);
}
