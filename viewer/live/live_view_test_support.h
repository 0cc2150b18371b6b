// Helpers of the live view's and the main window's tests: bounded waits
// that keep this thread's windows alive, a free UDP port for the notify
// listener, and H.264 scripts for the recorder simulator.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "platform/net/winsock.h"
#include "platform/ui/ui_test_support.h"
#include "tools/recorder-sim/media_encode.h"
#include "tools/recorder-sim/recorder_sim.h"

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

inline int FreeUdpPort() {
  SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int len = sizeof a;
  int port = 0;
  if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  closesocket(s);
  return port;
}

// `count` pictures cycling through `coded` (a key picture first).
inline std::vector<recorder_sim::ScriptFrame> Script(const std::vector<std::vector<BYTE>>& coded, int count) {
  std::vector<recorder_sim::ScriptFrame> script;
  for (int i = 0; i < count; ++i) {
    recorder_sim::ScriptFrame f;
    f.codec = 10;
    f.kind = i % static_cast<int>(coded.size()) == 0 ? 'I' : 'P';
    f.resolution = '7';
    f.body = coded[static_cast<std::size_t>(i) % coded.size()];
    script.push_back(std::move(f));
  }
  return script;
}

// Sixteen cameras, each with `pictures` H.264 pictures of 352 x 240.
inline recorder_sim::Options SixteenCameras(int pictures) {
  static const auto coded = recorder_sim::EncodeH264(352, 240, 4);
  recorder_sim::Options options;
  for (int c = 0; c < 16; ++c) options.pictures[c] = Script(coded, pictures);
  return options;
}

}  // namespace lyskor::testing
