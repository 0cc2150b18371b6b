#include "netclient/sound/sound_session.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "netclient/sound/sound_test_host.h"
#include "outside/audio/audio_dll.h"
#include "platform/kernel/kernel_time.h"
#include "tools/recorder-sim/recorder_sim.h"
#include "platform/testing/eventually.h"

namespace {

using quorvel::testing::SoundTestHost;
using recorder_sim::Port;
using namespace std::chrono_literals;

struct SoundSessionFixture : ::testing::Test {
  void StartSim(recorder_sim::SoundOptions options) {
    recorder_sim::Options o;
    o.sound = options;
    sim = std::make_unique<recorder_sim::RecorderSim>(o);
    ASSERT_TRUE(sim->Start());
    session = std::make_unique<CSoundSession>(HWND(), &host, 0);
    ASSERT_TRUE(session->Open("127.0.0.1", sim->port(Port::kSound), FALSE));
    ASSERT_TRUE(sim->WaitForAccepted(Port::kSound, 1, 10s));
    // The simulator's accept can return before the session's connect does;
    // a send in between finds no connection and fails.
    ASSERT_TRUE(dvr::testing::Eventually([&] { return session->IsConnected() != FALSE; }));
  }
  void TearDown() override {
    if (session) session->Stop();
  }

  SoundTestHost host;
  std::unique_ptr<recorder_sim::RecorderSim> sim;
  std::unique_ptr<CSoundSession> session;
};

// Mean absolute difference of two runs of 16-bit samples.
double MeanError(const std::vector<BYTE>& a, const std::vector<BYTE>& b, std::size_t samples) {
  double sum = 0;
  for (std::size_t i = 0; i < samples; ++i) {
    auto x = static_cast<std::int16_t>(a[2 * i] | (a[2 * i + 1] << 8));
    auto y = static_cast<std::int16_t>(b[2 * i] | (b[2 * i + 1] << 8));
    sum += std::abs(x - y);
  }
  return sum / static_cast<double>(samples);
}

// Only packets after the confirmation are decoded, only the sound camera's
// are delivered, and an oversized payload is drained so the next packet
// still decodes.
TEST_F(SoundSessionFixture, DeliversOnlyConfirmedPacketsOfTheSoundCamera) {
  StartSim({.confirm = false});
  std::vector<BYTE> early(40, 0x11), other(40, 0x22), big(6000, 'E'), last(40, 0x33);
  sim->SendRaw(Port::kSound, recorder_sim::PcmSoundPacket(2, early));
  sim->SendRaw(Port::kSound, recorder_sim::SoundConfirmation());
  sim->SendRaw(Port::kSound, recorder_sim::PcmSoundPacket(5, other));
  sim->SendRaw(Port::kSound, recorder_sim::SoundPacketFrame(0, 2, big));
  sim->SendRaw(Port::kSound, recorder_sim::PcmSoundPacket(2, last));
  ASSERT_TRUE(host.WaitForCalls(1));
  auto calls = host.Calls();
  ASSERT_EQ(calls.size(), 1u);  // everything sent before `last` was handled before it
  EXPECT_EQ(calls[0].code, 30);
  EXPECT_EQ(calls[0].value, 2);
  EXPECT_EQ(calls[0].samples, last);
  EXPECT_EQ(calls[0].g721, 0u);
}

TEST_F(SoundSessionFixture, DecodesImaAdpcmAndG721Packets) {
  StartSim({});
  std::vector<BYTE> tone = recorder_sim::TonePcm(801);
  sim->SendRaw(Port::kSound, recorder_sim::ImaSoundPacket(2, tone));
  std::vector<BYTE> g721 = recorder_sim::G721SoundPacket(2, tone);
  ASSERT_FALSE(g721.empty());
  sim->SendRaw(Port::kSound, g721);
  ASSERT_TRUE(host.WaitForCalls(2));
  auto calls = host.Calls();
  ASSERT_EQ(calls[0].samples.size(), tone.size());
  EXPECT_LT(MeanError(calls[0].samples, tone, 801), 200.0);
  EXPECT_EQ(calls[0].g721, 0u);
  EXPECT_EQ(calls[1].g721, 1u);
  EXPECT_EQ(calls[1].samples.size(), (g721.size() - 12) * 4);
}

// 400 bytes of PCM to a recorder of network 1003 or above go out as one IMA
// ADPCM packet: 200 samples, the odd 199 of them encoded in 103 bytes.
TEST_F(SoundSessionFixture, SentPacketHeaders) {
  StartSim({});
  std::vector<BYTE> pcm = recorder_sim::TonePcm(200);
  ASSERT_EQ(session->Send({pcm.data(), 400, 0x1234}), 12 + 103);
  recorder_sim::Received r;
  ASSERT_TRUE(sim->WaitForMessage(Port::kSound, "AU", 5s, &r));
  EXPECT_EQ(r.header, (std::vector<BYTE>{16, 7, 0, 0, 107, 0, 0, 0, 103, 0, 0x34, 0x12}));
  EXPECT_EQ(r.body.size(), 103u);
  EXPECT_EQ(pcm, recorder_sim::TonePcm(200));  // the caller's samples are left as they were

  host.newer = false;  // older recorders take raw PCM
  ASSERT_EQ(session->Send({pcm.data(), 400, 7}), 412);
  ASSERT_TRUE(sim->WaitForMessages(Port::kSound, "AU", 2, 5s, &r));
  EXPECT_EQ(r.header, (std::vector<BYTE>{16, 0, 0, 0, 0x94, 1, 0, 0, 0x90, 1, 7, 0}));
  EXPECT_EQ(r.body, pcm);
  EXPECT_EQ(session->Send({pcm.data(), 0, 0}), 0);
}

}  // namespace
