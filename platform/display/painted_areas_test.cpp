// The areas the SDL display presents: painted parts far apart stay apart,
// and nothing painted is ever left out.
#include <gtest/gtest.h>

#include <random>

#include "platform/display/painted_areas.h"

namespace dvr::display::testing {
namespace {

// Shared edges count, so an area that never merged still holds the rectangle it came from.
bool Inside(const RECT& in, const RECT& out) {
  return in.left >= out.left && in.top >= out.top && in.right <= out.right && in.bottom <= out.bottom;
}

TEST(PaintedAreas, MergesOnlyWhereTheBoxCostsNoMoreThanTheParts) {
  struct Case {
    const char* name;
    std::vector<RECT> added;
    std::vector<RECT> expected;  // in any order
  };
  // The overlapping pair boxes to 110 pixels against 200 and merges; the corner pair would need
  // 400 and stays apart. In the last case the fourth joins the first (200 against 200), that row
  // takes the second (300 against 300), and only then does the third fit (600 against 600).
  const Case cases[] = {
      {"two tiles apart", {{0, 0, 10, 10}, {50, 50, 60, 60}}, {{0, 0, 10, 10}, {50, 50, 60, 60}}},
      {"one inside the other", {{0, 0, 10, 10}, {2, 2, 5, 5}}, {{0, 0, 10, 10}}},
      {"side by side", {{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 20, 10}}},
      {"touching corners only", {{0, 0, 10, 10}, {10, 10, 20, 20}}, {{0, 0, 10, 10}, {10, 10, 20, 20}}},
      {"much overlap", {{0, 0, 10, 10}, {1, 0, 11, 10}}, {{0, 0, 11, 10}}},
      {"an empty one is nothing", {{0, 0, 10, 10}, {30, 30, 30, 40}, {5, 5, 4, 6}}, {{0, 0, 10, 10}}},
      // The fourth fills the gap between the first two; the row they make
      // then takes in the third, painted before it.
      {"a merge that swallows another",
       {{0, 0, 10, 10}, {20, 0, 30, 10}, {0, 10, 30, 20}, {10, 0, 20, 10}},
       {{0, 0, 30, 20}}},
  };
  for (const Case& c : cases) {
    PaintedAreas areas;
    for (const RECT& r : c.added) areas.Add(r);
    std::vector<RECT> got = areas.Rects();
    ASSERT_EQ(got.size(), c.expected.size()) << c.name;
    // With the sizes equal and the expected rectangles distinct, finding each one proves the two
    // sets equal, whatever order Add left them in.
    for (const RECT& want : c.expected) {
      bool found = false;
      for (const RECT& g : got) found = found || (g.left == want.left && g.top == want.top && g.right == want.right &&
                                                  g.bottom == want.bottom);
      EXPECT_TRUE(found) << c.name << ": " << want.left << "," << want.top << " " << want.right << "," << want.bottom;
    }
  }
}

TEST(PaintedAreas, EveryPaintedRectangleIsPresentedAndTooManyBecomeOneBox) {
  std::mt19937 random(11);
  for (int round = 0; round < 50; ++round) {
    PaintedAreas areas;
    std::vector<RECT> added;
    const int count = 1 + static_cast<int>(random() % 100);
    for (int i = 0; i < count; ++i) {
      const int x = static_cast<int>(random() % 1200), y = static_cast<int>(random() % 1000);
      // The added 1 keeps widths in 1..300 and heights in 1..200, since Add drops an empty
      // rectangle.
      added.push_back(RECT{x, y, x + 1 + static_cast<int>(random() % 300), y + 1 + static_cast<int>(random() % 200)});
      areas.Add(added.back());
    }
    ASSERT_FALSE(areas.Empty());
    EXPECT_LE(areas.Rects().size(), PaintedAreas::kMaxAreas);
    for (const RECT& r : added) {
      bool covered = false;
      // One area must hold the whole rectangle: Add replaces areas by their bounding box and never
      // splits one.
      for (const RECT& a : areas.Rects()) covered = covered || Inside(r, a);
      EXPECT_TRUE(covered) << "round " << round;
    }
  }
  PaintedAreas many;
  // Neighbours box to 300 pixels against 200, so 64 tiles stay apart; the 65th finds the list full
  // and everything becomes one box, itself included, ending at 64 * 20 + 10 = 1290.
  for (int i = 0; i <= static_cast<int>(PaintedAreas::kMaxAreas); ++i) many.Add(RECT{i * 20, 0, i * 20 + 10, 10});
  ASSERT_EQ(many.Rects().size(), 1u);
  EXPECT_EQ(many.Rects()[0].right, static_cast<int>(PaintedAreas::kMaxAreas) * 20 + 10);
  many.Clear();
  EXPECT_TRUE(many.Empty());
}

}  // namespace
}  // namespace dvr::display::testing
