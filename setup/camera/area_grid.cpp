/*
 * Splits a rectangle into a table of cell rectangles, row by row, and finds a cell by column and
 * row or by point. Build fills the table and has to succeed before the other methods have anything
 * to work on. SetCellRect replaces single entries, so later lookups use the stored rectangles and
 * not an even grid.
 */
#include "setup/camera/area_grid.h"

namespace {

// A bit mask of the cells must stay below this many bytes.
constexpr long long kMaxMaskBytes = 8192;

}  // namespace

BOOL CAreaGrid::Build(const RECT& rect, int width, int height, int across, int down) {
  m_rcWindow = rect;
  m_nWidth = width;
  m_nHeight = height;
  m_nAcross = across;
  m_nDown = down;
  m_cells.clear();
  // Leaves before the divisions below could divide by zero; the cleared table marks the refusal.
  if (across <= 0 || down <= 0) return FALSE;
  m_nCellWidth = width / across;
  m_nCellHeight = height / down;
  const long long cells = static_cast<long long>(across) * down;
  // 65,527 cells give 8190 + 1 = 8191 and pass; 65,528 give 8192 and are refused.
  if (cells / 8 + 1 >= kMaxMaskBytes) return FALSE;
  m_cells.assign(static_cast<size_t>(cells), RECT{});
  const float stepX = static_cast<float>(rect.right - rect.left) / static_cast<float>(across);
  const float stepY = static_cast<float>(rect.bottom - rect.top) / static_cast<float>(down);
  for (int j = 0; j < down; ++j) {
    for (int i = 0; i < across; ++i) {
      RECT& c = m_cells[static_cast<size_t>(j) * across + i];
      c.left = static_cast<LONG>(static_cast<float>(i) * stepX + static_cast<float>(rect.left));
      c.top = static_cast<LONG>(static_cast<float>(j) * stepY + static_cast<float>(rect.top));
      // The last column ends exactly on the rectangle, whatever the float steps lose: 100 pixels
      // over 3 cells give the edges 0, 33, 66 and 100.
      c.right = i == across - 1 ? rect.right : static_cast<LONG>(static_cast<float>(i + 1) * stepX + static_cast<float>(rect.left));
      c.bottom = j == down - 1 ? rect.bottom : static_cast<LONG>(static_cast<float>(j + 1) * stepY + static_cast<float>(rect.top));
    }
  }
  return TRUE;
}

BOOL CAreaGrid::CellRect(int col, int row, RECT* out) const {
  if (m_cells.empty() || !out) return FALSE;
  const long long index = static_cast<long long>(row) * m_nAcross + col;
  *out = index < 0 || index >= static_cast<long long>(m_cells.size()) ? m_cells.front() : m_cells[static_cast<size_t>(index)];
  return TRUE;
}

void CAreaGrid::SetCellRect(int col, int row, const RECT& rect) {
  const long long index = static_cast<long long>(row) * m_nAcross + col;
  // The column is tested apart from the index, since with 4 cells across (4, 0) would land on
  // index 4, the first cell of the next row.
  if (col < 0 || col >= m_nAcross || index < 0 || index >= static_cast<long long>(m_cells.size())) return;
  m_cells[static_cast<size_t>(index)] = rect;
}

int CAreaGrid::HitTest(int x, int y, POINT* out, BOOL topLeft) const {
  if (m_cells.empty()) return 0;
  for (const RECT& c : m_cells) {
    if (x >= c.left && x < c.right && y >= c.top && y < c.bottom) {
      if (out) *out = topLeft ? POINT{c.left, c.top} : POINT{c.right, c.bottom};
      break;
    }
  }
  return 1;
}
