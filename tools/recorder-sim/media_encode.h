// Coded pictures for the simulator's streams, made at test time: MPEG-4 and
// H.264 frames through libavcodec's encoders, JPEG through libjpeg, from a
// moving test pattern; and H.264 files split into access units.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/wintypes.h"

namespace recorder_sim {

// The test pattern of frame `index` as 8-bit 4:2:0 planes, Y then U then
// V; the chroma planes are (width + 1) / 2 by (height + 1) / 2.
// With a camera (0 to 31) the picture is marked as that camera's: a hue of
// its own over the whole picture and, at the top left, a row of six
// blocks spelling camera + 1 in binary (white one, black zero, most
// significant first), so that people and tests tell streams apart.
std::vector<BYTE> PatternYuv(int width, int height, int index, int camera = -1);

// `count` frames; the first is a key frame, then one every `gop` frames.
// Empty when the encoder is missing.
std::vector<std::vector<BYTE>> EncodeMpeg4(int width, int height, int count, int gop = 12);
// `camera`: the pattern marked as that camera's (see PatternYuv).
std::vector<std::vector<BYTE>> EncodeH264(int width, int height, int count, int gop = 30, int camera = -1);
// One baseline JPEG of the pattern.
std::vector<BYTE> EncodeJpeg(int width, int height, int index, int quality = 85);

// Splits an Annex B stream whose pictures each begin with an access unit
// delimiter into one buffer per picture.
std::vector<std::vector<BYTE>> SplitAccessUnits(const std::vector<BYTE>& stream);
std::vector<BYTE> ReadWholeFile(const std::string& path);

}  // namespace recorder_sim
