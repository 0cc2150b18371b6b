// Encoder settings built from the caller's XarnEncodeParams, with the
// bitrate chosen from the picture size, frame rate and quality level.
#pragma once

#include <mfxvideo.h>

#include "mediacodec/include/Tamrix.h"

namespace tamrix {

struct EncodeSettings {
  mfxU16 targetUsage = 1;
  mfxU32 codecId = 0;
  mfxU32 colourFourCC = 0;
  mfxU16 picStruct = MFX_PICSTRUCT_PROGRESSIVE;
  mfxU16 width = 0, height = 0;
  mfxU16 dstWidth = 0, dstHeight = 0;
  double frameRate = 0;
  mfxU16 bitrateKbps = 0;
  mfxIMPL implementation = 0;
  mfxU16 gopRefDist = 0, gopPicSize = 0;
};

// The colour FourCC of a caller's colour type: 0 UYVY, 1 YUY2, 3 NV12,
// 5 RGB3, anything else YV12.
mfxU32 ColourTypeToFourCC(int colourType);

// 0; -2 without parameters; -3 for a width or height of 0 or a codec other
// than AVC (0) and MPEG-2 (1).
mfxStatus BuildEncodeSettings(const XarnEncodeParams* params, EncodeSettings* settings);

// Kilobits per second, the rounded estimate saturated at 65535.
mfxU16 EstimateBitrate(int qualityLevel, mfxU16 width, mfxU16 height, double frameRate, mfxU32 codecId);

struct FrameRateRatio {
  mfxU32 numerator, denominator;
};
// N/1 for whole rates, N/1001 for the NTSC-style ones, else N/10000.
FrameRateRatio FrameRateToRatio(double rate);

}  // namespace tamrix
