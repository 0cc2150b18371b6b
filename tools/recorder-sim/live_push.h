// A paced live stream for benchmark and manual runs of the clients: an
// H.264 test pattern, encoded once, pushed as "IR" frames of camera 0 to
// every connection on the live port at a fixed rate, as a recorder that
// streams without being asked.
//
// Running the simulator as its own process with this stream keeps its
// sending (and the kernel's work for it) out of the client's CPU time.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/base/wintypes.h"
#include "tools/recorder-sim/recorder_sim.h"

namespace recorder_sim {

struct LiveStream {
  int width = 704, height = 480;
  int frames = 300;
  int fps = 30;
  int gop = 30;  // a key frame every gop frames, starting with the first
};

// The coded pictures of the stream (EncodeH264 of the test pattern; the
// encoder runs on one thread, so the same settings give the same bytes).
std::vector<std::vector<BYTE>> LiveStreamPictures(const LiveStream& s);
// The pictures as the "IR" frames the simulator sends, `camera` in each
// picture header.
std::vector<std::vector<BYTE>> LiveStreamFrames(const LiveStream& s, const std::vector<std::vector<BYTE>>& pictures,
                                                int camera = 0);
// One stream per camera 0 to cameras - 1, each picture marked as its
// camera's (PatternYuv), as "IR" frames with the camera in the header:
// what Options::live_loop streams. The cameras are encoded side by side
// on up to `threads` threads. Empty when the encoder is missing.
std::map<int, std::vector<std::vector<BYTE>>> LiveCameraFrames(const LiveStream& s, int cameras, int threads = 4);
// The same streams as scripts of the simulator's answers to next-picture
// requests (Options::pictures), `resolution` the live resolution code of
// their size (LiveResolutionCode). Empty when the encoder is missing.
std::map<int, std::vector<ScriptFrame>> LiveCameraScripts(const LiveStream& s, BYTE resolution, int cameras,
                                                          int threads = 4);
// Sends the frames to every live connection of `sim`, one each 1/fps
// seconds, and returns the steady-clock time (nanoseconds since the clock's
// epoch; system-wide on Linux) at which each was handed to the simulator.
std::vector<std::int64_t> PushLiveStream(RecorderSim& sim, const std::vector<std::vector<BYTE>>& frames, int fps);

}  // namespace recorder_sim
