// The wave player on the platform's wave layer, with test devices that
// record what they play.
#include "viewer/links/wave_player.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/sound/sound_device.h"
#include "platform/testing/eventually.h"

namespace {

using dvr::sound::PcmFormat;
using dvr::sound::PcmStream;
using dvr::sound::SoundDevice;

// A device that keeps every block it is given until the test releases it
// (or the stream is cancelled), so blocks stay queued as on a busy card.
class HoldingDevice : public SoundDevice {
 public:
  std::string Name() const override { return "Holding sound device"; }
  std::unique_ptr<PcmStream> OpenOutput(const PcmFormat&) override { return std::make_unique<Stream>(this); }
  std::unique_ptr<PcmStream> OpenInput(const PcmFormat&) override { return nullptr; }

  void Release() {
    {
      std::lock_guard lock(lock_);
      held_ = false;
    }
    changed_.notify_all();
  }
  std::vector<BYTE> Played() {
    std::lock_guard lock(lock_);
    return played_;
  }
  // The device is inside its first write, holding it.
  bool Holding() {
    std::lock_guard lock(lock_);
    return holding_;
  }

 private:
  class Stream : public PcmStream {
   public:
    explicit Stream(HoldingDevice* device) : device_(device) {}
    std::size_t Write(const BYTE* data, std::size_t length, const std::atomic<bool>& cancel) override {
      std::unique_lock lock(device_->lock_);
      device_->holding_ = true;
      while (device_->held_ && !cancel.load()) device_->changed_.wait_for(lock, std::chrono::milliseconds(5));
      device_->holding_ = false;
      if (cancel.load()) return 0;
      device_->played_.insert(device_->played_.end(), data, data + length);
      return length;
    }
    std::size_t Read(BYTE*, std::size_t, const std::atomic<bool>&) override { return 0; }

   private:
    HoldingDevice* device_;
  };

  std::mutex lock_;
  std::condition_variable changed_;
  bool held_ = true;
  bool holding_ = false;
  std::vector<BYTE> played_;
};

// A machine without any wave-out device cannot exist here (the platform
// always has the null device), so this player is told there is none.
class PlayerWithoutDevices : public CWavePlayer {
 protected:
  UINT DeviceCount() override { return 0; }
};

std::vector<BYTE> Bytes(BYTE value, std::size_t count) { return std::vector<BYTE>(count, value); }

class WavePlayerTest : public ::testing::Test {
 protected:
  void SetUp() override { dvr::sound::SetSoundDevice(device); }
  void TearDown() override { dvr::sound::SetSoundDevice(nullptr); }

  int Write(CWavePlayer& player, std::vector<BYTE> bytes) {
    SOUND_BLOCK block{bytes.data(), static_cast<DWORD>(bytes.size())};
    return player.Write(&block);
  }

