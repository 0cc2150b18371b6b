/*
 * Converts between structs and the raw bytes of headers and request bodies. For the picture, "EH"
 * and motion layouts, a write or read function wraps the bytes in a LayoutWriter or LayoutReader
 * and passes it to the shared field list: the list sets the offsets, the wrapper the direction.
 * The "IR" request has no such list, so its builder and reader must be changed together.
 */
#include "netclient/protocol/frame_layouts.h"

#include <cstring>

#include "netclient/protocol/byte_order.h"

namespace quorvel {

int CodecFromByte(BYTE codec) {
  switch (codec) {
    case 'J': return 0;
    case 'H': return 1;
    case 'M': return 2;
    case 'V': return 3;
    case 'E': return 5;
    case 'U': return 6;
    case 'D': return 7;
    case 'L': return 8;
    default: break;
  }
  // The letters above have already returned, so 'H' (72) gives 1 while 'A' (65) gives 65.
  if (codec == 0 || codec >= 128) return -1;
  return codec;
}

namespace {

// Each binary layout below is named once, field by field at its offset; one
// pass of it writes a record and another reads one, so the two cannot drift.
struct LayoutWriter {
  // Has the same method names as LayoutReader, because the field lists are templates that call
  // either one; a new field width needs a method in both.
  BYTE* p;
  void U8(int at, BYTE v) const { p[at] = v; }
  void U16(int at, std::uint16_t v) const { PutU16(p + at, v); }
  void U16HighFirst(int at, std::uint16_t v) const { PutU16HighFirst(p + at, v); }
  template <typename T>
  void U32(int at, T v) const {
    PutU32(p + at, static_cast<std::uint32_t>(v));
  }
};

struct LayoutReader {
  const BYTE* p;
  void U8(int at, BYTE& v) const { v = p[at]; }
  void U16(int at, std::uint16_t& v) const { v = GetU16(p + at); }
  void U16HighFirst(int at, std::uint16_t& v) const { v = GetU16HighFirst(p + at); }
  template <typename T>
  void U32(int at, T& v) const {
    // The cast lets one method serve signed and unsigned fields: a position of -7 travels as
    // 0xFFFFFFF9 and comes back as -7.
    v = static_cast<T>(GetU32(p + at));
  }
};

// Bytes 2 to 7 of every stamped layout: month, day, hour, minute, second, camera.
template <typename Stamped, typename Io>
void StampFields(Stamped& s, const Io& io) {
  io.U8(2, s.month);
  io.U8(3, s.day);
  io.U8(4, s.hour);
  io.U8(5, s.minute);
  io.U8(6, s.second);
  io.U8(7, s.camera);
}

template <typename Header, typename Io>
void PictureHeaderFields(Header& h, const Io& io) {
  io.U16(0, h.year);
  StampFields(h, io);
  io.U16(8, h.millisecond);
  io.U8(10, h.codec);
  io.U8(11, h.frame_kind);
  io.U8(12, h.key_flag);
  io.U8(13, h.picture_flag);
  io.U16(14, h.width);
  io.U16(16, h.height);
  io.U32(20, h.image_length);
  io.U32(24, h.position);
  io.U32(28, h.body_length);
}

template <typename Header, typename Io>
void EhHeaderFields(Header& h, const Io& io) {
  io.U16(0, h.year);
  StampFields(h, io);
  io.U8(8, h.codec);
  io.U8(9, h.frame_kind);
  io.U8(10, h.resolution);
  io.U8(11, h.show_mark);
  io.U8(12, h.sound_codec);
  io.U32(13, h.body_length);
  io.U32(17, h.image_length);
  io.U32(21, h.sound_length);
}

template <typename Answer, typename Io>
void MotionAnswerFields(Answer& a, const Io& io) {
  io.U16HighFirst(0, a.year);
  StampFields(a, io);
  io.U8(8, a.found);
}

}  // namespace

void WritePictureHeader(const PictureHeader& h, BYTE* p, int header_length) {
  // The field list skips bytes 18 and 19 and stops at 32, so the gaps are zeroed first.
  // header_length must be at least 32, or the fields would be written past it.
  std::memset(p, 0, static_cast<std::size_t>(header_length));
  PictureHeaderFields(h, LayoutWriter{p});
}

PictureHeader ReadPictureHeader(const BYTE* p) {
  PictureHeader h;
  PictureHeaderFields(h, LayoutReader{p});
  return h;
}

// Needs no clearing: the fields fill the 25 bytes without a gap, the last one taking bytes 21 to
// 24.
void WriteEhHeader(const EhHeader& h, BYTE* p) { EhHeaderFields(h, LayoutWriter{p}); }

EhHeader ReadEhHeader(const BYTE* p) {
  EhHeader h;
  EhHeaderFields(h, LayoutReader{p});
  return h;
}

bool EhLengthsAgree(const EhHeader& h) {
  // Added in 64 bits, since a 32-bit sum could wrap: 0xFFFFFFFF + 6 would give 5 and match a body
  // of 5.
  return static_cast<std::uint64_t>(h.image_length) + h.sound_length == h.body_length;
}

void WriteMotionAnswer(const MotionAnswer& a, BYTE* p) {
  std::memset(p, 0, kMotionAnswerLength);
  MotionAnswerFields(a, LayoutWriter{p});
}

MotionAnswer ReadMotionAnswer(const BYTE* p) {
  MotionAnswer a;
  MotionAnswerFields(a, LayoutReader{p});
  return a;
}

std::array<BYTE, kIrRequestBody> BuildIrRequestBody(const IrRequest& r) {
  std::array<BYTE, kIrRequestBody> b = {};
  PutU32(b.data() + 0, r.request_id);
  PutU32(b.data() + 4, r.camera_mask);
  b[12] = r.value1;
  b[13] = r.value2;
  BYTE* option = b.data() + 14;
  // Bandwidth and capacity travel as one character, so 2 becomes '2' at byte 15; values above 9
  // would not give a digit.
  option[1] = static_cast<BYTE>('0' + r.bandwidth);
  option[2] = static_cast<BYTE>('0' + r.capacity);
  option[3] = '1';
  option[4] = r.net_option1;
  option[5] = r.net_option2;
  return b;
}

IrRequest ReadIrRequestBody(const BYTE* b) {
  IrRequest r;
  r.request_id = GetU32(b + 0);
  r.camera_mask = GetU32(b + 4);
  r.value1 = b[12];
  r.value2 = b[13];
  r.bandwidth = static_cast<BYTE>(b[15] - '0');
  r.capacity = static_cast<BYTE>(b[16] - '0');
  r.net_option1 = b[18];
  r.net_option2 = b[19];
  return r;
}

std::array<BYTE, 2 + kRemoveCameraBody> BuildRemoveCamera(int camera) {
  std::array<BYTE, 4> m = {};
  PutCode(m.data(), "DC");
  // Camera 7 gives "DC07". PutDecimal keeps the last two digits, so 107 would give the same
  // message.
  PutDecimal(m.data() + 2, 2, camera);
  return m;
}

}  // namespace quorvel
