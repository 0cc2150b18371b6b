// The playback request "SR": the code and a 48-byte little-endian record.
//
//   0  u32 zero
//   4  start time: eight u16 (year, month, day of week 0, day, hour, minute,
//      second, millisecond 0)
//  20  u32 mask of the first camera set   24  u32 mask of the second set
//  28  u32 playback count (in mode 2 a count above 999 is sent as 900)
//  32  u8 skip   33 u8 mode   34 u8 speed   35 u8 option
//  36  zero to the end
//
// The recorder answers with "SR" picture frames (frame_layouts.h).
#pragma once

#include <array>
#include <cstdint>

#include "platform/base/wintypes.h"

namespace quorvel {

inline constexpr int kSearchRequestLength = 50;  // code included

// Playback modes and the count stored playback keeps at most.
inline constexpr int kPlaybackTimed = 1;
inline constexpr int kPlaybackStored = 2;
inline constexpr int kStoreLimit = 999;
inline constexpr int kStoreCappedCount = 900;

struct SearchRequest {
  SYSTEMTIME start{};
  DWORD mask1 = 0, mask2 = 0;
  int count = 0;
  BYTE skip = 0, mode = 0, speed = 0, option = 0;
};

// The count as sent: mode 2 caps counts above 999 at 900.
int SentPlaybackCount(int mode, int count);
std::array<BYTE, kSearchRequestLength> BuildSearchRequest(const SearchRequest& r);
// Reads the 48-byte record after the code.
SearchRequest ReadSearchRequest(const BYTE* record);

}  // namespace quorvel
