// One client connection of the simulator, as its serving thread keeps it.
// Internal to the simulator's sources.
#pragma once

#include <map>
#include <span>
#include <vector>

#include "netclient/protocol/frame_tables.h"
#include "netclient/protocol/reply_splitter.h"
#include "tools/recorder-sim/recorder_sim.h"

namespace recorder_sim {

struct RecorderSim::Connection {
  Connection(int f, Port p, int i, std::span<const quorvel::FrameRow> table)
      : fd(f), port(p), id(i), splitter(table, 0) {}
  int fd;
  Port port;
  int id;
  quorvel::ReplySplitter splitter;
  int messages = 0;
  bool closing = false;
  std::map<int, std::size_t> script_at;  // next script picture per camera
  std::vector<BYTE> sound_pending;       // sound port: bytes of an incomplete packet
  bool logged_in = false;                // its login was accepted
  DWORD live_mask = 0;                   // cameras of its last "IR" request (0: every one)
  std::map<int, std::size_t> loop_at;    // next live-loop frame per camera
  bool tone = false;                     // a confirmed sound connection
};

}  // namespace recorder_sim
