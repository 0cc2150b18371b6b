// The tools session against the simulator's tools port.
#include "netclient/tools/tools_session.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "netclient/include/quorvel_callbacks.h"
#include "netclient/testing/recording_host.h"
#include "tools/recorder-sim/recorder_sim.h"
#include "platform/testing/eventually.h"

namespace {

using quorvel::testing::Call;
using quorvel::testing::RecordingHost;
using recorder_sim::Port;

// Checks the builder alone, with no simulator. The rows take the code table at both ends (1 and
// 17), the presets on each side of the change of form (99 and 100), a 16-bit preset with its low
// byte first (300 is 0x012C, sent as 0x2C, 0x01), and the refused cases: preset -1 and commands 0
// and 20.
TEST(ToolsRequests, PtzGoldenBytes) {
  struct Case {
    int camera;
    unsigned command;
    int value, preset;
    std::vector<BYTE> want;  // empty: nothing is sent
  } cases[] = {
      {0, 1, 0, 0, {'P', 'T', '0', '1', 'U', 'U', '0', '1'}},
      {4, 11, 5, 0, {'P', 'T', '0', '5', 'Z', 'O', '0', '2'}},
      {2, 9, 0, 0, {'P', 'T', '0', '3', 'A', 'A', '0', '1'}},
      {0, 17, 1, 0, {'P', 'T', '0', '1', 'T', 'U', '0', '2'}},
      {0, 18, 0, 0, {'P', 'T', '0', '1', 'B', '0', 'X', 'X'}},
      {0, 18, 0, 37, {'P', 'T', '0', '1', 'E', '7', 'X', 'X'}},
      {0, 18, 0, 99, {'P', 'T', '0', '1', 'K', '9', 'X', 'X'}},
      {0, 18, 0, 100, {'P', 'T', '0', '1', 'P', 'R', 100, 0}},
      {0, 18, 0, -1, {}},
      {0, 19, 0, 300, {'P', 'T', '0', '1', 'P', 'S', 0x2C, 0x01}},
      {0, 0, 0, 0, {}},
      {0, 20, 0, 0, {}},
  };
  for (const Case& c : cases) {
    BYTE m[quorvel::kPtzRequestLength];
    bool sent = quorvel::BuildPtzCommand(c.camera, c.command, c.value, c.preset, m);
    // Stops at a mismatch, because a refused command leaves `m` only partly filled and not worth
    // comparing.
    ASSERT_EQ(sent, !c.want.empty()) << c.command << " " << c.preset;
    if (sent) {
      EXPECT_EQ(std::vector<BYTE>(m, m + 8), c.want) << c.command << " " << c.preset;
    }
  }
}

// A simulator with a session connected to it. When the constructor is done, one clock request has
// gone out and its answer is awaited, so a test starts with a working connection and a clock
// answer already on record.
struct ToolsRig {
  explicit ToolsRig(recorder_sim::Options o) : sim(std::move(o)), session(nullptr, &host, 0) {
    // EXPECT and not ASSERT, as gtest's fatal checks return from the function and cannot be used
    // in a constructor. The same holds for Last, which returns a value.
    EXPECT_TRUE(sim.Start());
    session.Open("127.0.0.1", sim.port(Port::kTools), FALSE);
    // The receiver exists once the worker has run its first pass.
    EXPECT_TRUE(dvr::testing::Eventually([&] { return session.RequestDVRTime() != 0; }));
    EXPECT_TRUE(host.WaitForCount(Call::kTools, QST_TOOLS_CLOCK, 1));
  }
  ~ToolsRig() { session.Stop(); }

  // Returns the newest answer with this code but waits for just one. Where an earlier answer has
  // the same code, wait for the higher count first, or the old one may come back.
  Call Last(int code) {
    EXPECT_TRUE(host.WaitForCount(Call::kTools, code, 1));
    return RecordingHost::Only(host.Calls(), Call::kTools, code).back();
  }
  // Copies the bytes instead of casting the pointer, since a byte vector's contents need not be
  // treated as ints in place. The 192 bytes of a relay answer give 48 ints.
  static std::vector<int> Ints(const Call& c) {
    std::vector<int> v(c.data.size() / sizeof(int));
    std::memcpy(v.data(), c.data.data(), v.size() * sizeof(int));
    return v;
  }

