/*
 * Maps a codec value and a picture size to small kind numbers, with no state kept between calls.
 * The codec kind is worked out first, because the resolution kind of two sizes depends on it.
 */
#include "viewer/live/frame_kinds.h"

#include <cstdlib>

namespace {

struct SizeKind {
  int width, height, kind;
};

// Sizes whose kind depends on nothing else.
constexpr SizeKind kPlainSizes[] = {
    {320, 240, 0},  {640, 240, 2},  {640, 480, 4},  {704, 576, 5},  {704, 480, 15}, {704, 240, 16},
    {360, 288, 6},  {720, 480, 8},  {720, 240, 9},  {720, 576, 12}, {720, 288, 13}, {160, 120, 17},
    {160, 112, 18}, {176, 144, 19}, {176, 112, 20}, {180, 144, 21}, {180, 112, 22}, {368, 240, 23},
    {368, 288, 24},
};

}  // namespace

int CodecKindOf(int codecValue) {
  switch (codecValue) {
    case 'E': return 5;
    case 'U': return 6;
    case 'D': return 7;
    case 'L': return 8;
    // The letters' codes lie far above 10, so they cannot clash with the values passed through.
    default: return codecValue >= 5 && codecValue <= 10 ? codecValue : 0;
  }
}

int ResolutionKindOf(int width, int height, int codecKind, int boardType) {
  const long w = std::labs(width), h = std::labs(height);
  const bool board45 = boardType == 4 || boardType == 5;
  // The sizes tested before the table depend on codec or board: 352 x 288 with codec kind 8 is 24
  // on board 4 or 5, 255 on others, and 1 with another codec.
  if (w == 352 && h == 288) return codecKind == 8 ? (board45 ? 24 : kResolutionOther) : 1;
  if (w == 352 && h == 240) return codecKind == 8 ? (board45 ? 23 : kResolutionOther) : 7;
  if (w == 704 && h == 288) return boardType == 2 ? 13 : 3;
  for (const SizeKind& s : kPlainSizes)
    if (s.width == w && s.height == h) return s.kind;
  return kResolutionOther;
}
