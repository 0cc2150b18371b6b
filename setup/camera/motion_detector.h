// Motion test of the camera page: reduces each preview picture to a grid
// of cell brightness values, compares it with the previous picture inside
// the camera's motion area and tells whether motion was seen, with copies
// of the changed cells' window rectangles.
//
// The motion settings are those of a camera record (MD_Compare whole
// picture, MD_Count and MD_POS areas, MD_Value change threshold, MD_Percent
// cell-count limit, MD_Base reference size), read through a pointer the
// page keeps pointing at the shown camera; the detector never writes them.
//
// Grid modes: 1 a coarse grid of 16-pixel cells with a bit mask (drawn,
// never detected on); 0 a fine grid of 4-pixel cells with a byte mask,
// used for snapping while editing and for detection.
//
// Picture formats: 1 two bytes a pixel with the brightness in the second;
// anything else three bytes a pixel (blue, green, red) with rows
// bottom-up. Rows are packed (width x bytes a pixel).
//
// Threads: the object is not locked; its owner (the preview window)
// configures and asks it under its own lock. Configure may come from a
// picture callback's thread: only the thread that made the detector (the
// page's) shows the operator a message.
#pragma once

#include <memory>
#include <vector>

#include "platform/base/wintypes.h"
#include "setup/camera/area_grid.h"
#include "setup/core/settings/camera_record.h"

class CMotionDetector {
 public:
  // Pictures larger than this on a side are refused: the cell buffers
  // follow the size, which comes from other processes and libraries.
  static constexpr int kMaxPictureSide = 8192;

  // `settings` may be null (set later); `rect` (may be null: empty) is the
  // window area the cells are laid over.
  CMotionDetector(BOOL collect, const CAMERAREC* settings, const RECT* rect);
  virtual ~CMotionDetector() = default;
  CMotionDetector(const CMotionDetector&) = delete;
  CMotionDetector& operator=(const CMotionDetector&) = delete;

  void SetSettings(const CAMERAREC* settings) { m_pSettings = settings; }
  const CAMERAREC* GetSettings() const { return m_pSettings; }

  // Sets up grid, mask and buffers for pictures of this size and format.
  // Width or height 0: "Divide 0 Violation !" (in a message box on the
  // detector's own thread, debug output elsewhere), nothing changed.
  // Nothing either without settings or reference size, or when mode,
  // format and size are those already set (the previous picture stays).
  // `rect` null keeps the window rectangle.
  void Configure(int gridMode, int format, int width, int height, const RECT* rect);

  // Marks the cells of the area: every cell when `whole`, else the cells
  // the `count` rectangles (reference coordinates) cover.
  void BuildMask(BOOL whole, int count, const RECTAREA* rects);

  // 1 when more cells than twice MD_Percent changed by more than MD_Value
  // since the previous picture, else 0. The first picture after a
  // configuration only primes. `length` is the picture's byte count; a
  // picture shorter than the configured size is refused (0, nothing kept).
  // When collecting, the rectangles of the counted cells that lie within
  // 0..1000 are appended to `changedCells` (may be null) by value.
  int Detect(int camera, const BYTE* picture, size_t length, std::vector<RECT>* changedCells);

  // Snaps a window point to a cell corner (see CAreaGrid::HitTest);
  // nothing without a grid.
  void SnapPoint(int x, int y, POINT* out, BOOL topLeft) const;

  int GetGridMode() const { return m_nGridMode; }
  int GetCellSize() const { return m_nCellSize; }
  int GetCellsAcross() const { return m_nAcross; }
  int GetCellsDown() const { return m_nDown; }
  // Whether cell (col, row) is in the area (rows as stored: bottom-up for
  // three-byte pictures).
  bool IsMasked(int col, int row) const;
  const CAreaGrid* GetGrid() const { return m_pGrid.get(); }

 private:
  void ComputeCells(const BYTE* picture, std::vector<BYTE>& out);

  const CAMERAREC* m_pSettings;
  std::vector<BYTE> m_previous;  // empty until the first picture
  std::vector<BYTE> m_current;
  std::vector<BYTE> m_change;  // |previous - current| per cell
  std::vector<BYTE> m_reportable;  // per window cell: within 0..1000
  std::vector<BYTE> m_mask;
  std::vector<unsigned> m_rowSums;  // per cell column while a cell row is summed
  int m_nWidth = 0;
  int m_nHeight = 0;
  int m_nAcross = 0;
  int m_nDown = 0;
  int m_nMaskSize = 0;
  int m_nFormat = 0;
  int m_nGridMode = 0;
  int m_nCellSize = 4;
  RECT m_rcWindow{};
  std::unique_ptr<CAreaGrid> m_pGrid;
  BOOL m_bCollect;
  DWORD m_dwOwnerThread;
};
