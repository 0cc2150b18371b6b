// Test support: a JPEG read by the JPEG library with rows bottom-up, the
// reference the camera tests compare decoded pictures with.
#pragma once

#include <vector>

#include "outside/ijl/ijl.h"
#include "platform/base/wintypes.h"

namespace corvane::camera::testing {

// width x height x 3 bytes of BGR, rows bottom-up; empty when the JPEG
// cannot be read at that size.
inline std::vector<BYTE> JpegBottomUp(const std::vector<BYTE>& jpeg, int width, int height) {
  std::vector<BYTE> picture(static_cast<size_t>(width) * height * 3);
  JPEG_CORE_PROPERTIES p;
  ijlInit(&p);
  p.JPGBytes = jpeg.data();
  p.JPGSizeBytes = static_cast<int>(jpeg.size());
  const bool ok = ijlRead(&p, IJL_JBUFF_READPARAMS) == IJL_OK && [&] {
    p.DIBBytes = picture.data();
    p.DIBCapacity = picture.size();
    p.DIBWidth = width;
    p.DIBHeight = height;  // positive: bottom-up rows
    p.DIBChannels = 3;
    return ijlRead(&p, IJL_JBUFF_READWHOLEIMAGE) == IJL_OK;
  }();
  ijlFree(&p);
  if (!ok) picture.clear();
  return picture;
}

}  // namespace corvane::camera::testing
