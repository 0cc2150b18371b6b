// The kinds a recorded frame is filed under.
#include "viewer/live/frame_kinds.h"

#include <gtest/gtest.h>

namespace {

// 4 and 11 lie just outside the values that pass through, and 'J' and 'H' are letters without a
// kind, so all four give 0.
TEST(FrameKinds, CodecKindFromLettersAndValues) {
  const struct {
    int value, kind;
  } cases[] = {{'E', 5}, {'U', 6}, {'D', 7}, {'L', 8}, {5, 5},  {9, 9},  {10, 10},
               {4, 0},   {11, 0},  {0, 0},   {-1, 0},  {'J', 0}, {'H', 0}, {255, 0}};
  for (const auto& c : cases) EXPECT_EQ(CodecKindOf(c.value), c.kind) << c.value;
}

// The 352 x 288 rows change codec and board in turn to reach each branch. Negative sizes must
// match their positive twins, and 1920 x 1080 and 0 x 0 fall through to 255.
TEST(FrameKinds, ResolutionKindFromSizeCodecAndBoard) {
  const struct {
    int width, height, codec, board, kind;
  } cases[] = {
      {352, 288, 8, 4, 24},  {352, 288, 8, 1, 255}, {352, 288, 8, 5, 24},  {352, 288, 10, 4, 1},
      {352, 240, 8, 4, 23},  {352, 240, 5, 0, 7},   {704, 288, 5, 2, 13},  {704, 288, 5, 0, 3},
      {720, 576, 10, 0, 12}, {352, -288, 10, 0, 1}, {1920, 1080, 10, 0, 255}, {0, 0, 10, 0, 255},
      {-176, 144, 10, 0, 19}, {368, 288, 10, 0, 24},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ResolutionKindOf(c.width, c.height, c.codec, c.board), c.kind)
        << c.width << "x" << c.height << " codec " << c.codec << " board " << c.board;
}

}  // namespace
