/*
 * Checks rectangle arithmetic first through the free functions on plain RECT values, then through
 * the CRect, CPoint and CSize classes. Left and top edges belong to a rectangle, right and bottom
 * edges do not, and this decides which rectangles touch, overlap or are empty. In the tables the
 * output starts as -1 in every field, so a FALSE result must still have written its zeros. Several
 * class tests carry one object through a chain of edits, so each expectation there depends on the
 * steps before it.
 */
#include <gtest/gtest.h>

#include "platform/base/point_size.h"
#include "platform/base/rect.h"
#include "platform/base/rect_functions.h"

namespace {

::testing::AssertionResult SameRect(const RECT& actual, const RECT& expected) {
  if (EqualRect(&actual, &expected)) return ::testing::AssertionSuccess();
  // Prints both rectangles, so the failing table row can be recognised from its numbers.
  return ::testing::AssertionFailure() << "(" << actual.left << "," << actual.top << "," << actual.right << ","
                                       << actual.bottom << ") instead of (" << expected.left << "," << expected.top
                                       << "," << expected.right << "," << expected.bottom << ")";
}

TEST(RectFunctionsTest, PtInRectExcludesRightAndBottomEdges) {
  RECT r{10, 20, 30, 40};
  struct Case {
    POINT p;
    BOOL inside;
  } cases[] = {
      {{10, 20}, TRUE}, {{29, 39}, TRUE}, {{30, 20}, FALSE}, {{10, 40}, FALSE},
      {{9, 25}, FALSE}, {{15, 19}, FALSE}, {{20, 30}, TRUE},
  };
  for (const Case& c : cases) EXPECT_EQ(PtInRect(&r, c.p), c.inside) << c.p.x << "," << c.p.y;
  // Zero width: x would have to be at least 5 and below 5, so not even the top-left corner is
  // inside.
  RECT empty{5, 5, 5, 10};
  EXPECT_FALSE(PtInRect(&empty, POINT{5, 5}));
  EXPECT_FALSE(PtInRect(nullptr, POINT{0, 0}));
}

TEST(RectFunctionsTest, IntersectionTable) {
  struct Case {
    RECT a, b;
    BOOL ok;
    RECT result;
  } cases[] = {
      {{0, 0, 10, 10}, {5, 5, 15, 15}, TRUE, {5, 5, 10, 10}},
      {{0, 0, 10, 10}, {2, 3, 4, 5}, TRUE, {2, 3, 4, 5}},
      {{0, 0, 10, 10}, {10, 0, 20, 10}, FALSE, {0, 0, 0, 0}},  // touching edges share nothing
      {{0, 0, 10, 10}, {20, 20, 30, 30}, FALSE, {0, 0, 0, 0}},
      {{0, 0, 10, 10}, {3, 3, 3, 8}, FALSE, {0, 0, 0, 0}},  // empty operand
      {{10, 10, 0, 0}, {0, 0, 10, 10}, FALSE, {0, 0, 0, 0}},  // not normalised: empty
  };
  for (const Case& c : cases) {
    RECT out{-1, -1, -1, -1};
    EXPECT_EQ(IntersectRect(&out, &c.a, &c.b), c.ok);
    EXPECT_TRUE(SameRect(out, c.result));
  }
  RECT a{0, 0, 10, 10};
  RECT b{5, 5, 20, 20};
  // The result must come from the values that a held before the call, even though it is written
  // over them.
  EXPECT_TRUE(IntersectRect(&a, &a, &b));  // destination may be an operand
  EXPECT_TRUE(SameRect(a, {5, 5, 10, 10}));
}

TEST(RectFunctionsTest, UnionTable) {
  // Empty operands have to be skipped, not merged. The one at x = -50 has a height of 150 but no
  // width; taking plain minima and maxima would stretch the result out to -50.
  struct Case {
    RECT a, b;
    BOOL ok;
    RECT result;
  } cases[] = {
      {{0, 0, 10, 10}, {5, 5, 15, 15}, TRUE, {0, 0, 15, 15}},
      {{0, 0, 10, 10}, {20, 30, 25, 35}, TRUE, {0, 0, 25, 35}},
      {{0, 0, 0, 0}, {5, 5, 15, 15}, TRUE, {5, 5, 15, 15}},  // an empty rectangle adds nothing
      {{-50, -50, -50, 100}, {5, 5, 15, 15}, TRUE, {5, 5, 15, 15}},
      {{0, 0, 0, 0}, {3, 3, 3, 3}, FALSE, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    RECT out{-1, -1, -1, -1};
    EXPECT_EQ(UnionRect(&out, &c.a, &c.b), c.ok);
    EXPECT_TRUE(SameRect(out, c.result));
  }
}

// The result has to be one rectangle, so a part is cut off only when b spans the full width or
// height of a and reaches one of its sides. In the first row b covers x from -1 to 11 and y up to
// 4, so the top of a moves from 0 to 4. A hole or a distant b leaves a whole and still gives TRUE;
// FALSE means that nothing remains.
TEST(RectFunctionsTest, SubtractOnlyWhenAWholeSideIsCovered) {
  struct Case {
    RECT a, b;
    BOOL ok;
    RECT result;
  } cases[] = {
      {{0, 0, 10, 10}, {-1, -1, 11, 4}, TRUE, {0, 4, 10, 10}},  // top band
      {{0, 0, 10, 10}, {-1, 6, 11, 20}, TRUE, {0, 0, 10, 6}},   // bottom band
      {{0, 0, 10, 10}, {0, 0, 3, 10}, TRUE, {3, 0, 10, 10}},    // left band
      {{0, 0, 10, 10}, {7, -5, 20, 15}, TRUE, {0, 0, 7, 10}},   // right band
      {{0, 0, 10, 10}, {2, 2, 4, 4}, TRUE, {0, 0, 10, 10}},     // a hole: unchanged
      {{0, 0, 10, 10}, {20, 20, 30, 30}, TRUE, {0, 0, 10, 10}},
      {{0, 0, 10, 10}, {-1, -1, 11, 11}, FALSE, {0, 0, 0, 0}},  // all of it
  };
  for (const Case& c : cases) {
    RECT out{-1, -1, -1, -1};
    EXPECT_EQ(SubtractRect(&out, &c.a, &c.b), c.ok);
    EXPECT_TRUE(SameRect(out, c.result));
  }
}

TEST(RectFunctionsTest, SimpleEditsAndNullPointers) {
  RECT r;
  EXPECT_TRUE(SetRect(&r, 1, 2, 3, 4));
  EXPECT_TRUE(OffsetRect(&r, 10, 20));
  EXPECT_TRUE(SameRect(r, {11, 22, 13, 24}));
  // A negative amount shrinks: top goes from 22 to 23 and bottom from 24 to 23, which leaves no
  // height and makes the rectangle empty.
  EXPECT_TRUE(InflateRect(&r, 1, -1));
  EXPECT_TRUE(SameRect(r, {10, 23, 14, 23}));
  EXPECT_TRUE(IsRectEmpty(&r));
  RECT copy;
  EXPECT_TRUE(CopyRect(&copy, &r));
  EXPECT_TRUE(EqualRect(&copy, &r));
  EXPECT_TRUE(SetRectEmpty(&copy));
  // Both rectangles are empty, yet they differ: EqualRect compares coordinates, not areas.
  EXPECT_FALSE(EqualRect(&copy, &r));
  // A null pointer counts as an empty rectangle here, whereas the calls below refuse it with
  // FALSE.
  EXPECT_TRUE(IsRectEmpty(nullptr));
  EXPECT_FALSE(SetRect(nullptr, 0, 0, 1, 1));
  EXPECT_FALSE(CopyRect(&copy, nullptr));
  EXPECT_FALSE(OffsetRect(nullptr, 1, 1));
  EXPECT_FALSE(InflateRect(nullptr, 1, 1));
  EXPECT_FALSE(IntersectRect(nullptr, &r, &r));
  EXPECT_FALSE(UnionRect(&copy, nullptr, &r));
  EXPECT_FALSE(EqualRect(nullptr, &r));
}

TEST(CRectTest, MeasuresAndCorners) {
  CRect r(10, 20, 50, 80);
  EXPECT_EQ(r.Width(), 40);
  EXPECT_EQ(r.Height(), 60);
  EXPECT_EQ(r.Size(), CSize(40, 60));
  EXPECT_EQ(r.TopLeft(), CPoint(10, 20));
  EXPECT_EQ(r.BottomRight(), CPoint(50, 80));
  EXPECT_EQ(r.CenterPoint(), CPoint(30, 50));
  // The type of the second argument decides its meaning: a CSize is added to the corner, giving 4
  // and 6, while a CPoint is itself the opposite corner.
  EXPECT_EQ(CRect(CPoint(1, 2), CSize(3, 4)), CRect(1, 2, 4, 6));
  EXPECT_EQ(CRect(CPoint(1, 2), CPoint(3, 4)), CRect(1, 2, 3, 4));
  EXPECT_TRUE(CRect().IsRectNull());
  EXPECT_TRUE(CRect(5, 5, 5, 9).IsRectEmpty());
  // Null requires all four coordinates to be zero; empty requires only that there is no area.
  EXPECT_FALSE(CRect(5, 5, 5, 9).IsRectNull());
  EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
  EXPECT_FALSE(r.PtInRect(CPoint(50, 20)));
  EXPECT_EQ(CRect(static_cast<LPCRECT>(nullptr)), CRect());
}

TEST(CRectTest, NormalizeInflateDeflateAndMove) {
  // Both axes are reversed, so the rectangle counts as empty until NormalizeRect swaps its sides.
  CRect r(50, 80, 10, 20);
  EXPECT_TRUE(r.IsRectEmpty());
  r.NormalizeRect();
  EXPECT_EQ(r, CRect(10, 20, 50, 80));
  // Two amounts apply to both sides of each axis, so the width grows by 2 and the height by 4.
  r.InflateRect(1, 2);
  EXPECT_EQ(r, CRect(9, 18, 51, 82));
  r.DeflateRect(CSize(1, 2));
  EXPECT_EQ(r, CRect(10, 20, 50, 80));
  // Four amounts apply to left, top, right and bottom separately: right becomes 50 + 3 and bottom
  // 80 + 4. Deflating by the same border undoes it.
  r.InflateRect(1, 2, 3, 4);
  EXPECT_EQ(r, CRect(9, 18, 53, 84));
  RECT border{1, 2, 3, 4};
  r.DeflateRect(&border);
  EXPECT_EQ(r, CRect(10, 20, 50, 80));
  // Moving keeps the size: left goes to 0 and right follows from 50 to 40.
  r.MoveToX(0);
  EXPECT_EQ(r, CRect(0, 20, 40, 80));
  r.MoveToY(-10);
  EXPECT_EQ(r, CRect(0, -10, 40, 50));
  r.MoveToXY(CPoint(100, 100));
  EXPECT_EQ(r, CRect(100, 100, 140, 160));
  r.OffsetRect(CSize(-100, -100));
  EXPECT_EQ(r, CRect(0, 0, 40, 60));
  r.SetRect(CPoint(1, 1), CPoint(2, 2));
  EXPECT_EQ(r, CRect(1, 1, 2, 2));
  r.SetRectEmpty();
  EXPECT_TRUE(r.IsRectNull());
}

TEST(CRectTest, OperatorsMatchTheFunctions) {
  CRect a(0, 0, 10, 10);
  CRect b(5, 5, 15, 15);
  EXPECT_EQ(a & b, CRect(5, 5, 10, 10));
  EXPECT_EQ(a | b, CRect(0, 0, 15, 15));
  EXPECT_EQ(a & CRect(20, 20, 30, 30), CRect());
  EXPECT_EQ(a + CPoint(1, 2), CRect(1, 2, 11, 12));
  EXPECT_EQ(a - CSize(1, 2), CRect(-1, -2, 9, 8));
  RECT grow{1, 1, 1, 1};
  // A RECT pointer gives an amount for each side, so + grows and - shrinks the rectangle, whereas
  // a point or size shifts it.
  EXPECT_EQ(a + &grow, CRect(-1, -1, 11, 11));
  EXPECT_EQ(a - &grow, CRect(1, 1, 9, 9));
  CRect c = a;
  c &= b;
  EXPECT_EQ(c, CRect(5, 5, 10, 10));
  // The intersection lies within a, so the union gives back a exactly.
  c |= a;
  EXPECT_EQ(c, a);
  c += CSize(1, 1);
  c -= CPoint(1, 1);
  EXPECT_EQ(c, a);
  EXPECT_TRUE(a != b);
  RECT plain = a;
  EXPECT_TRUE(plain == a);  // a RECT on the left compares too

  CRect out;
  EXPECT_TRUE(out.IntersectRect(a, b));
  EXPECT_TRUE(out.UnionRect(a, b));
  // Each call overwrites out, so the next check sees only this result: the left band up to x = 4
  // is gone.
  EXPECT_TRUE(out.SubtractRect(a, CRect(0, 0, 4, 10)));
  EXPECT_EQ(out, CRect(4, 0, 10, 10));
  EXPECT_TRUE(out.EqualRect(CRect(4, 0, 10, 10)));
  out.CopyRect(b);
  EXPECT_EQ(out, b);

  LPRECT writable = out;  // the conversions that Win32 calls take
  LPCRECT readable = a;
  // The pointer leads to the object itself, not to a copy, so a call that writes through it
  // changes out.
  EXPECT_EQ(writable, static_cast<RECT*>(&out));
  EXPECT_EQ(readable, static_cast<const RECT*>(&a));
}

TEST(CPointCSizeTest, Arithmetic) {
  CPoint p(3, 4);
  EXPECT_EQ(p + CSize(1, 1), CPoint(4, 5));
  EXPECT_EQ(p - CSize(1, 1), CPoint(2, 3));
  // The difference of two points is a size, while a point minus a size stays a point.
  EXPECT_EQ(p - CPoint(1, 1), CSize(2, 3));
  EXPECT_EQ(-p, CPoint(-3, -4));
  p += CSize(10, 10);
  p -= CPoint(1, 1);
  EXPECT_EQ(p, CPoint(12, 13));
  p.Offset(-12, -13);
  EXPECT_EQ(p, CPoint());
  POINT raw{7, 8};
  p = raw;
  EXPECT_TRUE(p == raw);
  // Comparison has to work with the plain POINT on either side.
  EXPECT_TRUE(raw == p);
  CSize s(2, 3);
  EXPECT_EQ(s + CSize(1, 1), CSize(3, 4));
  EXPECT_EQ(-s, CSize(-2, -3));
  s -= CSize(2, 3);
  EXPECT_EQ(s, CSize());
  // Assigning to the copy TopLeft() returns must not compile (it would do nothing).
  static_assert(!std::is_assignable_v<CPoint&&, CPoint>);
  // Shows that ordinary assignment still compiles, so the check above cannot pass merely because
  // CPoint has no assignment.
  static_assert(std::is_assignable_v<CPoint&, CPoint>);
}

}  // namespace
