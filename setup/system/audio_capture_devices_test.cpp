// The audio capture device list over real ALSA with a configuration of the
// test's own: the primary device left out, long descriptions cut, at most
// twenty devices, the same list twice, and no device at all.
#include "setup/system/audio_capture_devices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "setup/system/audio_capture_test_support.h"

namespace corvane::system::testing {
namespace {

TEST(AudioCaptureDevices, RecordingPcmsAreListedWithoutThePrimaryDevice) {
  // Four of the five are expected: "speaker" only plays, while "duplex" has no direction and so
  // counts for both ways.
  AlsaPcms alsa({{"mic", "USB Microphone", "Input"},
                 {"speaker", "Speakers", "Output"},
                 {"duplex", "Headset", ""},
                 {"bare", "", "Input"},
                 {"long", std::string(300, 'd'), "Input"}});
  AUDIOCAPDEVICE devices[kMaxAudioCaptureDevices];
  // The filler makes sure that the zeros found later were written by the call and were not there
  // before.
  std::memset(devices, 0x7E, sizeof devices);
  ASSERT_EQ(EnumAudioCaptureDevices(devices), 4);
  EXPECT_STREQ(devices[0].szModule, "mic");
  EXPECT_STREQ(devices[0].szDescription, "USB Microphone");
  EXPECT_STREQ(devices[1].szModule, "duplex");
  EXPECT_STREQ(devices[2].szModule, "bare");
  EXPECT_STREQ(devices[2].szDescription, "");
  // The field has 255 bytes, so 254 of the 300 characters fit before the zero.
  EXPECT_EQ(std::string(devices[3].szDescription), std::string(254, 'd'));
  const GUID mic = dvr::sound::CaptureDeviceGuid("mic");
  EXPECT_EQ(std::memcmp(&devices[0].guidDevice, &mic, sizeof mic), 0);
  EXPECT_NE(std::memcmp(&devices[0].guidDevice, &devices[1].guidDevice, sizeof mic), 0);

  // This array starts as zeros and the first one as 0x7E, so equal bytes over whole entries show
  // that each byte of an entry is written, also behind the texts.
  AUDIOCAPDEVICE again[kMaxAudioCaptureDevices] = {};
  ASSERT_EQ(EnumAudioCaptureDevices(again), 4);
  EXPECT_EQ(std::memcmp(again, devices, 4 * sizeof(AUDIOCAPDEVICE)), 0);
}

TEST(AudioCaptureDevices, TwentyOneDevicesGiveTwentyAndNoneLeavesTheArray) {
  std::vector<AlsaPcm> many;
  // One device more than the table holds.
  for (int i = 0; i < 21; ++i) many.push_back({"cap" + std::to_string(i), "Capture " + std::to_string(i), "Input"});
  {
    // The block ends this configuration before the next begins; both would use the same file,
    // whose name depends only on the process id.
    AlsaPcms alsa(many);
    AUDIOCAPDEVICE devices[kMaxAudioCaptureDevices];
    EXPECT_EQ(EnumAudioCaptureDevices(devices), 20);
  }
  AlsaPcms none({{"speaker", "Speakers", "Output"}});
  AUDIOCAPDEVICE untouched[kMaxAudioCaptureDevices];
  // A pattern other than zero reveals a write even if it only cleared the array.
  std::memset(untouched, 0x5A, sizeof untouched);
  EXPECT_EQ(EnumAudioCaptureDevices(untouched), 0);
  EXPECT_EQ(static_cast<unsigned char>(untouched[0].szModule[0]), 0x5A);
}

TEST(AudioCaptureDevices, ThePrimaryDeviceComesFirstWithoutAGuid) {
  AlsaPcms alsa({{"mic", "USB Microphone", "Input"}});
  struct Seen {
    std::vector<bool> hadGuid;
    std::vector<std::string> modules;
  } seen;
  // Calling the enumeration directly shows the entry that AudioCaptureEnumCallback drops: the
  // primary device comes with an empty module name and a null GUID.
  DirectSoundCaptureEnumerateA(
      [](LPGUID guid, LPCSTR, LPCSTR module, LPVOID context) -> BOOL {
        auto* s = static_cast<Seen*>(context);
        s->hadGuid.push_back(guid != nullptr);
        s->modules.push_back(module);
        return TRUE;
      },
      &seen);
  EXPECT_EQ(seen.modules, (std::vector<std::string>{"", "mic"}));
  EXPECT_EQ(seen.hadGuid, (std::vector<bool>{false, true}));
  EXPECT_EQ(DirectSoundCaptureEnumerateA(nullptr, nullptr), DSERR_INVALIDPARAM);
}

}  // namespace
}  // namespace corvane::system::testing
