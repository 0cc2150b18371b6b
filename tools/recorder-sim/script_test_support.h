// Camera scripts of coded H.264 pictures for the tests that run the
// simulator: the client's, the viewer's and the setup program's.
#pragma once

#include <cstddef>
#include <vector>

#include "tools/recorder-sim/media_encode.h"
#include "tools/recorder-sim/recorder_sim.h"

namespace recorder_sim::testing {

// `count` pictures of 352 x 240 cycling through `coded`, a key picture
// wherever the cycle starts again; none when nothing was coded.
inline std::vector<ScriptFrame> H264Script(const std::vector<std::vector<BYTE>>& coded, std::size_t count) {
  std::vector<ScriptFrame> script;
  for (std::size_t i = 0; !coded.empty() && i < count; ++i) {
    ScriptFrame f;
    f.codec = 10;
    f.kind = i % coded.size() == 0 ? 'I' : 'P';
    f.resolution = '7';
    f.body = coded[i % coded.size()];
    script.push_back(std::move(f));
  }
  return script;
}

// `count` pictures of the moving test pattern, a key picture first; none
// when the encoder is missing.
inline std::vector<ScriptFrame> H264Pictures(int count) {
  const auto coded = EncodeH264(352, 240, count);
  return H264Script(coded, coded.size());
}

}  // namespace recorder_sim::testing
