#include "setup/camera/motion_detector.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/kernel/debug_output.h"
#include "platform/kernel/thread.h"
#include "platform/ui/message_box.h"

namespace {

constexpr char kDivideZero[] = "Divide 0 Violation !";
// A change below this beside a bigger one is taken as the bigger one's
// edge, not as motion of its own.
constexpr int kNeighbourChange = 8;
// Changed cells are reported only where a window can show them.
constexpr LONG kMaxReportedCoordinate = 1000;

int Trunc(double v) { return static_cast<int>(v); }

}  // namespace

CMotionDetector::CMotionDetector(BOOL collect, const CAMERAREC* settings, const RECT* rect)
    : m_pSettings(settings), m_bCollect(collect), m_dwOwnerThread(GetCurrentThreadId()) {
  if (rect) m_rcWindow = *rect;
}

void CMotionDetector::Configure(int gridMode, int format, int width, int height, const RECT* rect) {
  if (width <= 0 || height <= 0) {
    if (GetCurrentThreadId() == m_dwOwnerThread) {
      MessageBox(nullptr, kDivideZero, "", MB_OK);
    } else {
      OutputDebugString("CMotionDetector::Configure: Divide 0 Violation !\n");
    }
    return;
  }
  if (width > kMaxPictureSide || height > kMaxPictureSide) {
    OutputDebugString("CMotionDetector::Configure: picture size refused\n");
    return;
  }
  if (!m_pSettings || m_pSettings->MD_Base[0] == 0 || m_pSettings->MD_Base[1] == 0) return;
  if (width == m_nWidth && height == m_nHeight && format == m_nFormat && gridMode == m_nGridMode) return;

  m_nGridMode = gridMode;
  m_nCellSize = gridMode ? 16 : 4;
  m_nFormat = format;
  m_nWidth = width;
  m_nHeight = height;
  m_nAcross = width / m_nCellSize;
  m_nDown = height / m_nCellSize;
  if (rect) m_rcWindow = *rect;

  m_pGrid.reset();
  m_previous.clear();
  m_current.clear();
  const int cells = m_nAcross * m_nDown;
  m_nMaskSize = gridMode == 1 ? cells / 8 + 1 : cells;
  m_mask.assign(static_cast<size_t>(m_nMaskSize) + 50, 0);
  m_rowSums.assign(static_cast<size_t>(m_nAcross), 0);
  if (gridMode == 1 || m_bCollect) {
    m_pGrid = std::make_unique<CAreaGrid>();
    m_pGrid->Build(m_rcWindow, width, height, m_nAcross, m_nDown);
  }
  BuildMask(m_pSettings->MD_Compare, m_pSettings->MD_Count, m_pSettings->MD_POS);
}

void CMotionDetector::BuildMask(BOOL whole, int count, const RECTAREA* rects) {
  if (m_mask.empty()) return;
  if (whole) {
    std::fill(m_mask.begin(), m_mask.begin() + m_nMaskSize, m_nGridMode == 1 ? 0xFF : 0x01);
    return;
  }
  std::fill(m_mask.begin(), m_mask.end(), 0);
  if (!m_pSettings || !rects || m_pSettings->MD_Base[0] == 0 || m_pSettings->MD_Base[1] == 0) return;
  const double sx = static_cast<double>(m_nWidth) / m_pSettings->MD_Base[0];
  const double sy = static_cast<double>(m_nHeight) / m_pSettings->MD_Base[1];
  const double c = m_nCellSize;
  count = std::clamp(count, 0, kMaxMotionAreas);
  for (int n = 0; n < count; ++n) {
    const RECTAREA& r = rects[n];
    const int firstCol = Trunc(r.left * sx / c + 0.7);
    const int endCol = Trunc(r.right * sx / c + 1.0);
    int firstRow, endRow;
    if (m_nGridMode == 1) {
      firstRow = Trunc(r.top * sy / c + 0.7);
      endRow = Trunc(r.bottom * sy / c + 0.7);
    } else if (m_nFormat == 1) {
      firstRow = Trunc(r.top * sy / c + 0.5);
      endRow = Trunc(r.bottom * sy / c + 0.5);
    } else {  // rows stored bottom-up
      firstRow = Trunc((m_nHeight - r.bottom * sy) / c + 0.5);
      endRow = Trunc((m_nHeight - r.top * sy) / c + 0.5);
    }
    for (int row = std::max(firstRow, 0); row < std::min(endRow, m_nDown); ++row) {
      for (int col = std::max(firstCol, 0); col < std::min(endCol, m_nAcross); ++col) {
        const int i = row * m_nAcross + col;
        if (m_nGridMode == 1) {
          m_mask[static_cast<size_t>(i / 8)] |= static_cast<BYTE>(0x80 >> (i % 8));
        } else {
          m_mask[static_cast<size_t>(i)] = 1;
        }
      }
    }
  }
}

