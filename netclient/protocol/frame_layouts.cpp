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
  if (codec == 0 || codec >= 128) return -1;
  return codec;
}

void WritePictureHeader(const PictureHeader& h, BYTE* p, int header_length) {
  std::memset(p, 0, static_cast<std::size_t>(header_length));
  PutU16(p + 0, h.year);
  p[2] = h.month;
  p[3] = h.day;
  p[4] = h.hour;
  p[5] = h.minute;
  p[6] = h.second;
  p[7] = h.camera;
  PutU16(p + 8, h.millisecond);
  p[10] = h.codec;
  p[11] = h.frame_kind;
  p[12] = h.key_flag;
  p[13] = h.picture_flag;
  PutU16(p + 14, h.width);
  PutU16(p + 16, h.height);
  PutU32(p + 20, h.image_length);
  PutU32(p + 24, static_cast<std::uint32_t>(h.position));
  PutU32(p + 28, h.body_length);
}

PictureHeader ReadPictureHeader(const BYTE* p) {
  PictureHeader h;
  h.year = GetU16(p + 0);
  h.month = p[2];
  h.day = p[3];
  h.hour = p[4];
  h.minute = p[5];
  h.second = p[6];
  h.camera = p[7];
  h.millisecond = GetU16(p + 8);
  h.codec = p[10];
  h.frame_kind = p[11];
  h.key_flag = p[12];
  h.picture_flag = p[13];
  h.width = GetU16(p + 14);
  h.height = GetU16(p + 16);
  h.image_length = GetU32(p + 20);
  h.position = static_cast<std::int32_t>(GetU32(p + 24));
  h.body_length = GetU32(p + 28);
  return h;
}

void WriteEhHeader(const EhHeader& h, BYTE* p) {
  PutU16(p + 0, h.year);
  p[2] = h.month;
  p[3] = h.day;
  p[4] = h.hour;
  p[5] = h.minute;
  p[6] = h.second;
  p[7] = h.camera;
  p[8] = h.codec;
  p[9] = h.frame_kind;
  p[10] = h.resolution;
  p[11] = h.show_mark;
  p[12] = h.sound_codec;
  PutU32(p + 13, h.body_length);
  PutU32(p + 17, h.image_length);
  PutU32(p + 21, h.sound_length);
}

EhHeader ReadEhHeader(const BYTE* p) {
  EhHeader h;
  h.year = GetU16(p + 0);
  h.month = p[2];
  h.day = p[3];
  h.hour = p[4];
  h.minute = p[5];
  h.second = p[6];
  h.camera = p[7];
  h.codec = p[8];
  h.frame_kind = p[9];
  h.resolution = p[10];
  h.show_mark = p[11];
  h.sound_codec = p[12];
  h.body_length = GetU32(p + 13);
  h.image_length = GetU32(p + 17);
  h.sound_length = GetU32(p + 21);
  return h;
}

bool EhLengthsAgree(const EhHeader& h) {
  return static_cast<std::uint64_t>(h.image_length) + h.sound_length == h.body_length;
}

void WriteMotionAnswer(const MotionAnswer& a, BYTE* p) {
  std::memset(p, 0, kMotionAnswerLength);
  PutU16HighFirst(p + 0, a.year);
  p[2] = a.month;
  p[3] = a.day;
  p[4] = a.hour;
  p[5] = a.minute;
  p[6] = a.second;
  p[7] = a.camera;
  p[8] = a.found;
}

MotionAnswer ReadMotionAnswer(const BYTE* p) {
  MotionAnswer a;
  a.year = GetU16HighFirst(p + 0);
  a.month = p[2];
  a.day = p[3];
  a.hour = p[4];
  a.minute = p[5];
  a.second = p[6];
  a.camera = p[7];
  a.found = p[8];
  return a;
}

std::array<BYTE, kIrRequestBody> BuildIrRequestBody(const IrRequest& r) {
  std::array<BYTE, kIrRequestBody> b = {};
  PutU32(b.data() + 0, r.request_id);
  PutU32(b.data() + 4, r.camera_mask);
  b[12] = r.value1;
  b[13] = r.value2;
  BYTE* option = b.data() + 14;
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
  PutDecimal(m.data() + 2, 2, camera);
  return m;
}

}  // namespace quorvel
