// ZOziROR's two-way audio and UDP events end to end: the simulator's sound
// port, a scripted microphone, and datagrams sent over loopback.
#include <gtest/gtest.h>

#include "netclient/client/ZOziRORWnd.h"
#include "netclient/client/client_test_support.h"
#include "outside/audio/audio_dll.h"
#include "platform/kernel/thread.h"
#include "platform/sound/sound_device.h"
#include "tools/recorder-sim/recorder_sound.h"

using namespace quorvel::testing;
using recorder_sim::Port;
using namespace std::chrono_literals;

namespace {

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
  constexpr std::size_t kBlock = 2 * CSoundDevice::kBufferSamples;
  std::vector<BYTE> spoken = recorder_sim::TonePcm(2 * CSoundDevice::kBufferSamples, 3000);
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
  microphone->AddInput(recorder_sim::TonePcm(CSoundDevice::kBufferSamples));
  ASSERT_EQ(client.SetSoundMode(4, 1, 1024, 16), 1);
  recorder_sim::Received mode;
  ASSERT_TRUE(sim->WaitForMessage(Port::kLive, "GA", 5s, &mode));
  std::vector<BYTE> listen = Concat(mode);
  EXPECT_NE(std::string(listen.begin(), listen.end()).find("02L"), std::string::npos);
  ASSERT_TRUE(WaitCount("sound", QST_CONNECTED));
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

// A free UDP port of loopback (closed again, so the listener can take it).
int FreeUdpPort() {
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

class ClientEvents : public ClientTest {
 protected:
  void SetUp() override {
    port = FreeUdpPort();
    ASSERT_GT(port, 0);
    ZOziRORWnd::SetNotifyPort(port);
    ClientTest::SetUp();
  }
  void TearDown() override {
    ClientTest::TearDown();
    ZOziRORWnd::SetNotifyPort(CNotifySocket::kDefaultPort);
  }
  int port = 0;
};

// Records find their site by name, else by the sender's address; kinds 0
// to 9 go to the first two event callbacks, kind 11 to the third.
TEST_F(ClientEvents, DatagramsReachTheThreeEventCallbacks) {
  int shop = client.AddSiteInfo("shop", "10.1.2.3", "admin", "admin", 0, 1, 1, 1, 1);
  int local = client.AddSiteInfo("local", "127.0.0.1", "admin", "admin", 0, 1, 1, 1, 1);
  ASSERT_EQ(client.StartNotify(), 1);
  ASSERT_EQ(client.StartNotify(), 1);  // a second start replaces the listener

  recorder_sim::NotifyDate date{2025, 3, 2, 4, 5, 6, 7, 0};
  std::vector<BYTE> datagram = recorder_sim::NotifyRecordFrame(9, 1, 3, recorder_sim::NotifyText(1, "shop"), date);
  auto add = [&](const std::vector<BYTE>& r) { datagram.insert(datagram.end(), r.begin(), r.end()); };
  add(recorder_sim::NotifyRecordFrame(0, 0, 4, ""));                                  // by address
  add(recorder_sim::NotifyRecordFrame(2, 1, 5, recorder_sim::NotifyText(1, "nowhere")));  // name unknown
  add(recorder_sim::NotifyRecordFrame(11, 1, 6, recorder_sim::NotifyText(2, "shop"), date, 1, 70, 80));
  ASSERT_TRUE(recorder_sim::SendNotifyDatagram(static_cast<std::uint16_t>(port), datagram));
  ASSERT_TRUE(WaitCount("event3", 52));
  ASSERT_TRUE(WaitCount("event2", 51, 2));

  auto first = CallLog::Get().Calls();
  std::vector<ClientCall> events, events2, events3;
  for (const ClientCall& c : first) {
    if (c.kind == "event") events.push_back(c);
    if (c.kind == "event2") events2.push_back(c);
    if (c.kind == "event3") events3.push_back(c);
  }
  ASSERT_EQ(events.size(), 3u);
  ASSERT_EQ(events2.size(), 3u);
  ASSERT_EQ(events3.size(), 1u);
  struct Want {
    int site, code, camera;
  } want[] = {{shop, 51, 3}, {local, 50, 4}, {local, 51, 5}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(events[i].site, want[i].site) << i;
    EXPECT_EQ(events[i].code, want[i].code) << i;
    EXPECT_EQ(events[i].channel, want[i].camera) << i;
    EXPECT_EQ(events2[i].site, want[i].site) << i;
    EXPECT_EQ(events2[i].values[0], want[i].camera) << i;
  }
  EXPECT_EQ(events2[0].values, (std::vector<int>{3, 2025, 3, 4, 5, 6, 7}));
  EXPECT_EQ(events2[1].values, (std::vector<int>{4, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(events3[0].site, shop);
  EXPECT_EQ(events3[0].values, (std::vector<int>{6, 2025, 3, 4, 5, 6, 7, 70, 80}));
  EXPECT_NE(events3[0].thread, GetCurrentThreadId());

  client.StopNotify();
  EXPECT_EQ(client.StartNotify(), 1);
  client.Uninitialize();
  EXPECT_EQ(client.StartNotify(), 0);
}

}  // namespace
