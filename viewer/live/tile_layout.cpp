/*
 * Cuts the video area into rectangles and turns page numbers into tile positions, keeping no state
 * of its own. LayoutRects builds the layouts from cells of even grids, merging or mixing grids for
 * the 6 and 10 splits. The paging functions share the fixed count of 36 positions: LastPage counts
 * a partly filled page, and FirstPosition moves that page back so that it is full.
 */
#include "viewer/live/tile_layout.h"

namespace {

// Start and end of cell `i` of `n` along a side of `total` pixels.
int CellStart(int i, int n, int total) { return i == 0 ? 0 : i * (total / n) + 1; }
// The last cell takes the pixels the division leaves over: 640 in 6 gives cells of 106, and the
// last ends at 640, not 636.
int CellEnd(int i, int n, int total) { return i == n - 1 ? total : (i + 1) * (total / n); }

RECT Cell(int col, int cols, int row, int rows, int width, int height) {
  return RECT{CellStart(col, cols, width), CellStart(row, rows, height), CellEnd(col, cols, width),
              CellEnd(row, rows, height)};
}

void Grid(int n, int width, int height, RECT* rects) {
  for (int row = 0; row < n; ++row)
    for (int col = 0; col < n; ++col) rects[row * n + col] = Cell(col, n, row, n, width, height);
}

}  // namespace

BOOL LayoutRects(int split, int singleMode, int width, int height, RECT* rects) {
  if (!rects) return FALSE;
  switch (split) {
    case 1:
      if (singleMode == 0) {
        rects[0] = RECT{width / 4, height / 4, width / 4 + width / 2, height / 4 + height / 2};
      } else if (singleMode == 1) {
        // For 640 x 480, w is 213 and h is 160, which gives 106, 80, 532, 400.
        const int w = width / 3, h = height / 3;
        rects[0] = RECT{w / 2, h / 2, w / 2 + 2 * w, h / 2 + 2 * h};
      } else {
        rects[0] = RECT{0, 0, width, height};
      }
      return TRUE;
    case 4: Grid(2, width, height, rects); return TRUE;
    case 9: Grid(3, width, height, rects); return TRUE;
    case 16: Grid(4, width, height, rects); return TRUE;
    case 36: Grid(6, width, height, rects); return TRUE;
    case 6: {
      // One large tile over the top left two thirds, two beside it, three below.
      const RECT topLeft = Cell(0, 3, 0, 3, width, height), inner = Cell(1, 3, 1, 3, width, height);
      // Spans cells (0,0) to (1,1) of the 3 x 3 grid: 0, 0, 426, 320 for 640 x 480.
      rects[0] = RECT{topLeft.left, topLeft.top, inner.right, inner.bottom};
      rects[1] = Cell(2, 3, 0, 3, width, height);
      rects[2] = Cell(2, 3, 1, 3, width, height);
      for (int col = 0; col < 3; ++col) rects[3 + col] = Cell(col, 3, 2, 3, width, height);
      return TRUE;
    }
    case 10:
      // Two half tiles on top, two rows of four quarter tiles below.
      for (int col = 0; col < 2; ++col) rects[col] = Cell(col, 2, 0, 2, width, height);
      for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 4; ++col) rects[2 + row * 4 + col] = Cell(col, 4, 2 + row, 4, width, height);
      return TRUE;
    default: return FALSE;
  }
}

int FirstPosition(int split, int page) {
  if (split <= 0 || split > kTilePositions) return 0;
  const int first = (page < 0 ? 0 : page) * split;
  // Split 10, page 3 would start at 30 and run past the end; it starts at 26 and repeats four
  // positions of page 2.
  return first > kTilePositions - split ? kTilePositions - split : first;
}

int LastPage(int split) {
  if (split <= 0) return 0;
  const int pages = kTilePositions / split;
  // Pages count from 0: 36 / 16 is 2 with a remainder, so page 2 exists; 36 / 9 is 4 without one,
  // so the last is 3.
  return kTilePositions % split == 0 ? pages - 1 : pages;
}

int NextPageOf(int split, int page) { return page >= LastPage(split) ? 0 : page + 1; }
