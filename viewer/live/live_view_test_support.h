// Helpers of the live view's and the main window's tests: bounded waits
// that keep this thread's windows alive, a free UDP port for the notify
// listener, and H.264 scripts for the recorder simulator.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "platform/net/loopback_test_support.h"
#include "platform/ui/ui_test_support.h"
#include "tools/recorder-sim/media_encode.h"
#include "tools/recorder-sim/recorder_sim.h"
#include "tools/recorder-sim/script_test_support.h"

namespace lyskor::testing {

// Polls in real time, handling this thread's messages, so that it works
// under virtual time too.
inline bool WaitPumping(const std::function<bool()>& done, int seconds = 20) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    dvr::testing::PumpPending();
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

using dvr::testing::FreeUdpPort;

// Sixteen cameras, each with `pictures` H.264 pictures of 352 x 240.
inline recorder_sim::Options SixteenCameras(int pictures) {
  static const auto coded = recorder_sim::EncodeH264(352, 240, 4);
  recorder_sim::Options options;
  for (int c = 0; c < 16; ++c)
    options.pictures[c] = recorder_sim::testing::H264Script(coded, static_cast<std::size_t>(pictures));
  return options;
}

}  // namespace lyskor::testing
