/*
 * Finds motion by comparing the mean grey of small picture cells with those of the picture before.
 * Configure must come first: it sets the grid for a picture size, builds the mask of watched cells
 * and forgets the previous picture. Detect then averages a picture into cells, counts the watched
 * ones that changed enough and keeps the averages for the next call. The settings are held by
 * pointer and read again by Detect, so they must outlive the detector.
 */
#include "setup/camera/motion_detector.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define MOTION_HAVE_SSSE3_PATH 1
#endif

#include "platform/kernel/debug_output.h"
#include "platform/kernel/thread.h"
#include "platform/ui/dialog/message_box.h"

namespace {

constexpr char kDivideZero[] = "Divide 0 Violation !";
// A change below this beside a bigger one is taken as the bigger one's
// edge, not as motion of its own.
constexpr int kNeighbourChange = 8;
// Changed cells are reported only where a window can show them.
constexpr LONG kMaxReportedCoordinate = 1000;

int Trunc(double v) { return static_cast<int>(v); }

// Adds the grey sums of `cells` 4-pixel cells of one three-byte row to
// sums[0..cells-1]; each pixel's grey is (B + G + R) / 3, truncated.
void AddGreyCells(const BYTE* line, int cells, unsigned* sums) {
  for (int col = 0; col < cells; ++col) {
    const BYTE* p = line + static_cast<size_t>(col) * 12;
    unsigned sum = 0;
    for (int x = 0; x < 4; ++x) sum += (p[3 * x] + p[3 * x + 1] + p[3 * x + 2]) / 3u;
    sums[col] += sum;
  }
}

#ifdef MOTION_HAVE_SSSE3_PATH
// Four cells (16 pixels, 48 bytes) at a time; reads 4 bytes beyond them,
// so the caller keeps the last group of the picture for the scalar rule.
// The division by 3 is exact for sums up to 765 as (s * 43691) >> 17.
// Returns the cells done.
__attribute__((target("ssse3"))) int AddGreyCellsSsse3(const BYTE* line, int cells, unsigned* sums,
                                                       const BYTE* end) {
  // Spreads four packed pixels into four-byte groups; an index of -1 puts a zero in the fourth
  // byte, so that the pair sums below add up B + G + R + 0.
  const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  const __m128i ones8 = _mm_set1_epi8(1);
  const __m128i ones16 = _mm_set1_epi16(1);
  const __m128i third = _mm_set1_epi16(static_cast<short>(0xAAAB));
  int col = 0;
  // The fourth load starts at byte 36 and reads 16, hence 52 bytes for 48 of pixels. The limit is
  // the end of the picture, not of the row, so reading into the next row is allowed.
  for (; col + 4 <= cells && line + static_cast<size_t>(col) * 12 + 52 <= end; col += 4) {
    const BYTE* p = line + static_cast<size_t>(col) * 12;
    __m128i pixelSums[4];
    for (int k = 0; k < 4; ++k) {
      const __m128i bytes = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 12 * k)), spread);
      pixelSums[k] = _mm_madd_epi16(_mm_maddubs_epi16(bytes, ones8), ones16);  // B+G+R of 4 pixels
    }
    // Packing saturates at 32767, far above the largest pixel sum of 765, so no value changes.
    const __m128i s01 = _mm_packs_epi32(pixelSums[0], pixelSums[1]);
    const __m128i s23 = _mm_packs_epi32(pixelSums[2], pixelSums[3]);
    // The high half of the product is a shift by 16 and the extra shift makes it 17. For 764: 764
    // x 43691 >> 17 = 254, the same as 764 / 3 truncated.
    const __m128i g01 = _mm_srli_epi16(_mm_mulhi_epu16(s01, third), 1);
    const __m128i g23 = _mm_srli_epi16(_mm_mulhi_epu16(s23, third), 1);
    const __m128i cellSums = _mm_hadd_epi32(_mm_madd_epi16(g01, ones16), _mm_madd_epi16(g23, ones16));
    __m128i* out = reinterpret_cast<__m128i*>(sums + col);
    _mm_storeu_si128(out, _mm_add_epi32(_mm_loadu_si128(out), cellSums));
  }
  return col;
}

