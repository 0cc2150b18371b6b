// The recorder-sim program's command line: every option and its value
// checked, turned into the simulator's options and the streams to encode.
// No I/O but the usage text.
#pragma once

#include <cstdio>
#include <string>

#include "tools/recorder-sim/live_push.h"
#include "tools/recorder-sim/recorder_sim.h"

namespace recorder_sim {

struct CommandLine {
  Options options;
  LiveStream stream;     // size, frames, rate and key-frame spacing of the encoded streams
  bool push = false;     // --live-h264: "push" lines on the input send the streams
  int live_cameras = 0;  // --live-cameras: streams of cameras 0 to N - 1 (0: camera 0 alone, unmarked)
  bool live_loop = false;
  // --live-answer: each next-picture request is answered with one picture
  // of the camera asked for (Options::pictures, looped), nothing unasked.
  bool live_answer = false;
  bool answer_jpeg = false;  // --live-jpeg: the answers are JPEG pictures
};

// The resolution code of a live picture of that size; 0 for a size live
// pictures cannot name.
BYTE LiveResolutionCode(int width, int height);

enum class ParseResult { kRun, kHelp, kError };

// kError with a one-line `error` for an unknown option, a missing or bad
// value, or options that contradict each other.
ParseResult ParseCommandLine(int argc, const char* const* argv, CommandLine* out, std::string* error);
void PrintUsage(std::FILE* to);
// For --live-answer: encodes the cameras' streams into the simulator's
// looped answers (Options::pictures). False when the encoder is missing.
bool EncodeAnswers(CommandLine* line);

}  // namespace recorder_sim
