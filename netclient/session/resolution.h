// Picture sizes of the resolution code in a picture header. Live and
// playback pictures use two tables that differ in a few codes.
#pragma once

#include <cstdint>

#include "platform/base/wintypes.h"

namespace quorvel {

struct PictureSize {
  int width = 0, height = 0;
};

// 0 x 0 for a code the table lacks.
PictureSize LiveResolution(BYTE code);
PictureSize PlaybackResolution(BYTE code);

// The live picture rules for codec letters "E" and "L": "E" wider than 700
// is 720 wide; "L" outside 600 to 700 is 352 (below 701) or 704 wide.
PictureSize AdjustForCodec(PictureSize size, BYTE codec_letter);

// Largest side a picture may have.
inline constexpr int kMaxPictureSide = 5000;
// Bytes of the frame buffers for a picture (width x height x 4), or 0 when
// the picture is refused: a side of 0, or a side above 5,000.
std::uint64_t FrameBufferBytes(int width, int height);

}  // namespace quorvel