// The same with eight cells (32 pixels) at a time: lane 0 of each register
// carries cells 0-3, lane 1 cells 4-7. Reads 4 bytes beyond the cells.
__attribute__((target("avx2"))) int AddGreyCellsAvx2(const BYTE* line, int cells, unsigned* sums, const BYTE* end) {
  const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 0, 1, 2, -1, 3, 4, 5,
                                          -1, 6, 7, 8, -1, 9, 10, 11, -1);
  const __m256i ones8 = _mm256_set1_epi8(1);
  const __m256i ones16 = _mm256_set1_epi16(1);
  const __m256i third = _mm256_set1_epi16(static_cast<short>(0xAAAB));
  int col = 0;
  // The last load starts at cell 7, byte 84, and reads 16, which gives the 100.
  for (; col + 8 <= cells && line + static_cast<size_t>(col) * 12 + 100 <= end; col += 8) {
    const BYTE* p = line + static_cast<size_t>(col) * 12;
    __m256i pixelSums[4];
    for (int k = 0; k < 4; ++k) {
      // Pairs cell k with cell k + 4. Packing and adding work within each lane, so this pairing
      // leaves the sums in the order 0 to 7 with no reordering at the end.
      const __m256i raw = _mm256_inserti128_si256(
          _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 12 * k))),
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 12 * (k + 4))), 1);
      pixelSums[k] = _mm256_madd_epi16(_mm256_maddubs_epi16(_mm256_shuffle_epi8(raw, spread), ones8), ones16);
    }
    const __m256i g01 = _mm256_srli_epi16(_mm256_mulhi_epu16(_mm256_packs_epi32(pixelSums[0], pixelSums[1]), third), 1);
    const __m256i g23 = _mm256_srli_epi16(_mm256_mulhi_epu16(_mm256_packs_epi32(pixelSums[2], pixelSums[3]), third), 1);
    const __m256i cellSums = _mm256_hadd_epi32(_mm256_madd_epi16(g01, ones16), _mm256_madd_epi16(g23, ones16));
    __m256i* out = reinterpret_cast<__m256i*>(sums + col);
    _mm256_storeu_si256(out, _mm256_add_epi32(_mm256_loadu_si256(out), cellSums));
  }
  return col;
}

bool HaveAvx2() {
  static const bool have = __builtin_cpu_supports("avx2");
  return have;
}

bool HaveSsse3() {
  static const bool have = __builtin_cpu_supports("ssse3");
  return have;
}
#endif

}  // namespace

CMotionDetector::CMotionDetector(BOOL collect, const CAMERAREC* settings, const RECT* rect)
    : m_pSettings(settings), m_bCollect(collect), m_dwOwnerThread(GetCurrentThreadId()) {
  if (rect) m_rcWindow = *rect;
}

