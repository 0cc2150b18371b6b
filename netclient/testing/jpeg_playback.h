// The simulator's playback stream of the search tests: one JPEG picture of
// 64 x 48, cycled.
#pragma once

#include "tools/recorder-sim/media_encode.h"
#include "tools/recorder-sim/recorder_sim.h"

namespace quorvel::testing {

// `pattern` chooses the picture's content; `camera` is the camera it plays.
inline recorder_sim::Options JpegPlayback(int pattern, int camera = 0) {
  recorder_sim::Options o;
  recorder_sim::MediaFrame f;
  f.codec = 9;
  f.width = 64;
  f.height = 48;
  f.body = recorder_sim::EncodeJpeg(64, 48, pattern);
  o.playback.frames = {f};
  o.playback.camera = camera;
  return o;
}

}  // namespace quorvel::testing
