/*
 * Converts the text header of a picture to numbers and back, using the same offsets in both
 * directions. The last four fields are single raw bytes, copied without conversion.
 */
#include "netclient/protocol/text_picture_header.h"

#include <cstring>

#include "netclient/protocol/byte_order.h"
#include "netclient/protocol/fields.h"

namespace quorvel {

TextPictureHeader ReadTextPictureHeader(const BYTE* p) {
  TextPictureHeader h;
  h.year = ReadDecimalField(p, 0, 4);
  h.month = ReadDecimalField(p, 4, 2);
  h.day = ReadDecimalField(p, 6, 2);
  h.hour = ReadDecimalField(p, 8, 2);
  h.minute = ReadDecimalField(p, 10, 2);
  h.second = ReadDecimalField(p, 12, 2);
  h.camera = ReadDecimalField(p, 14, 2);
  h.body_length = ReadDecimalField(p, 18, 8);
  h.codec = p[26];
  h.frame_kind = p[27];
  h.resolution = p[28];
  h.flag = p[29];
  return h;
}

void WriteTextPictureHeader(const TextPictureHeader& h, BYTE* p, int header_length) {
  // Filling first supplies the two zero digits at 16 and the tail of the long form. The length
  // must be at least 30, because the writes below reach offset 29 whatever it says.
  std::memset(p, '0', static_cast<std::size_t>(header_length));
  PutDecimal(p + 0, 4, h.year);
  PutDecimal(p + 4, 2, h.month);
  PutDecimal(p + 6, 2, h.day);
  PutDecimal(p + 8, 2, h.hour);
  PutDecimal(p + 10, 2, h.minute);
  PutDecimal(p + 12, 2, h.second);
  PutDecimal(p + 14, 2, h.camera);
  PutDecimal(p + 18, 8, h.body_length);
  p[26] = h.codec;
  p[27] = h.frame_kind;
  p[28] = h.resolution;
  p[29] = h.flag;
}

}  // namespace quorvel
