// The motion test record the camera page hands the capture board (modes
// 0 to 2) or the window of the program that started it (mode 3, as
// WM_COPYDATA kind 28): 828 bytes, little-endian, written field by field.
//
//   0 camera index (u8)      4 test on (u32)      8 sensitivity (u8)
//   9 percent (u8)          12 whole picture (u32)
//  16 width (i32)           20 height (i32)      24 area count (u8)
//  28 fifty rectangles of four i32 (left, top, right, bottom), the rest 0
#pragma once

#include <cstddef>

#include "platform/base/wintypes.h"
#include "platform/gdi/gdi_types.h"

class MotionInfoRecord {
 public:
  static constexpr std::size_t kSize = 828;
  static constexpr int kMaxAreas = 50;
  static constexpr DWORD kCopyDataKind = 28;

  MotionInfoRecord();  // all zero
  void SetCamera(int index);
  void SetTest(BOOL on);
  void SetSensitivity(int value);
  void SetPercent(int value);
  void SetWholePicture(BOOL whole);
  void SetSize(int width, int height);
  // The first min(count, 50) rectangles; the count byte follows.
  void SetAreas(const RECT* rects, int count);

  const BYTE* Bytes() const { return m_bytes; }
  BYTE* Bytes() { return m_bytes; }

 private:
  void PutU32(std::size_t offset, DWORD value);
  BYTE m_bytes[kSize];
};
static_assert(sizeof(MotionInfoRecord) == MotionInfoRecord::kSize);
