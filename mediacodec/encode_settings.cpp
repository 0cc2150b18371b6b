/*
 * Checks a caller's encode parameters and turns them into settings, deriving the bitrate on the
 * way. The pixel rate, scaled to 30 frames a second, is looked up on the codec's table of points
 * joined by straight lines, then multiplied by a quality factor. A separate function turns a frame
 * rate into a fraction.
 */
#include "mediacodec/encode_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

namespace tamrix {
namespace {

struct Point {
  double x, y;
};

// A straight line through the two points around `value` (or the two nearest
// points, beyond either end of the table). Points are sorted by x.
double InterpolateTable(std::span<const Point> table, double value) {
  // A codec without a table arrives here with an empty span and gets 0.
  if (table.size() < 2) return 0;
  const Point* lower = nullptr;
  const Point* upper = nullptr;
  for (const Point& p : table) {
    if (p.x <= value) lower = &p;
    else if (!upper) upper = &p;
  }
  if (!lower) lower = upper + 1;
  // Past the last point, the line through the last two goes on: 1920 x 1080 at 30 gives x 2073600,
  // so 4000 + 1658880 * 1000 / 1643520, about 5009.
  if (!upper) upper = lower - 1;
  return upper->y + (value - upper->x) * (lower->y - upper->y) / (lower->x - upper->x);
}

constexpr Point kAvc[] = {{0, 0}, {25344, 225}, {101376, 1000}, {414720, 4000}, {2058240, 5000}};
constexpr Point kMpeg2[] = {{0, 0}, {414720, 12000}};

double QualityFactor(int level) {
  switch (level) {
    case 1: return 0.2;
    case 2: return 0.4;
    case 3: return 0.6;
    case 4: return 0.8;
    case 6: return 1.3;
    case 7: return 1.6;
    case 8: return 2.1;
    case 9: return 2.3;
    default: return 1.0;
  }
}

}  // namespace

mfxU32 ColourTypeToFourCC(int colourType) {
  switch (colourType) {
    case 0: return MFX_FOURCC_UYVY;
    case 1: return MFX_FOURCC_YUY2;
    case 3: return MFX_FOURCC_NV12;
    case 5: return MFX_FOURCC_RGB3;
    default: return MFX_FOURCC_YV12;
  }
}

mfxU16 EstimateBitrate(int qualityLevel, mfxU16 width, mfxU16 height, double frameRate, mfxU32 codecId) {
  // Widened before multiplying, since the product of two 16-bit values can exceed int.
  const double x = std::uint32_t{width} * height * frameRate / 30;
  std::span<const Point> table;
  if (codecId == MFX_CODEC_AVC) table = kAvc;
  else if (codecId == MFX_CODEC_MPEG2) table = kMpeg2;
  const double kbps = InterpolateTable(table, x) * QualityFactor(qualityLevel);
  // The field holds 16 bits: a larger estimate is the field's limit, not
  // its low bits (which can be a tiny fraction of it).
  const long long rounded = std::llround(kbps);
  return static_cast<mfxU16>(std::clamp<long long>(rounded, 0, 0xFFFF));
}

FrameRateRatio FrameRateToRatio(double rate) {
  double n = std::round(rate);
  if (std::fabs(n - rate) < 0.0001) return {static_cast<mfxU32>(n), 1};
  // 29.97 * 1.001 rounds to 30, giving 30000, and 29.97 * 1001 is 29999.97, well within 10 of it.
  // The tolerance also admits 23.98 as 24000/1001, while 12.5 misses by 487.5 and falls through.
  n = std::round(rate * 1.001) * 1000;
  if (std::fabs(n - rate * 1001) < 10) return {static_cast<mfxU32>(n), 1001};
  return {static_cast<mfxU32>(std::round(rate * 10000)), 10000};
}

mfxStatus BuildEncodeSettings(const XarnEncodeParams* params, EncodeSettings* settings) {
  if (!params || !settings) return MFX_ERR_NULL_PTR;
  // Filled locally and copied out only at the end, so a refusal leaves the caller's settings as
  // they were.
  EncodeSettings s;
  s.width = static_cast<mfxU16>(params->width);
  s.height = static_cast<mfxU16>(params->height);
  if (s.width == 0 || s.height == 0) return MFX_ERR_UNSUPPORTED;
  if (params->codec == 0) s.codecId = MFX_CODEC_AVC;
  else if (params->codec == 1) s.codecId = MFX_CODEC_MPEG2;
  else return MFX_ERR_UNSUPPORTED;
  s.colourFourCC = ColourTypeToFourCC(params->colourType);
  s.dstWidth = s.width;
  s.dstHeight = s.height;
  s.frameRate = params->frameRate ? static_cast<double>(params->frameRate) : 30.0;
  s.bitrateKbps = EstimateBitrate(static_cast<mfxU16>(params->qualityLevel), s.dstWidth, s.dstHeight, s.frameRate,
                                  s.codecId);
  s.implementation = params->implementation;
  s.gopRefDist = static_cast<mfxU16>(params->gopRefDistance);
  s.gopPicSize = static_cast<mfxU16>(params->gopSize);
  *settings = s;
  return MFX_ERR_NONE;
}

}  // namespace tamrix
