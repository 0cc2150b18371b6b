// Test support: the fixture streams, cut into pictures and decoded by
// libavcodec alone, and the caller's colour layouts built from those
// pictures by straightforward per-pixel code. The decode tests compare what
// Tamrix writes with these.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <mfxvideo.h>

namespace tamrix::testing {

using Bytes = std::vector<uint8_t>;

// A fixture of mediacodec/testdata.
Bytes ReadFixture(const std::string& name);

// The stream cut into its pictures (each with the headers in front of it),
// as a recorder sends them: one picture a chunk.
std::vector<Bytes> SplitPictures(mfxU32 codecId, const Bytes& stream);

// One decoded picture, its visible part only, 4:2:0 planar.
struct Yuv {
  int width = 0, height = 0;
  Bytes y, u, v;  // width x height, then (width/2) x (height/2) each
};

// Every picture of the stream, in display order.
std::vector<Yuv> ReferenceDecode(mfxU32 codecId, const Bytes& stream);

// The picture in the layout Tamrix writes for `fourCC` (NV12, YV12 with U
// before V, YUY2, UYVY, RGB3 as B, G, R).
Bytes Expected(const Yuv& picture, mfxU32 fourCC);

// Bytes of a picture in that layout.
size_t LayoutSize(int width, int height, mfxU32 fourCC);

}  // namespace tamrix::testing
