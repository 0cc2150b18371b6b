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

// One picture, 4:2:0 planar.
struct Yuv {
  int width = 0, height = 0;
  Bytes y, u, v;  // width x height, then (width + 1) / 2 by (height + 1) / 2 each
};

// Every picture of the stream, in display order: its visible part only.
std::vector<Yuv> ReferenceDecode(mfxU32 codecId, const Bytes& stream);

// Every picture of the stream as the frame of frameWidth x frameHeight that
// the decoder's surface holds: all that libavcodec decoded (crop and all)
// from the top-left corner, zero (the fresh surface) elsewhere.
std::vector<Yuv> ReferenceFrames(mfxU32 codecId, const Bytes& stream, int frameWidth, int frameHeight);

// The picture in the layout Tamrix writes for `fourCC` (NV12, YV12 with U
// before V, YUY2, UYVY, RGB3 as B, G, R), pixel by pixel. At an odd size
// the chroma covers (width + 1) / 2 by (height + 1) / 2 samples, NV12
// chroma rows are 2 * ((width + 1) / 2) bytes, and a packed row ends with
// the last pixel's two bytes.
Bytes Expected(const Yuv& picture, mfxU32 fourCC);

// Bytes of a picture in that layout.
size_t LayoutSize(int width, int height, mfxU32 fourCC);

}  // namespace tamrix::testing
