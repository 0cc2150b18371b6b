// The 80-byte text-overlay record a recorder may put after a frame's coded
// picture, followed by the overlay text itself:
//
//   0  u8  on (non-zero: paint)        1  three zero bytes
//   4  i32 style value: the text is painted only while it is below 2000
//   8  u32 colour, 0x00BBGGRR
//  12  u16 x, 14 u16 y: the text's top-left corner, counted from the
//      picture's top-left
//  16  i32 font height in pixels
//  20  32 bytes font face, zero-padded
//  52  u32 text length (bytes of text after the record)
//  56  zero to the end
//
// Callbacks receive the record as these 80 bytes and the text as a
// zero-terminated copy.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/base/wintypes.h"

namespace quorvel {

inline constexpr int kOverlayRecordLength = 80;
inline constexpr int kOverlayPaintLimit = 2000;
// Longest overlay text taken; a frame announcing more carries no text.
inline constexpr std::uint32_t kOverlayTextLimit = 4096;

struct OverlayRecord {
  BYTE on = 0;
  std::int32_t style = 0;
  COLORREF colour = 0;
  std::uint16_t x = 0, y = 0;
  std::int32_t font_height = 0;
  std::string face;
  std::uint32_t text_length = 0;
};

OverlayRecord ReadOverlayRecord(const BYTE* record);
void WriteOverlayRecord(const OverlayRecord& r, BYTE* record);

}  // namespace quorvel
