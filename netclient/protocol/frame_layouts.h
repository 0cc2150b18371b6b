// Layouts of the messages whose fields this client and its recorders agree
// on beyond the framing tables, written once here for the client's receivers
// and encoders and for the recorder simulator. All multi-byte fields are
// little-endian; every record is written and read field by field.
#pragma once

#include <array>
#include <cstdint>

#include "platform/base/wintypes.h"

namespace quorvel {

// ---------------------------------------------------------------------------
// Codec byte of a frame header -> format code of the decoder bank.
//
// "J" 0, "H" 1, "M" 2, "V" 3, "E" 5, "U" 6, "D" 7, "L" 8; every other byte
// from 1 to 127 is the format code itself (H.264 frames arrive as 10, 11, 13
// or 14, JPEG as 9); 0, and bytes 128 to 255 (negative when the header byte is
// read as a signed character), give -1. No byte above 9 is turned into "no
// format": doing so would leave H.264 and JPEG frames undecodable. Both the
// live and the playback paths use this one mapping.
int CodecFromByte(BYTE codec);

// ---------------------------------------------------------------------------
// Picture header of "IR" (second live), "DR" (live with position data), both
// 42 bytes, and of "SR" (playback through frame assembly) and "MD" (playback
// with position data), both 48 bytes. One layout serves all four; the body
// length sits at offset 28 as the reply table says.
//
//   0  u16 year         2 u8 month     3 u8 day      4 u8 hour
//   5  u8 minute        6 u8 second    7 u8 camera (0-31)
//   8  u16 millisecond
//  10  u8 codec byte (see CodecFromByte)
//  11  u8 frame kind: 'I' key picture, 'P' other picture, 0 raw data,
//      1 audio, 11 to 14 playback kinds (any other value is passed on)
//  12  u8 key flag (used when the kind is neither 'I' nor 'P')
//  13  u8 picture flag: 0 deliver no picture, 1 deliver the decoded picture,
//      11 to 14 report a decoding failure
//  14  u16 width        16 u16 height  (pixels of the coded picture)
//  18  u16 zero
//  20  u32 image length: coded picture bytes at the start of the body; an
//      80-byte overlay record and its text may follow them
//  24  i32 position: the POS position of "MD" and "DR"; 0 in "IR" and "SR"
//  28  u32 body length
//  32  zero to the end of the header (10 bytes, 16 in the 48-byte forms)
inline constexpr int kPictureHeaderShort = 42;
inline constexpr int kPictureHeaderLong = 48;

struct PictureHeader {
  std::uint16_t year = 0;
  BYTE month = 0, day = 0, hour = 0, minute = 0, second = 0;
  BYTE camera = 0;
  std::uint16_t millisecond = 0;
  BYTE codec = 0;
  BYTE frame_kind = 0;
  BYTE key_flag = 0;
  BYTE picture_flag = 0;
  std::uint16_t width = 0, height = 0;
  std::uint32_t image_length = 0;
  std::int32_t position = 0;
  std::uint32_t body_length = 0;
};

// header_length is 42 or 48; the trailing bytes are written zero.
void WritePictureHeader(const PictureHeader& h, BYTE* header, int header_length);
PictureHeader ReadPictureHeader(const BYTE* header);

// ---------------------------------------------------------------------------
// Header of "EH" (playback picture with sound), 25 bytes: the fields of the
// 30-character "ED" header in binary, so that the table's binary body length
// at offset 13 falls on a field boundary.
//
//   0  u16 year   2 u8 month   3 u8 day   4 u8 hour   5 u8 minute
//   6  u8 second  7 u8 camera
//   8  u8 codec byte             ("ED" character 26)
//   9  u8 frame kind             ("ED" character 27)
//  10  u8 resolution code        ("ED" character 28, playback table)
//  11  u8 show mark              ("ED" character 29: '1' decodes without showing)
//  12  u8 sound codec kind (5, 8, 10, 13 or another)
//  13  u32 body length = image length + sound length
//  17  u32 image length (the picture comes first in the body)
//  21  u32 sound length (the sound block follows the picture)
inline constexpr int kEhHeaderLength = 25;

struct EhHeader {
  std::uint16_t year = 0;
  BYTE month = 0, day = 0, hour = 0, minute = 0, second = 0;
  BYTE camera = 0;
  BYTE codec = 0, frame_kind = 0, resolution = 0, show_mark = 0, sound_codec = 0;
  std::uint32_t body_length = 0, image_length = 0, sound_length = 0;
};

void WriteEhHeader(const EhHeader& h, BYTE* header);
EhHeader ReadEhHeader(const BYTE* header);
// The two parts must add up to the body; a receiver drops a header that
// does not.
bool EhLengthsAgree(const EhHeader& h);

// ---------------------------------------------------------------------------
// Motion-search answers "MS" and "ME": the reply table gives them a 10-byte
// header and no body, so the header is the whole record (and what the
// search callback receives as its data):
//
//   0  u16 year, high byte first (the time form of the motion-search request)
//   2  u8 month  3 u8 day  4 u8 hour  5 u8 minute  6 u8 second
//   7  u8 camera
//   8  u8 found: 1 motion at that time, 0 the search has ended
//   9  zero
inline constexpr int kMotionAnswerLength = 10;

struct MotionAnswer {
  std::uint16_t year = 0;
  BYTE month = 0, day = 0, hour = 0, minute = 0, second = 0;
  BYTE camera = 0;
  BYTE found = 0;
};

void WriteMotionAnswer(const MotionAnswer& a, BYTE* header);
MotionAnswer ReadMotionAnswer(const BYTE* header);

// ---------------------------------------------------------------------------
// Body of request "IR" (the second live session's next-picture request),
// 24 bytes; the table records 22, the field list below makes 24:
//
//   0  u32 request id: a number the client object hands out, never 0 (with
//      no id nothing is sent); the recorder echoes nothing of it
//   4  u32 first argument (the camera mask)
//   8  u16 zero   10 u16 zero
//  12  u8 second argument   13 u8 third argument
//  14  option block (10 bytes): [0] zero; [1] '0' + bandwidth;
//      [2] '0' + capacity; [3] '1'; [4], [5] the site's two network option
//      values; [6]-[9] zero
inline constexpr int kIrRequestBody = 24;

struct IrRequest {
  std::uint32_t request_id = 0;
  std::uint32_t camera_mask = 0;
  BYTE value1 = 0, value2 = 0;
  BYTE bandwidth = 0, capacity = 0;
  BYTE net_option1 = 0, net_option2 = 0;
};

std::array<BYTE, kIrRequestBody> BuildIrRequestBody(const IrRequest& r);
IrRequest ReadIrRequestBody(const BYTE* body);

// ---------------------------------------------------------------------------
// Removing a camera from the live stream: request "DC" (index 2, its
// recorded length 2) with the camera as "%02d". Adding one is the ordinary
// next-picture request.
inline constexpr int kRemoveCameraBody = 2;
std::array<BYTE, 2 + kRemoveCameraBody> BuildRemoveCamera(int camera);

}  // namespace quorvel
