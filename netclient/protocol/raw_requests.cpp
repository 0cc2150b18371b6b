/*
 * Assembles complete request messages in memory; nothing is sent here and no state is kept between
 * calls. Apart from BuildMovePos, which formats its message as text, the builders take a
 * zero-filled message of the final length from Make and write fields at fixed offsets, so a byte
 * that no field touches goes out as zero. Callers must test for an empty result before sending.
 */
#include "netclient/protocol/raw_requests.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "netclient/protocol/byte_order.h"

namespace quorvel {
namespace {

// The length counts the two code letters, so offsets in the builders are offsets in the whole
// message.
Message Make(const char* code, std::size_t length) {
  Message m(length, 0);
  PutCode(m.data(), code);
  return m;
}

// Year (high byte first), month, day, hour, minute, second: 7 bytes.
void PutMotionTime(BYTE* p, const SYSTEMTIME& t) {
  // 2024 is 0x07E8 and goes out as 07 E8, the reverse of the byte order in BuildPlaybackMove. The
  // day of the week and the milliseconds are not carried.
  PutU16HighFirst(p, t.wYear);
  p[2] = static_cast<BYTE>(t.wMonth);
  p[3] = static_cast<BYTE>(t.wDay);
  p[4] = static_cast<BYTE>(t.wHour);
  p[5] = static_cast<BYTE>(t.wMinute);
  p[6] = static_cast<BYTE>(t.wSecond);
}

}  // namespace

Message BuildPosEventList() { return Make("EL", 6); }

Message BuildPosEventList2(BYTE value) {
  Message m = Make("EL", 6);
  m[2] = 1;
  m[3] = value;
  return m;
}

Message BuildRecorderInfoRequest() { return Make("IF", 4); }

Message BuildBackupTable(BYTE value) {
  Message m = Make("BH", 4);
  m[2] = value;
  return m;
}

Message BuildBackupHead(BYTE value1, BYTE value2, std::uint32_t data_length) {
  Message m = Make("BK", 14);
  m[2] = value1;
  m[3] = value2;
  // Ten digits hold the largest 32-bit length, 4294967295.
  PutDecimal(m.data() + 4, 10, data_length);
  return m;
}

Message BuildSecondTable(int year, int month, int day, int hour, int minute, int camera) {
  Message m = Make("TS", 14);
  PutDecimal(m.data() + 2, 4, year);
  PutDecimal(m.data() + 6, 2, month);
  PutDecimal(m.data() + 8, 2, day);
  // Hour and minute are raw bytes between digit fields: 9 is sent as 0x09, not as "09".
  m[10] = static_cast<BYTE>(hour);
  m[11] = static_cast<BYTE>(minute);
  PutDecimal(m.data() + 12, 2, camera);
  return m;
}

Message BuildPlaybackMove(const PlaybackMove& v) {
  // The range check also keeps the shift that makes the camera mask within 32 bits.
  if (v.camera < 0 || v.camera > 31) return {};
  Message m = Make("MD", 50);
  // Offsets from here on are relative to the record, so r + 4 is message byte 6. The time fields
  // from r + 4 follow the order of SYSTEMTIME; r + 8, where its day of week would stand, stays
  // zero.
  BYTE* r = m.data() + 2;  // the 48-byte record
  PutU16(r + 4, static_cast<std::uint32_t>(v.year));
  PutU16(r + 6, static_cast<std::uint32_t>(v.month));
  PutU16(r + 10, static_cast<std::uint32_t>(v.day));
  PutU16(r + 12, static_cast<std::uint32_t>(v.hour));
  PutU16(r + 14, static_cast<std::uint32_t>(v.minute));
  PutU16(r + 16, static_cast<std::uint32_t>(v.second));
  PutU16(r + 18, static_cast<std::uint32_t>(v.millisecond));
  // Camera 5 gives 0x20. The unsigned 1 lets camera 31 reach the top bit without signed overflow.
  PutU32(r + 20, std::uint32_t{1} << v.camera);
  r[34] = 5;
  r[35] = 1;
  return m;
}

Message BuildSoundMode(int camera, int mode) {
  static constexpr char kLetters[] = {'N', 'L', 'S', 'D'};
  if (mode < 0 || mode > 3) return {};
  Message m = Make("AD", 5);
  PutDecimal(m.data() + 2, 2, camera);
  m[4] = static_cast<BYTE>(kLetters[mode]);
  return m;
}

Message BuildMainControl(int command, int value) {
  Message m = Make("GC", 30);
  PutDecimal(m.data() + 2, 2, command);
  PutDecimal(m.data() + 4, 2, value);
  return m;
}

Message BuildAudioOutQuery(int value1, int value2) {
  if (value1 < 0) return Make("AS", 2);
  Message m = Make("AO", 4);
  m[2] = static_cast<BYTE>(value1);
  m[3] = static_cast<BYTE>(value2);
  return m;
}

Message BuildSoundOutput(int value1, int value2) {
  Message m = Make("MA", 4);
  m[2] = static_cast<BYTE>(value1);
  m[3] = static_cast<BYTE>(value2);
  return m;
}

Message BuildMotionSearch(bool extended, const SYSTEMTIME& from, const SYSTEMTIME& to, const BYTE (&options)[3],
                          std::span<const int> area_rows) {
  Message m = Make(extended ? "ME" : "MS", extended ? 75 : 47);
  PutMotionTime(m.data() + 2, from);
  PutMotionTime(m.data() + 9, to);
  m[16] = options[0];
  m[17] = options[1];
  m[18] = options[2];
  // Rows past the seventh are dropped; missing ones stay zero.
  std::size_t rows = std::min<std::size_t>(area_rows.size(), 7);
  for (std::size_t i = 0; i < rows; ++i) {
    // A row of 0x1234 is sent as 12 34 in "ME" and as 34 alone in "MS".
    auto row = static_cast<std::uint32_t>(area_rows[i]);
    if (extended)
      PutU16HighFirst(m.data() + 19 + 2 * i, row);
    else
      m[19 + i] = static_cast<BYTE>(row);
  }
  return m;
}

Message BuildSearchText(const SYSTEMTIME& from, const SYSTEMTIME& to, const BYTE (&options)[3],
                        std::span<const BYTE> text) {
  // A longer text could not state its length in the four-digit field. An empty text is still sent,
  // as 23 bytes with the length "0000".
  if (text.size() > 9999) return {};
  Message m = Make("ET", 23 + text.size());
  PutMotionTime(m.data() + 2, from);
  PutMotionTime(m.data() + 9, to);
  m[16] = options[0];
  m[17] = options[1];
  m[18] = options[2];
  PutDecimal(m.data() + 19, 4, static_cast<std::uint32_t>(text.size()));
  std::copy(text.begin(), text.end(), m.begin() + 23);
  return m;
}

Message BuildMoveMilliSecond(const PlaybackMove& move) {
  Message m = Make("MM", 12);
  PutU16HighFirst(m.data() + 2, static_cast<std::uint32_t>(move.year));
  m[4] = static_cast<BYTE>(move.month);
  m[5] = static_cast<BYTE>(move.day);
  m[6] = static_cast<BYTE>(move.hour);
  m[7] = static_cast<BYTE>(move.minute);
  m[8] = static_cast<BYTE>(move.second);
  PutU16HighFirst(m.data() + 9, static_cast<std::uint32_t>(move.millisecond));
  m[11] = static_cast<BYTE>(move.camera);
  return m;
}

Message BuildMovePos(bool extended, const char* position, int camera, const char* text1, const char* text2) {
  char text[256];
  // The width pads and the precision cuts, so a text1 of "AB" becomes eight spaces and "AB". The
  // code, a two-digit camera and both texts take 2 + 2 + 10 + 30 = 44 characters, which leaves 17
  // for the position; a longer one pushes the end of text2 out of the message.
  std::snprintf(text, sizeof text, "%s%s%02d%10.10s%30.30s", extended ? "ER" : "ES", position ? position : "",
                camera, text1 ? text1 : "", text2 ? text2 : "");
  Message m(61, 0);
  std::memcpy(m.data(), text, std::min(std::strlen(text), m.size()));
  return m;
}

Message BuildFastOnOff(const BYTE (&mask)[32]) {
  Message m = Make("NC", 34);
  std::copy(std::begin(mask), std::end(mask), m.begin() + 2);
  return m;
}

Message BuildSlowLiveOption(int option) {
  Message m = Make("NS", 34);
  PutDecimal(m.data() + 2, 5, option);
  return m;
}

int DivisionCode(int n) {
  // The order of the tests supplies the upper bounds: 36 fails the first and returns 2 at the
  // second. A count of 5 matches none and gives -1, which BuildDivision turns into an empty
  // message.
  if (n >= 49) return 5;
  if (n >= 33) return 2;
  if (n >= 16) return 1;
  if (n >= 6) return 3;
  if (n >= 1 && n <= 4) return 4;
  return -1;
}

Message BuildDivision(int code) {
  if (code < 0) return {};
  Message m = Make("UD", 42);
  m[3] = static_cast<BYTE>(code);
  return m;
}

}  // namespace quorvel