  std::shared_ptr<HoldingDevice> device = std::make_shared<HoldingDevice>();
};

TEST_F(WavePlayerTest, OpeningTellsWhyItFailed) {
  PlayerWithoutDevices none;
  EXPECT_EQ(none.Open(8, 16, 8000), 0);
  EXPECT_EQ(none.m_lastError, static_cast<MMRESULT>(MMSYSERR_NODRIVER));

  CWavePlayer beyond;
  beyond.m_uDeviceIndex = 1;
  EXPECT_EQ(beyond.Open(8, 16, 8000), 0);
  EXPECT_EQ(beyond.m_lastError, static_cast<MMRESULT>(MMSYSERR_BADDEVICEID));
  EXPECT_EQ(Write(beyond, Bytes(1, 4)), 0);  // closed: dropped

  CWavePlayer player;
  ASSERT_EQ(player.Open(8, 16, 8000), 1);
  EXPECT_EQ(player.m_format.nChannels, 1);
  EXPECT_EQ(player.m_format.nBlockAlign, 2);
  EXPECT_EQ(player.m_format.nAvgBytesPerSec, 16000u);
  EXPECT_EQ(player.m_format.cbSize, 18);
}

TEST_F(WavePlayerTest, TheLockOpensOnceAndDropsWhileClosed) {
  CWaveOutLock lock;
  std::vector<BYTE> bytes = Bytes(7, 10);
  SOUND_BLOCK block{bytes.data(), 10};
  lock.Write(&block);  // closed: dropped
  ASSERT_EQ(lock.Open(), 1);
  const HWAVEOUT first = lock.m_player.m_hDevice;
  EXPECT_EQ(lock.Open(), 0);
  EXPECT_EQ(lock.m_player.m_hDevice, first);
  EXPECT_EQ(lock.m_player.m_format.nSamplesPerSec, 8000u);
  lock.Write(&block);
  device->Release();
  EXPECT_TRUE(dvr::testing::Eventually([&] { return device->Played().size() == 10; }));
  lock.Close();
  EXPECT_EQ(lock.m_player.m_hDevice, nullptr);
  lock.Write(&block);
  EXPECT_EQ(device->Played().size(), 10u);
}

TEST_F(WavePlayerTest, AFullRingDropsTheNewBlockAndLeavesTheQueuedOnesAlone) {
  CWavePlayer player;
  ASSERT_EQ(player.Open(8, 16, 8000), 1);
  for (BYTE b = 1; b <= 8; ++b) ASSERT_EQ(Write(player, Bytes(b, 16)), 1);
  ASSERT_TRUE(dvr::testing::Eventually([&] { return device->Holding(); }));
  // The ninth block would take the first header, which the device still reads.
  EXPECT_EQ(Write(player, Bytes(9, 16)), 1);
  EXPECT_EQ(player.m_nNext, 0);
  device->Release();
  ASSERT_TRUE(dvr::testing::Eventually([&] { return device->Played().size() == 8 * 16; }));
  std::vector<BYTE> expected;
  for (BYTE b = 1; b <= 8; ++b) {
    const auto block = Bytes(b, 16);
    expected.insert(expected.end(), block.begin(), block.end());
  }
  EXPECT_EQ(device->Played(), expected);
  // Played headers are taken again.
  ASSERT_TRUE(dvr::testing::Eventually([&] { return (player.m_pHeaders[0].dwFlags & WHDR_DONE) != 0; }));
  EXPECT_EQ(Write(player, Bytes(10, 4)), 1);
  EXPECT_EQ(player.m_nNext, 1);
  EXPECT_EQ(Write(player, {}), 1);  // an empty block is dropped
  EXPECT_EQ(player.m_nNext, 1);
}

TEST_F(WavePlayerTest, ClosingStopsQueuedBlocksAndFreesThem) {
  CWavePlayer player;
  ASSERT_EQ(player.Open(8, 16, 8000), 1);
  for (BYTE b = 1; b <= 5; ++b) ASSERT_EQ(Write(player, Bytes(b, 32)), 1);
  ASSERT_TRUE(dvr::testing::Eventually([&] { return device->Holding(); }));
  EXPECT_EQ(player.Close(), static_cast<MMRESULT>(MMSYSERR_NOERROR));
  EXPECT_TRUE(device->Played().empty());
  EXPECT_EQ(player.m_pHeaders, nullptr);
  EXPECT_EQ(player.m_hDevice, nullptr);
  EXPECT_EQ(player.Close(), static_cast<MMRESULT>(MMSYSERR_NOERROR));
}

TEST_F(WavePlayerTest, AFailedWriteFreesItsBlockAndTheNextGoesOn) {
  device->Release();
  CWavePlayer player;
  ASSERT_EQ(player.Open(8, 16, 8000), 1);
  // The device goes away behind the player's back.
  const HWAVEOUT device0 = player.m_hDevice;
  ASSERT_EQ(waveOutClose(device0), static_cast<MMRESULT>(MMSYSERR_NOERROR));
  EXPECT_EQ(Write(player, Bytes(1, 8)), 0);
  EXPECT_EQ(player.m_lastError, static_cast<MMRESULT>(MMSYSERR_INVALHANDLE));
  EXPECT_EQ(player.m_nNext, 0);
  EXPECT_EQ(player.m_pHeaders[0].lpData, nullptr);
  EXPECT_EQ(player.m_bBusy, 0);
  // With a device again the next block plays.
  ASSERT_EQ(waveOutOpen(&player.m_hDevice, 0, &player.m_format, 0, 0, CALLBACK_NULL),
            static_cast<MMRESULT>(MMSYSERR_NOERROR));
  EXPECT_EQ(Write(player, Bytes(2, 8)), 1);
  EXPECT_TRUE(dvr::testing::Eventually([&] { return device->Played() == Bytes(2, 8); }));
}

}  // namespace
