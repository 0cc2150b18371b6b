// Header of the pictures whose fields travel as text: live "DB" (30 bytes)
// and "DG" (38 bytes), playback "ED" (30 bytes) and "EG" (38 bytes). The
// longer forms carry the same first 30 bytes and eight bytes more, which
// this client does not read.
//
//   0  year "%04d"   4 month  6 day  8 hour  10 minute  12 second ("%02d")
//  14  camera "%02d" 16 two zero digits
//  18  body length "%08d"
//  26  codec letter   27 frame kind ('I' key picture)
//  28  resolution code (see resolution.h of the client)
//  29  flag character (live: '1' or not; playback: '1' decodes without showing)
#pragma once

#include "platform/base/wintypes.h"

namespace quorvel {

inline constexpr int kTextPictureHeader = 30;
inline constexpr int kTextPictureHeaderLong = 38;

struct TextPictureHeader {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  int camera = -1;  // -1 when the field is not a number
  int body_length = 0;
  BYTE codec = 0, frame_kind = 0, resolution = 0, flag = 0;
};

// The header must hold at least 30 bytes.
TextPictureHeader ReadTextPictureHeader(const BYTE* header);
// Writes 30 or 38 bytes (the trailing eight of the long form are zero digits).
void WriteTextPictureHeader(const TextPictureHeader& h, BYTE* header, int header_length);
// "YYYYMMDDhhmmss": the time text the callbacks receive (14 characters,
// copied from the header's first 14 bytes).
inline constexpr int kTimeTextLength = 14;

}  // namespace quorvel
