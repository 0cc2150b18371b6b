// The split-screen geometry of the live view: where the positions of a
// page lie in the video area, and which positions a page holds.
#pragma once

#include "platform/base/wintypes.h"

inline constexpr int kTilePositions = 36;

// Rectangles of the first `split` positions for a client area of `width` x
// `height` (integer division; each cell after the first in a row or column
// starts one pixel after the previous one ends; the last row and column
// reach the edge). `singleMode` shapes the one-tile layout: 0 half size
// centred, 1 two thirds centred, other values the whole area. FALSE, and
// `rects` untouched, for a split count other than 1, 4, 6, 9, 10, 16, 36.
BOOL LayoutRects(int split, int singleMode, int width, int height, RECT* rects);
// The first position of `page`: page times split, at most 36 minus split;
// a page below 0 counts as 0.
int FirstPosition(int split, int page);
// The last page of a split count: 36 / split, less 1 when that leaves no
// remainder.
int LastPage(int split);
// The page after `page`, 0 after the last.
int NextPageOf(int split, int page);