void CMotionDetector::Configure(int gridMode, int format, int width, int height, const RECT* rect) {
  if (width <= 0 || height <= 0) {
    // A message box holds up its caller until it is answered, so other threads write a debug line
    // instead. Either way the former set-up stays in force.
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
  // The base sizes are divisors in BuildMask, so a zero in either leaves everything as it was.
  if (!m_pSettings || m_pSettings->MD_Base[0] == 0 || m_pSettings->MD_Base[1] == 0) return;
  // With nothing changed the previous cells are kept, so calling this before each picture does not
  // restart the comparison. A new rect alone is not taken up here.
  if (width == m_nWidth && height == m_nHeight && format == m_nFormat && gridMode == m_nGridMode) return;

  m_nGridMode = gridMode;
  m_nCellSize = gridMode ? 16 : 4;
  m_nFormat = format;
  m_nWidth = width;
  m_nHeight = height;
  // Pixels beyond the last whole cell are left out: a width of 350 with cells of 4 gives 87 cells
  // and ignores 2 columns.
  m_nAcross = width / m_nCellSize;
  m_nDown = height / m_nCellSize;
  if (rect) m_rcWindow = *rect;

  m_pGrid.reset();
  // Cells of another size or format cannot be compared, and an empty m_previous tells Detect to
  // start afresh.
  m_previous.clear();
  m_current.clear();
  const int cells = m_nAcross * m_nDown;
  // Mode 1 packs eight cells into a byte, the other modes use a byte per cell: 1584 cells take 199
  // bytes or 1584.
  m_nMaskSize = gridMode == 1 ? cells / 8 + 1 : cells;
  m_mask.assign(static_cast<size_t>(m_nMaskSize) + 50, 0);
  m_rowSums.assign(static_cast<size_t>(m_nAcross), 0);
  if (gridMode == 1 || m_bCollect) {
    m_pGrid = std::make_unique<CAreaGrid>();
    m_pGrid->Build(m_rcWindow, width, height, m_nAcross, m_nDown);
  }
  // Which window cells may be reported: only those a window can show.
  m_reportable.assign(static_cast<size_t>(cells), 0);
  if (const RECT* table = m_pGrid ? m_pGrid->CellTable() : nullptr) {
    for (int i = 0; i < cells; ++i) {
      const RECT& r = table[i];
      m_reportable[static_cast<size_t>(i)] =
          r.left >= 0 && r.top >= 0 && r.right >= 0 && r.bottom >= 0 && r.left <= kMaxReportedCoordinate &&
          r.top <= kMaxReportedCoordinate && r.right <= kMaxReportedCoordinate && r.bottom <= kMaxReportedCoordinate;
    }
  }
  // Comes last because the mask is laid out with the sizes set above.
  BuildMask(m_pSettings->MD_Compare, m_pSettings->MD_Count, m_pSettings->MD_POS);
}

// Marks the watched cells, replacing the former mask. The areas are given in the MD_Base size and
// scaled to the picture; count is clamped, and areas reaching outside the grid are cut to it.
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
    // Columns run from firstCol up to but not including endCol. At a scale of 2 with cells of 4,
    // left 11 gives 5.5 + 0.7, so column 6, while right 13 gives 6.5 + 1, so the last column is 6.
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
      // Top and bottom change places. With height 480, scale 2 and cells of 4, an area from 0 to
      // 60 becomes rows 90 to 119, the last ones stored.
      firstRow = Trunc((m_nHeight - r.bottom * sy) / c + 0.5);
      endRow = Trunc((m_nHeight - r.top * sy) / c + 0.5);
    }
    for (int row = std::max(firstRow, 0); row < std::min(endRow, m_nDown); ++row) {
      for (int col = std::max(firstCol, 0); col < std::min(endCol, m_nAcross); ++col) {
        const int i = row * m_nAcross + col;
        if (m_nGridMode == 1) {
          // The first cell is the highest bit: cell 10 is bit 0x20 of byte 1.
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

// Writes one mean grey per cell, in the stored row order. Two-byte pictures use the second byte of
// each pixel as its grey. The shift divides by the pixels in a cell, so a full white cell of 4 x 4
// gives 4080 >> 4 = 255 and fits the byte.
void CMotionDetector::ComputeCells(const BYTE* picture, std::vector<BYTE>& out) {
  const int c = m_nCellSize;
  const int bytesPerPixel = m_nFormat == 1 ? 2 : 3;
  const size_t stride = static_cast<size_t>(m_nWidth) * bytesPerPixel;
  const unsigned areaShift = c == 16 ? 8 : 4;  // cells of 16 x 16 or 4 x 4 pixels
  const BYTE* end = picture + stride * static_cast<size_t>(m_nHeight);
  out.resize(static_cast<size_t>(m_nAcross) * m_nDown);
  for (int row = 0; row < m_nDown; ++row) {
    std::fill(m_rowSums.begin(), m_rowSums.end(), 0u);
    for (int y = row * c; y < row * c + c; ++y) {
      const BYTE* line = picture + static_cast<size_t>(y) * stride;
      if (bytesPerPixel == 3 && c == 4) {
        int done = 0;
#ifdef MOTION_HAVE_SSSE3_PATH
        // Each step takes over where the last one stopped. In the last line of a 704 x 576
        // picture, the eight-cell step does 168 of the 176 cells, the four-cell step 4 more, and
        // the scalar rule the final 4, so nothing is read past the picture.
        if (HaveAvx2()) done = AddGreyCellsAvx2(line, m_nAcross, m_rowSums.data(), end);
        if (HaveSsse3()) {
          done += AddGreyCellsSsse3(line + static_cast<size_t>(done) * 12, m_nAcross - done, m_rowSums.data() + done, end);
        }
#endif
        AddGreyCells(line + static_cast<size_t>(done) * 12, m_nAcross - done, m_rowSums.data() + done);
        continue;
      }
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
    for (int col = 0; col < m_nAcross; ++col) cells[col] = static_cast<BYTE>(m_rowSums[static_cast<size_t>(col)] >> areaShift);
  }
}

// Returns 1 when more than twice MD_Percent watched cells changed by more than MD_Value, otherwise
// 0. It also returns 0 in grid mode 1, before Configure has succeeded, or for a picture shorter
// than its size requires. Cells are appended to changedCells, which is not emptied here.
int CMotionDetector::Detect(int /*camera*/, const BYTE* picture, size_t length, std::vector<RECT>* changedCells) {
  if (m_nGridMode == 1 || !m_pSettings || !picture || m_mask.empty()) return 0;
  const size_t needed = static_cast<size_t>(m_nWidth) * m_nHeight * (m_nFormat == 1 ? 2 : 3);
  if (length < needed) return 0;
  ComputeCells(picture, m_current);
  // The first picture after a new set-up has nothing to be compared with, so it is only kept.
  if (m_previous.empty()) {
    m_previous.swap(m_current);
    return 0;
  }
  const int cells = m_nAcross * m_nDown;
  const int limit = 2 * m_pSettings->MD_Percent;
  const int threshold = m_pSettings->MD_Value;
  const bool collect = m_bCollect && changedCells;
  m_change.resize(static_cast<size_t>(cells));
  {
    // Local pointers: byte stores through the vectors' own would make the
    // compiler reload them each time (a byte may alias anything).
    const BYTE* prev = m_previous.data();
    const BYTE* cur = m_current.data();
    BYTE* out = m_change.data();
    for (int i = 0; i < cells; ++i) {
      const int d = int{prev[i]} - int{cur[i]};
      out[i] = static_cast<BYTE>(d < 0 ? -d : d);
    }
  }
  const BYTE* change = m_change.data();
  const RECT* table = collect && m_pGrid ? m_pGrid->CellTable() : nullptr;
  const BYTE* reportable = m_reportable.data();
  int counted = 0;
  int motion = 0;
  const BYTE* mask = m_mask.data();
  for (int row = 0, i = 0; row < m_nDown; ++row) {
    // The window row of this stored row: three-byte pictures are bottom-up.
    const size_t windowRowStart = static_cast<size_t>(m_nFormat == 1 ? row : m_nDown - 1 - row) * m_nAcross;
    const RECT* windowRow = table ? table + windowRowStart : nullptr;
    for (int col = 0; col < m_nAcross; ++col, ++i) {
      if (mask[i] != 1) continue;
      const int d = change[i];
      // A change of 5 beside one of 9 is dropped even if the threshold is 3. The neighbour counts
      // whether or not it is itself watched.
      if (d < kNeighbourChange &&
          ((i > 0 && change[i - 1] >= kNeighbourChange) || (i + 1 < cells && change[i + 1] >= kNeighbourChange))) {
        continue;
      }
      if (d <= threshold) continue;
      ++counted;
      if (windowRow && reportable[windowRowStart + col]) changedCells->push_back(windowRow[col]);
      // The limit is a number of cells, not a share: an MD_Percent of 10 needs 21 changed cells. A
      // caller who wants the list gets a full scan, others stop at the first answer.
      if (counted > limit) {
        motion = 1;
        if (!changedCells) {
          row = m_nDown;  // ends the scan
          break;
        }
      }
    }
  }
  // The new averages become the reference whether or not motion was found, and the old buffer is
  // reused for the next picture.
  m_previous.swap(m_current);
  return motion;
}

void CMotionDetector::SnapPoint(int x, int y, POINT* out, BOOL topLeft) const {
  // The grid exists only in mode 1 or when collecting; without it, out is left untouched.
  if (m_pGrid) m_pGrid->HitTest(x, y, out, topLeft);
}
