// ZOziROR's two-way audio end to end: the simulator's sound port and a
// scripted microphone.
#include <gtest/gtest.h>

#include "netclient/client/client_test_support.h"
#include "outside/audio/audio_dll.h"
#include "platform/kernel/thread.h"
#include "platform/sound/sound_device.h"
#include "tools/recorder-sim/recorder_sound.h"

using namespace quorvel::testing;
using recorder_sim::Port;
using namespace std::chrono_literals;

namespace {

// The capture device's buffer, in samples: one block sent per buffer.
constexpr std::size_t kCaptureSamples = 1024;

class ClientSound : public ClientTest {
 protected:
  void SetUp() override {
    dvr::sound::SetSoundDevice(microphone);
    ClientTest::SetUp();
  }
  void TearDown() override {
    ClientTest::TearDown();
    dvr::sound::SetSoundDevice(nullptr);
  }
  // Starts the simulator of `version`, and slot 4 on its camera 2 with its
  // tools session ready for requests.
  int StartSlot(int version) {
    recorder_sim::Options options;
    options.network_version = version;
    EXPECT_TRUE(StartSim(options));
    int site = AddSim();
    EXPECT_EQ(client.SetChannelInfo(4, site, 2), 1);
    EXPECT_EQ(client.StartChannel(4, nullptr, nullptr, 1), 1);
    EXPECT_TRUE(WaitCount("tools", QST_CONNECTED));
    EXPECT_TRUE(WaitPumping([&] { return client.RequestDVRTime(site) == 1; }));
    return site;
  }
  std::vector<recorder_sim::Received> Packets() const {
    std::vector<recorder_sim::Received> out;
    for (const auto& m : sim->Messages())
      if (m.code == "AU") out.push_back(m);
    return out;
  }

  std::shared_ptr<dvr::sound::ScriptedDevice> microphone = std::make_shared<dvr::sound::ScriptedDevice>();
};

std::vector<BYTE> Concat(const recorder_sim::Received& m) {
  std::vector<BYTE> all = m.header;
  all.insert(all.end(), m.body.begin(), m.body.end());
  return all;
}

// Duplex on a recorder of network 1011: the mode goes out on the tools
// session, the recorder's sound of the slot's camera reaches the sound
// callback (another camera's does not), and the microphone's blocks reach
// the recorder as IMA ADPCM packets. Mode 0 ends it all.
TEST_F(ClientSound, TwoWayAudioBothWays) {
  int site = StartSlot(1011);
  EXPECT_EQ(client.SetSoundMode(4, 6, 1024, 16), 0);
  EXPECT_EQ(client.SetSoundMode(5, 3, 1024, 16), 0);  // an unbound slot
  ASSERT_EQ(client.SetSoundMode(4, 3, 1024, 16), 1);
  recorder_sim::Received mode;
  ASSERT_TRUE(sim->WaitForMessage(Port::kTools, "AD", 5s, &mode));
  std::vector<BYTE> duplex = Concat(mode);
  EXPECT_EQ(std::string(duplex.begin(), duplex.end()), "02D");  // after the code "AD"
  ASSERT_TRUE(WaitCount("sound", QST_CONNECTED));
  // The client's connect completes before the simulator has accepted; bytes
  // sent in between find no connection and are dropped.
  ASSERT_TRUE(sim->WaitForAccepted(Port::kSound, 1, 10s));

  std::vector<BYTE> tone = recorder_sim::TonePcm(400), other(200, 0x22);
  sim->SendRaw(Port::kSound, recorder_sim::PcmSoundPacket(5, other));
  sim->SendRaw(Port::kSound, recorder_sim::PcmSoundPacket(2, tone));
  ASSERT_TRUE(WaitCount("sound", 30));
  auto heard = CallLog::Get().Only("sound", 30);
  ASSERT_EQ(heard.size(), 1u);  // camera 5's packet came first and was not delivered
  EXPECT_EQ(heard[0].site, site);
  EXPECT_EQ(heard[0].channel, 2);
  EXPECT_EQ(heard[0].data2, tone);
  EXPECT_NE(heard[0].thread, GetCurrentThreadId());

  // Given only now that the sound session is connected, so that no block
  // is captured before it could be sent.
  constexpr std::size_t kBlock = 2 * kCaptureSamples;
  std::vector<BYTE> spoken = recorder_sim::TonePcm(2 * kCaptureSamples, 3000);
  microphone->AddInput(spoken);
  ASSERT_TRUE(sim->WaitForMessages(Port::kSound, "AU", 2, 10s));
  auto packets = Packets();
  ASSERT_GE(packets.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    std::vector<BYTE> expected(CAudioDll::EncodedBytes(kBlock));
    CAudioDll dll;
    int n = dll.ACMAudio_encode(0, CAudioDll::kFormatImaAdpcm, spoken.data() + i * kBlock, expected.data(),
                                static_cast<int>(kBlock), 8000, 16, expected.size());
    ASSERT_GT(n, 0);
    expected.resize(static_cast<std::size_t>(n));
    EXPECT_EQ(packets[i].header[0], 16);
    EXPECT_EQ(packets[i].header[1], 7);
    EXPECT_EQ(packets[i].body, expected) << "block " << i;
  }

  ASSERT_EQ(client.SetSoundMode(4, 0, 0, 0), 1);
  ASSERT_TRUE(sim->WaitForMessages(Port::kTools, "AD", 2, 5s, &mode));
  std::vector<BYTE> off = Concat(mode);
  EXPECT_EQ(std::string(off.begin(), off.end()), "02N");
  EXPECT_EQ(CallLog::Get().Count("sound", QST_CLOSED), 0);  // stopped, not lost
}

// Older recorders take the mode on the live session ("GA"); listening
// starts no capture, so the microphone's input is never sent.
TEST_F(ClientSound, OlderRecordersTakeTheModeOnTheLiveSession) {
  StartSlot(1010);
  microphone->AddInput(recorder_sim::TonePcm(kCaptureSamples));
  ASSERT_EQ(client.SetSoundMode(4, 1, 1024, 16), 1);
  recorder_sim::Received mode;
  ASSERT_TRUE(sim->WaitForMessage(Port::kLive, "GA", 5s, &mode));
  std::vector<BYTE> listen = Concat(mode);
  EXPECT_NE(std::string(listen.begin(), listen.end()).find("02L"), std::string::npos);
  ASSERT_TRUE(WaitCount("sound", QST_CONNECTED));
  ASSERT_TRUE(sim->WaitForAccepted(Port::kSound, 1, 10s));
  std::vector<BYTE> tone = recorder_sim::TonePcm(300);
  sim->SendRaw(Port::kSound, recorder_sim::PcmSoundPacket(2, tone));
  ASSERT_TRUE(WaitCount("sound", 30));
  EXPECT_EQ(CallLog::Get().Only("sound", 30)[0].data2, tone);
  EXPECT_TRUE(Packets().empty());

  // Closing the site switches the slot's audio off first.
  client.StopChannel(4, 1);
  ASSERT_TRUE(sim->WaitForMessages(Port::kLive, "GA", 2, 5s, &mode));
  std::vector<BYTE> off = Concat(mode);
  EXPECT_NE(std::string(off.begin(), off.end()).find("02N"), std::string::npos);
}

}  // namespace
