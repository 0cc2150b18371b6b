// What the simulated recorder answers on its setup and tools ports.
#include <algorithm>
#include <cstring>

#include "netclient/protocol/byte_order.h"
#include "tools/recorder-sim/recorder_sim.h"

namespace recorder_sim {
namespace {

// "AA", "DD" or "EE" + the length as 10 digits + the file.
std::vector<BYTE> SetupFileFrame(const char* code, const std::vector<BYTE>& file) {
  std::vector<BYTE> h(10);
  quorvel::PutDecimal(h.data(), 10, static_cast<long long>(file.size()));
  return ReplyFrame(code, h, file);
}

}  // namespace

std::vector<BYTE> RelayAlarmFrame(DWORD mask) {
  std::vector<BYTE> h(8, 0);
  quorvel::PutU32(h.data() + 4, mask);
  return ReplyFrame("DI", h, {});
}

// Files sent to the recorder ("AA", "EE" with their bytes) are only
// recorded, as every message is.
std::vector<BYTE> RecorderSim::SetupAnswer(const Received& m) const {
  const SetupFiles& f = options_.setup;
  if (m.code == "CC") return SetupFileFrame("AA", f.settings);
  if (m.code == "DD") return SetupFileFrame(f.users32 ? "EE" : "DD", f.users);
  return {};
}

std::vector<BYTE> RecorderSim::ToolsAnswer(const Received& m) const {
  const ToolsAnswers& t = options_.tools;
  if (m.code == "CA" && m.header.size() >= 2) {
    std::vector<BYTE> h(14, '0');
    std::memcpy(h.data(), m.header.data(), 2);
    for (int i = 0; i < 4; ++i) quorvel::PutDecimal(h.data() + 2 + 3 * i, 3, t.colour[static_cast<std::size_t>(i)]);
    return ReplyFrame("CA", h, {});
  }
  if (m.code == "DD") {
    std::vector<BYTE> h(4, 0);
    quorvel::PutU16(h.data() + 2, t.relays);
    return ReplyFrame("DD", h, {});
  }
  if (m.code == "TI") {
    std::vector<BYTE> h(14, '0');
    std::memcpy(h.data(), t.clock.data(), std::min<std::size_t>(14, t.clock.size()));
    return ReplyFrame("TI", h, {});
  }
  if (m.code == "AO" || m.code == "AS") return ReplyFrame("AS", std::vector<BYTE>(t.audio_states.begin(), t.audio_states.end()), {});
  if (m.code == "AD" || m.code == "MA") return ReplyFrame("AD", {static_cast<BYTE>(t.sound_output), '0', '0'}, {});
  return {};
}

}  // namespace recorder_sim
