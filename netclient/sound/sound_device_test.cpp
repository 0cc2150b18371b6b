/*
 * Runs CSoundDevice against a scripted wave device, so input is known and output can be compared
 * byte for byte. One test follows sound through a session to a simulated recorder and decodes what
 * arrived; another records both directions and takes the WAVE file apart; the last checks how a
 * refused format is reported. Captured buffers arrive on the capture thread, so the tests wait
 * with a time limit before they look at results.
 */
#include "netclient/sound/sound_device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "netclient/sound/sound_test_host.h"
#include "outside/audio/audio_dll.h"
#include "platform/files/file_api.h"
#include "platform/kernel/kernel_time.h"
#include "platform/sound/sound_device.h"
#include "platform/testing/eventually.h"
#include "tools/recorder-sim/recorder_sim.h"

namespace {

using recorder_sim::Port;
using namespace std::chrono_literals;

// The scripted device is installed before the test body opens a wave handle. It is removed after
// the body's locals, the CSoundDevice among them, have been destroyed.
struct DeviceFixture : ::testing::Test {
  void SetUp() override { dvr::sound::SetSoundDevice(device); }
  void TearDown() override { dvr::sound::SetSoundDevice(nullptr); }
  std::shared_ptr<dvr::sound::ScriptedDevice> device = std::make_shared<dvr::sound::ScriptedDevice>();
};

// Matches CaptureHandler; the owner pointer must really be a CSoundSession, as the cast is
// unchecked.
void SendToSession(void* owner, const quorvel::SoundBuffer& b) { static_cast<CSoundSession*>(owner)->Send(b); }

// Captured sound reaches the recorder as IMA ADPCM packets that decode back
// to the input within the codec's error.
TEST_F(DeviceFixture, CaptureReachesTheRecorderAsImaAdpcm) {
  recorder_sim::RecorderSim sim;
  ASSERT_TRUE(sim.Start());
  quorvel::testing::SoundTestHost host;
  CSoundSession session(HWND(), &host, 0);
  ASSERT_TRUE(session.Open("127.0.0.1", sim.port(Port::kSound), FALSE));
  ASSERT_TRUE(sim.WaitForAccepted(Port::kSound, 1, 10s));
  ASSERT_TRUE(dvr::testing::Eventually([&] { return session.IsConnected() != FALSE; }));

  std::vector<BYTE> input = recorder_sim::TonePcm(3 * CSoundDevice::kBufferSamples);
  device->AddInput(input);
  // Declared after the session and therefore destroyed before it, even when an ASSERT leaves
  // early, so the handler cannot reach a dead session.
  CSoundDevice capture(&session, SendToSession);
  ASSERT_TRUE(capture.OpenCapture(16));
  // Four buffers are queued for three buffers' worth of input, 3 * 2048 = 6144 bytes.
  ASSERT_TRUE(capture.StartCapture(4));
  recorder_sim::Received r;
  ASSERT_TRUE(sim.WaitForMessages(Port::kSound, "AU", 3, 10s, &r));
  // Closing joins the capture thread, so no further buffer can be sent while the packets are
  // counted.
  capture.CloseCapture();

  std::vector<recorder_sim::Received> packets;
  for (const auto& m : sim.Messages())
    if (m.code == "AU") packets.push_back(m);
  ASSERT_EQ(packets.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const auto& p = packets[i];
    EXPECT_EQ(p.header[1], 7);
    std::vector<BYTE> pcm(CAudioDll::DecodedBytes(p.body.size()));
    CAudioDll dll;
    ASSERT_EQ(dll.ACMAudio_decode(7, 17, p.body.data(), pcm.data(), static_cast<int>(p.body.size()), 8000, 16,
                                  pcm.size()),
              static_cast<int>(pcm.size()));
    ASSERT_EQ(pcm.size(), 2u * (CSoundDevice::kBufferSamples - 1));  // an even count drops its last sample
    // Steps by the full 1024 samples, 2048 bytes, although 1023 come back: packet 1 is compared
    // from byte 2048, not 2046.
    const BYTE* want = input.data() + i * 2 * CSoundDevice::kBufferSamples;
    double sum = 0;
    for (std::size_t s = 0; s < pcm.size() / 2; ++s) {
      // Joins two little-endian bytes and lets the cast restore the sign: FF FF is 65535 as an int
      // and becomes -1.
      auto x = static_cast<std::int16_t>(pcm[2 * s] | (pcm[2 * s + 1] << 8));
      auto y = static_cast<std::int16_t>(want[2 * s] | (want[2 * s + 1] << 8));
      sum += std::abs(x - y);
    }
    // ADPCM is lossy, so the check is on the mean absolute difference per sample, not on equality.
    EXPECT_LT(sum / static_cast<double>(pcm.size() / 2), 200.0) << "packet " << i;
  }
  session.Stop();
}

// Reads a little-endian 32-bit value: 64 10 00 00 gives 0x1064 = 4196. The top byte is widened to
// DWORD first, since shifting it as an int could reach the sign bit. The caller makes sure that
// four bytes exist at `at`.
DWORD Dword(const std::vector<BYTE>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<DWORD>(b[at + 3]) << 24);
}

