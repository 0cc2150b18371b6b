/*
 * Writes and reads the playback request record with the same offsets on both sides, so a layout
 * change must be made in both functions. The round trip is not exact: building caps the count and
 * zeroes weekday and milliseconds.
 */
#include "netclient/protocol/search_request.h"

#include "netclient/protocol/byte_order.h"

namespace quorvel {

// In mode 2 a count of 999 stays 999 and 1000 becomes 900; in mode 1, 1000 stays 1000.
int SentPlaybackCount(int mode, int count) {
  return mode == kPlaybackStored && count > kStoreLimit ? kStoreCappedCount : count;
}

std::array<BYTE, kSearchRequestLength> BuildSearchRequest(const SearchRequest& r) {
  std::array<BYTE, kSearchRequestLength> m = {};
  PutCode(m.data(), "SR");
  // Offsets from here on count from the record, as in the reader, which expects a pointer past the
  // code.
  BYTE* p = m.data() + 2;
  const SYSTEMTIME& t = r.start;
  const WORD fields[8] = {t.wYear, t.wMonth, 0, t.wDay, t.wHour, t.wMinute, t.wSecond, 0};
  for (int i = 0; i < 8; ++i) PutU16(p + 4 + 2 * i, fields[i]);
  PutU32(p + 20, r.mask1);
  PutU32(p + 24, r.mask2);
  PutU32(p + 28, static_cast<std::uint32_t>(SentPlaybackCount(r.mode, r.count)));
  p[32] = r.skip;
  p[33] = r.mode;
  p[34] = r.speed;
  p[35] = r.option;
  return m;
}

SearchRequest ReadSearchRequest(const BYTE* p) {
  SearchRequest r;
  r.start.wYear = GetU16(p + 4);
  r.start.wMonth = GetU16(p + 6);
  r.start.wDayOfWeek = GetU16(p + 8);
  r.start.wDay = GetU16(p + 10);
  r.start.wHour = GetU16(p + 12);
  r.start.wMinute = GetU16(p + 14);
  r.start.wSecond = GetU16(p + 16);
  r.start.wMilliseconds = GetU16(p + 18);
  r.mask1 = GetU32(p + 20);
  r.mask2 = GetU32(p + 24);
  r.count = static_cast<int>(GetU32(p + 28));
  r.skip = p[32];
  r.mode = p[33];
  r.speed = p[34];
  r.option = p[35];
  return r;
}

}  // namespace quorvel
