// The live view's split-screen geometry and paging.
#include "viewer/live/tile_layout.h"

#include <gtest/gtest.h>

// In the rectangle's own (global) namespace, where the comparisons look.
static bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Lets a failed comparison print the four edges in readable form.
static std::ostream& operator<<(std::ostream& out, const RECT& r) {
  return out << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

namespace {

// Each row checks one rectangle of a layout. The size 641 x 481 leaves a remainder in both
// directions for the grids used with it, which shows that only the last column and row grow: split
// 4 still ends its first cell at 320, 240, while its last reaches 641, 481.
TEST(TileLayout, RectanglesOfEachSplit) {
  const struct {
    int split, mode, width, height, position;
    RECT expected;
  } cases[] = {
      {4, 0, 640, 480, 0, {0, 0, 320, 240}},       {4, 0, 640, 480, 1, {321, 0, 640, 240}},
      {4, 0, 640, 480, 2, {0, 241, 320, 480}},     {4, 0, 640, 480, 3, {321, 241, 640, 480}},
      {1, 0, 640, 480, 0, {160, 120, 480, 360}},   {1, 1, 640, 480, 0, {106, 80, 532, 400}},
      {1, 2, 640, 480, 0, {0, 0, 640, 480}},       {6, 0, 640, 480, 0, {0, 0, 426, 320}},
      {6, 0, 640, 480, 1, {427, 0, 640, 160}},     {6, 0, 640, 480, 2, {427, 161, 640, 320}},
      {6, 0, 640, 480, 3, {0, 321, 213, 480}},     {6, 0, 640, 480, 5, {427, 321, 640, 480}},
      {9, 0, 640, 480, 0, {0, 0, 213, 160}},       {9, 0, 640, 480, 4, {214, 161, 426, 320}},
      {9, 0, 640, 480, 8, {427, 321, 640, 480}},   {10, 0, 640, 480, 0, {0, 0, 320, 240}},
      {10, 0, 640, 480, 1, {321, 0, 640, 240}},    {10, 0, 640, 480, 2, {0, 241, 160, 360}},
      {10, 0, 640, 480, 9, {481, 361, 640, 480}},  {16, 0, 640, 480, 5, {161, 121, 320, 240}},
      {16, 0, 640, 480, 15, {481, 361, 640, 480}}, {36, 0, 640, 480, 0, {0, 0, 106, 80}},
      {36, 0, 640, 480, 7, {107, 81, 212, 160}},   {36, 0, 640, 480, 35, {531, 401, 640, 480}},
      {4, 0, 641, 481, 0, {0, 0, 320, 240}},       {4, 0, 641, 481, 3, {321, 241, 641, 481}},
      {1, 1, 641, 481, 0, {106, 80, 532, 400}},    {1, 2, 641, 481, 0, {0, 0, 641, 481}},
      {9, 0, 641, 481, 8, {427, 321, 641, 481}},   {36, 0, 641, 481, 35, {531, 401, 641, 481}},
  };
  for (const auto& c : cases) {
    // LayoutRects is given no array length, so there is room for the largest split. Zeroing for
    // each case keeps one layout's results out of the next.
    RECT rects[kTilePositions] = {};
    ASSERT_TRUE(LayoutRects(c.split, c.mode, c.width, c.height, rects)) << c.split;
    EXPECT_EQ(rects[c.position], c.expected) << "split " << c.split << " mode " << c.mode << " " << c.width << "x"
                                             << c.height << " position " << c.position;
  }
}

TEST(TileLayout, OtherSplitsLeaveTheRectanglesAlone) {
  // Only the first element is set and compared; the others stay uninitialized and must not be
  // read.
  RECT rects[kTilePositions];
  rects[0] = RECT{1, 2, 3, 4};
  // Covers zero, counts between the known splits, a square number that is no layout (25) and one
  // above the 36 positions.
  for (int split : {0, 2, 8, 25, 37}) EXPECT_FALSE(LayoutRects(split, 0, 640, 480, rects)) << split;
  EXPECT_EQ(rects[0], (RECT{1, 2, 3, 4}));
}

TEST(TileLayout, PagesClampAndWrap) {
  EXPECT_EQ(FirstPosition(10, 3), 26);  // positions 26 to 35
  EXPECT_EQ(FirstPosition(10, 2), 20);
  EXPECT_EQ(FirstPosition(4, -1), 0);
  // Page 5 would start at 180; with all 36 positions on one page, the start can only be 0.
  EXPECT_EQ(FirstPosition(36, 5), 0);
  const struct {
    // Splits 10 and 16 do not divide 36, so their last page counts a remainder; the others divide
    // it evenly, as 4 does with nine pages, 0 to 8.
    int split, last;
  } lasts[] = {{1, 35}, {4, 8}, {6, 5}, {9, 3}, {10, 3}, {16, 2}, {36, 0}};
  for (const auto& l : lasts) {
    EXPECT_EQ(LastPage(l.split), l.last) << l.split;
    EXPECT_EQ(NextPageOf(l.split, l.last), 0) << l.split;
  }
  // Page 2 is not the last for split 10, so this checks the plain step that the loop above, always
  // starting from a last page, does not reach.
  EXPECT_EQ(NextPageOf(10, 2), 3);
}

}  // namespace