// Lets the test thread sleep until the capture thread has delivered enough buffers; `buffers` is
// read and written under the lock.
struct Counter {
  std::mutex lock;
  std::condition_variable changed;
  int buffers = 0;
};

void Count(void* owner, const quorvel::SoundBuffer&) {
  auto* c = static_cast<Counter*>(owner);
  std::lock_guard lock(c->lock);
  ++c->buffers;
  c->changed.notify_all();
}

// What is captured and played while recording lands in a WAVE file whose
// header and chunk lengths a WAVE reader accepts.
TEST_F(DeviceFixture, RecordingWritesAValidWaveFile) {
  char path[MAX_PATH];
  GetTempPath(MAX_PATH, path);
  std::strcat(path, "talk.wav");
  Counter counter;
  CSoundDevice dev(&counter, Count);
  ASSERT_TRUE(dev.OpenCapture(16));
  ASSERT_TRUE(dev.OpenPlayback(16));
  // Recording starts after a device is open, as StartRecording demands, and before input is added,
  // so that the file misses nothing.
  ASSERT_TRUE(dev.StartRecording(path));
  std::vector<BYTE> input = recorder_sim::TonePcm(2 * CSoundDevice::kBufferSamples);
  device->AddInput(input);
  ASSERT_TRUE(dev.StartCapture(3));
  {
    std::unique_lock lock(counter.lock);
    // The predicate covers buffers that were delivered before the wait began.
    ASSERT_TRUE(counter.changed.wait_for(lock, 10s, [&] { return counter.buffers == 2; }));
  }
  std::vector<BYTE> spoken(100, 0x40);
  ASSERT_TRUE(dev.Write({spoken.data(), 100, 0}));
  ASSERT_TRUE(device->WaitForPlayed(100, 10000));
  dev.ClosePlayback();  // the played buffer is recorded before playback closes
  dev.CloseCapture();
  EXPECT_EQ(device->Played(), spoken);

  HANDLE f = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  std::vector<BYTE> b(GetFileSize(f, nullptr));
  DWORD read = 0;
  ReadFile(f, b.data(), static_cast<DWORD>(b.size()), &read, nullptr);
  CloseHandle(f);
  std::size_t data = input.size() + spoken.size();
  // 44 is RIFF and its length (8), WAVE (4), the fmt chunk (8 + 16) and the data chunk head (8).
  // With 4096 captured and 100 played bytes, data is 4196, the file 4240 and the RIFF length 4232.
  ASSERT_EQ(b.size(), 44 + data);
  EXPECT_EQ(std::memcmp(b.data(), "RIFF", 4), 0);
  EXPECT_EQ(Dword(b, 4), b.size() - 8);
  EXPECT_EQ(std::memcmp(b.data() + 8, "WAVEfmt ", 8), 0);
  EXPECT_EQ(Dword(b, 16), 16u);
  EXPECT_EQ(b[20] | (b[21] << 8), WAVE_FORMAT_PCM);
  EXPECT_EQ(b[22], 1);                   // mono
  EXPECT_EQ(Dword(b, 24), 8000u);        // samples a second
  EXPECT_EQ(Dword(b, 28), 16000u);       // bytes a second
  EXPECT_EQ(b[34], 16);                  // bits
  EXPECT_EQ(std::memcmp(b.data() + 36, "data", 4), 0);
  EXPECT_EQ(Dword(b, 40), data);
  // The capture thread hands a buffer on before it writes it down, so the
  // played buffer may land before the second captured one: both orders are
  // what happened.
  const std::size_t half = input.size() / 2;
  // The second order is 2048 captured bytes, the 100 played ones, then the other 2048.
  std::vector<BYTE> inOrder(input), playedBetween(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(half));
  inOrder.insert(inOrder.end(), spoken.begin(), spoken.end());
  playedBetween.insert(playedBetween.end(), spoken.begin(), spoken.end());
  playedBetween.insert(playedBetween.end(), input.begin() + static_cast<std::ptrdiff_t>(half), input.end());
  const std::vector<BYTE> written(b.begin() + 44, b.end());
  EXPECT_TRUE(written == inOrder || written == playedBetween);
}

TEST_F(DeviceFixture, BadFormatIsRefusedWithItsText) {
  // Neither owner nor handler is needed, because no buffer gets as far as Deliver.
  CSoundDevice dev(nullptr, nullptr);
  EXPECT_FALSE(dev.OpenCapture(12));
  EXPECT_EQ(dev.Error(), WAVERR_BADFORMAT);
  char text[MAXERRORLENGTH];
  dev.ErrorText(text, sizeof text);
  EXPECT_NE(std::string(text).find("format"), std::string::npos);
  // The failed open left no wave handle, so both calls return at their first check, before a
  // buffer or a file is made.
  EXPECT_FALSE(dev.StartCapture(2));
  EXPECT_FALSE(dev.StartRecording("C:\\x.wav"));
}

}  // namespace
