/*
 * Setters store their values straight at fixed byte offsets, so they can run in any order, and the
 * gaps between fields keep the constructor's zeros.
 */
#include "setup/camera/motion_info_record.h"

#include <algorithm>
#include <cstring>

MotionInfoRecord::MotionInfoRecord() { std::memset(m_bytes, 0, sizeof m_bytes); }

// Shifting makes the byte order independent of the host: 352 (0x160) is stored as 60 01 00 00.
void MotionInfoRecord::PutU32(std::size_t offset, DWORD value) {
  for (std::size_t i = 0; i < 4; ++i) m_bytes[offset + i] = static_cast<BYTE>(value >> (8 * i));
}

void MotionInfoRecord::SetCamera(int index) { m_bytes[0] = static_cast<BYTE>(index); }
void MotionInfoRecord::SetTest(BOOL on) { PutU32(4, on ? 1 : 0); }
// Clamping precedes the narrowing, so 300 becomes 255 instead of wrapping to 44.
void MotionInfoRecord::SetSensitivity(int value) { m_bytes[8] = static_cast<BYTE>(std::clamp(value, 0, 255)); }
void MotionInfoRecord::SetPercent(int value) { m_bytes[9] = static_cast<BYTE>(std::clamp(value, 0, 255)); }
void MotionInfoRecord::SetWholePicture(BOOL whole) { PutU32(12, whole ? 1 : 0); }

void MotionInfoRecord::SetSize(int width, int height) {
  PutU32(16, static_cast<DWORD>(width));
  PutU32(20, static_cast<DWORD>(height));
}

void MotionInfoRecord::SetAreas(const RECT* rects, int count) {
  // Null rects or a negative count gives zero areas; at the limit, the fiftieth rectangle starts
  // at 812 and ends exactly at 828.
  const int n = rects ? std::clamp(count, 0, kMaxAreas) : 0;
  m_bytes[24] = static_cast<BYTE>(n);
  for (int i = 0; i < n; ++i) {
    const std::size_t at = 28 + static_cast<std::size_t>(i) * 16;
    PutU32(at, static_cast<DWORD>(rects[i].left));
    PutU32(at + 4, static_cast<DWORD>(rects[i].top));
    PutU32(at + 8, static_cast<DWORD>(rects[i].right));
    PutU32(at + 12, static_cast<DWORD>(rects[i].bottom));
  }
}