bool CMotionDetector::IsMasked(int col, int row) const {
  if (col < 0 || row < 0 || col >= m_nAcross || row >= m_nDown || m_mask.empty()) return false;
  const int i = row * m_nAcross + col;
  if (m_nGridMode == 1) return (m_mask[static_cast<size_t>(i / 8)] & (0x80 >> (i % 8))) != 0;
  return m_mask[static_cast<size_t>(i)] == 1;
}

void CMotionDetector::ComputeCells(const BYTE* picture, std::vector<BYTE>& out) {
  const int c = m_nCellSize;
  const int bytesPerPixel = m_nFormat == 1 ? 2 : 3;
  const size_t stride = static_cast<size_t>(m_nWidth) * bytesPerPixel;
  const unsigned area = static_cast<unsigned>(c * c);
  out.resize(static_cast<size_t>(m_nAcross) * m_nDown);
  for (int row = 0; row < m_nDown; ++row) {
    std::fill(m_rowSums.begin(), m_rowSums.end(), 0u);
    for (int y = row * c; y < row * c + c; ++y) {
      const BYTE* line = picture + static_cast<size_t>(y) * stride;
      for (int col = 0; col < m_nAcross; ++col) {
        const BYTE* p = line + static_cast<size_t>(col) * c * bytesPerPixel;
        unsigned sum = 0;
        if (bytesPerPixel == 2) {
          for (int x = 0; x < c; ++x) sum += p[2 * x + 1];
        } else {
          for (int x = 0; x < c; ++x) sum += (p[3 * x] + p[3 * x + 1] + p[3 * x + 2]) / 3u;
        }
        m_rowSums[static_cast<size_t>(col)] += sum;
      }
    }
    BYTE* cells = out.data() + static_cast<size_t>(row) * m_nAcross;
    for (int col = 0; col < m_nAcross; ++col) cells[col] = static_cast<BYTE>(m_rowSums[static_cast<size_t>(col)] / area);
  }
}

int CMotionDetector::Detect(int /*camera*/, const BYTE* picture, size_t length, std::vector<RECT>* changedCells) {
  if (m_nGridMode == 1 || !m_pSettings || !picture || m_mask.empty()) return 0;
  const size_t needed = static_cast<size_t>(m_nWidth) * m_nHeight * (m_nFormat == 1 ? 2 : 3);
  if (length < needed) return 0;
  ComputeCells(picture, m_current);
  if (m_previous.empty()) {
    m_previous.swap(m_current);
    return 0;
  }
  const int cells = m_nAcross * m_nDown;
  const int limit = 2 * m_pSettings->MD_Percent;
  const int threshold = m_pSettings->MD_Value;
  const bool collect = m_bCollect && changedCells;
  auto change = [&](int i) { return std::abs(int{m_previous[static_cast<size_t>(i)]} - int{m_current[static_cast<size_t>(i)]}); };
  int counted = 0;
  int motion = 0;
  for (int i = 0; i < cells; ++i) {
    if (m_mask[static_cast<size_t>(i)] != 1) continue;
    const int d = change(i);
    if (d < kNeighbourChange &&
        ((i > 0 && change(i - 1) >= kNeighbourChange) || (i + 1 < cells && change(i + 1) >= kNeighbourChange))) {
      continue;
    }
    if (d <= threshold) continue;
    ++counted;
    if (collect && m_pGrid) {
      const int col = i % m_nAcross;
      const int row = i / m_nAcross;
      RECT r;
      if (m_pGrid->CellRect(col, m_nFormat == 1 ? row : m_nDown - 1 - row, &r) && r.left >= 0 && r.top >= 0 &&
          r.right >= 0 && r.bottom >= 0 && r.left <= kMaxReportedCoordinate && r.top <= kMaxReportedCoordinate &&
          r.right <= kMaxReportedCoordinate && r.bottom <= kMaxReportedCoordinate) {
        changedCells->push_back(r);
      }
    }
    if (counted > limit) {
      motion = 1;
      if (!changedCells) break;
    }
  }
  m_previous.swap(m_current);
  return motion;
}

void CMotionDetector::SnapPoint(int x, int y, POINT* out, BOOL topLeft) const {
  if (m_pGrid) m_pGrid->HitTest(x, y, out, topLeft);
}
