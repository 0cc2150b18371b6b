// The motion cells laid over the preview window: one window-space
// rectangle per cell, row by row, so the preview can snap the corners of
// drawn rectangles to cell corners and draw changed cells where they lie.
//
// Not thread-safe: the detector that owns it is reconfigured and asked
// under the preview's own lock.
#pragma once

#include <vector>

#include "platform/base/wintypes.h"

class CAreaGrid {
 public:
  CAreaGrid() = default;
  virtual ~CAreaGrid() = default;

  // Lays `across` x `down` cells of a `width` x `height` picture over
  // `rect`. Refuses (0, and no cell table) a grid whose bit mask would need
  // 8,192 bytes or more (65,528 cells), or one without cells.
  BOOL Build(const RECT& rect, int width, int height, int across, int down);

  // The rectangle of cell (col, row) into `out`; the first cell's for an
  // index outside the table. FALSE, `out` untouched, without a cell table.
  BOOL CellRect(int col, int row, RECT* out) const;
  // Stores one cell's rectangle; nothing for an index outside the table.
  void SetCellRect(int col, int row, const RECT& rect);

  // 0 without a cell table. Else 1; when a cell (in table order) holds the
  // point, left and top inclusive, its top-left corner (topLeft) or its
  // bottom-right corner goes to `out`, which is left alone otherwise.
  int HitTest(int x, int y, POINT* out, BOOL topLeft) const;

  // The cell table, row by row (null without one).
  const RECT* CellTable() const { return m_cells.empty() ? nullptr : m_cells.data(); }
  int GetCellCount() const { return static_cast<int>(m_cells.size()); }
  int GetCellsAcross() const { return m_nAcross; }
  int GetCellsDown() const { return m_nDown; }

 private:
  RECT m_rcWindow{};
  int m_nAcross = 0;
  int m_nDown = 0;
  int m_nWidth = 0;
  int m_nHeight = 0;
  int m_nCellWidth = 0;
  int m_nCellHeight = 0;
  std::vector<RECT> m_cells;
};
