// Planar 4:2:0 (Y plane, then U, then V) to 24-bit BGR with the rows in
// reverse order (source row r becomes destination row height - 1 - r),
// with the recorder's fixed-point coefficients:
//   B = (76284 Y + 132252 U - 18148800) >> 16
//   G = (76284 Y - 53281 V - 25625 U + 8879424) >> 16
//   R = (76284 Y + 104595 V - 14608704) >> 16
// each clamped to 0..255. The chroma planes are (width + 1) / 2 by
// (height + 1) / 2 samples, so odd sizes convert every pixel without
// reading past them. The source holds width x height + 2 x that chroma
// size bytes; the destination width x height x 3 (rows packed). A width or
// height below 1 writes nothing. Returns 1.
#pragma once

#include "platform/base/wintypes.h"

int ConvertI420ToBgr24(const BYTE* source, BYTE* destination, int width, int height);