  // Members are destroyed in reverse order, so the host and the simulator outlive the session,
  // which holds a pointer to the host.
  RecordingHost host;
  recorder_sim::RecorderSim sim;
  CToolsSession session;
};

TEST(ToolsSession, AnswersAreParsed) {
  recorder_sim::Options o;
  o.tools.relays = 0x8001;
  o.tools.audio_states[2] = 1;
  o.tools.audio_states[15] = 1;
  o.tools.sound_output = '4';
  ToolsRig rig(o);
  // No request is needed here: this is the answer to the one the rig sent.
  EXPECT_EQ(ToolsRig::Ints(rig.Last(QST_TOOLS_CLOCK)), (std::vector<int>{2024, 5, 17, 12, 34, 56}));

  ASSERT_EQ(rig.session.RequestImageInfo(3, nullptr), 1);
  Call colour = rig.Last(QST_TOOLS_COLOUR);
  EXPECT_EQ(colour.camera, 3);
  EXPECT_EQ(colour.data, (std::vector<BYTE>{110, 120, 130, 140}));

  // A negative relay makes this the query, so the value 0 is not sent.
  ASSERT_EQ(rig.session.RequestRelayInfo(-1, 0), 1);
  std::vector<int> relays = ToolsRig::Ints(rig.Last(QST_TOOLS_RELAY));
  ASSERT_EQ(relays.size(), 48u);
  for (int i = 0; i < 48; ++i) EXPECT_EQ(relays[static_cast<std::size_t>(i)], i == 0 || i == 15 ? 1 : 0) << i;
  // This frame comes without a request. It is reported under the same code as the answer above,
  // hence the wait for a count of 2 before Last.
  rig.sim.SendRaw(Port::kTools, recorder_sim::RelayAlarmFrame(0x80010002u));
  ASSERT_TRUE(rig.host.WaitForCount(Call::kTools, QST_TOOLS_RELAY, 2));
  relays = ToolsRig::Ints(rig.Last(QST_TOOLS_RELAY));
  for (int i = 0; i < 48; ++i) EXPECT_EQ(relays[static_cast<std::size_t>(i)], i == 1 || i == 16 || i == 31 ? 1 : 0) << i;

  ASSERT_EQ(rig.session.RequestAudioOutInfo(1, 2), 1);
  std::vector<int> states = ToolsRig::Ints(rig.Last(QST_TOOLS_AUDIO_OUT));
  ASSERT_EQ(states.size(), 16u);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(states[static_cast<std::size_t>(i)], i == 2 || i == 15 ? 1 : 0) << i;

  // The '4' set in the options comes back as the channel; the camera 2 given here is not echoed,
  // so the callback has -1.
  ASSERT_EQ(rig.session.SetSoundMode(1011, 2, 1), 1);
  Call mode = rig.Last(QST_TOOLS_SOUND_OUT);
  EXPECT_EQ(mode.channel, 4);
  EXPECT_EQ(mode.camera, -1);
  EXPECT_TRUE(mode.data.empty());
}

TEST(ToolsSession, RequestsReachTheRecorderAsEncoded) {
  ToolsRig rig({});
  _tagCOLORHEADER colour{{1, 22, 133, 255}};
  ASSERT_EQ(rig.session.RequestImageInfo(7, &colour), 1);
  ASSERT_EQ(rig.session.RequestRelayInfo(3, 1), 1);
  ASSERT_EQ(rig.session.RequestPtzCommand(0, 18, 0, 100), 1);
  ASSERT_EQ(rig.session.RequestShutdownCmd(3), 1);
  // A command outside 1 to 4 is still sent, with a zero byte in place of the digit.
  ASSERT_EQ(rig.session.RequestShutdownCmd(9), 1);
  ASSERT_EQ(rig.session.RequestGeneralMainControlCmd(1, 2), 1);
  ASSERT_EQ(rig.session.RequestChangeSoundOutput(5, 6), 1);
  // The negative first value selects "AS". It is the last request sent, so on the one ordered
  // connection the others reach the simulator before it, and the wait below covers them all.
  ASSERT_EQ(rig.session.RequestAudioOutInfo(-1, 0), 1);
  // An unknown PTZ command gives 0 although the connection is up, because nothing is sent.
  ASSERT_EQ(rig.session.RequestPtzCommand(0, 25, 0, 0), 0);
  ASSERT_TRUE(rig.sim.WaitForMessage(Port::kTools, "AS", std::chrono::seconds(10)));
  // Gives the header of the nth message with this code; the two code letters are not part of it.
  auto header = [&](const char* code, int nth = 1) {
    recorder_sim::Received m;
    EXPECT_TRUE(rig.sim.WaitForMessages(Port::kTools, code, nth, std::chrono::seconds(10), &m)) << code;
    return std::string(m.header.begin(), m.header.end());
  };
  EXPECT_EQ(header("CB"), "07001022133255");
  EXPECT_EQ(header("DF"), "0301");
  // The length is given because the text holds a zero byte, at which a plain literal would end.
  // 0x64 is preset 100.
  EXPECT_EQ(header("PT"), std::string("01PR\x64\0", 6));
  EXPECT_EQ(header("BT"), "03");
  EXPECT_EQ(header("BT", 2), std::string("0\0", 2));
  EXPECT_EQ(header("GC"), "0102" + std::string(24, '\0'));
  EXPECT_EQ(header("MA"), "\x05\x06");
}

}  // namespace
