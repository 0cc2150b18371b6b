/*
 * Converts between the 80-byte overlay record and its struct, with both directions using the same
 * fixed offsets.
 */
#include "netclient/bank/overlay_record.h"

#include <cstring>

#include "netclient/protocol/byte_order.h"

namespace quorvel {

OverlayRecord ReadOverlayRecord(const BYTE* p) {
  OverlayRecord r;
  r.on = p[0];
  r.style = static_cast<std::int32_t>(GetU32(p + 4));
  r.colour = GetU32(p + 8);
  r.x = GetU16(p + 12);
  r.y = GetU16(p + 14);
  r.font_height = static_cast<std::int32_t>(GetU32(p + 16));
  const char* face = reinterpret_cast<const char*>(p + 20);
  // A face that fills all 32 bytes has no terminator, so the scan stops there.
  r.face.assign(face, strnlen(face, 32));
  r.text_length = GetU32(p + 52);
  return r;
}

void WriteOverlayRecord(const OverlayRecord& r, BYTE* p) {
  std::memset(p, 0, kOverlayRecordLength);
  p[0] = r.on;
  PutU32(p + 4, static_cast<std::uint32_t>(r.style));
  PutU32(p + 8, r.colour);
  PutU16(p + 12, r.x);
  PutU16(p + 14, r.y);
  PutU32(p + 16, static_cast<std::uint32_t>(r.font_height));
  // Copying at most 31 characters leaves a zero from the memset at the end, so a 32-character face
  // loses its last one.
  std::memcpy(p + 20, r.face.data(), std::min<std::size_t>(r.face.size(), 31));
  PutU32(p + 52, r.text_length);
}

}  // namespace quorvel
