// The sound settings popup with the default skin, on ALSA configurations
// of the test's own with 0, 1 and 3 capture PCMs: the radios each count
// allows, OK's check and copies, the volume label and the sound tool.
#include "setup/system/dlg_sound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/input_injection.h"
#include "platform/kernel/test_support.h"
#include "platform/testing/dialog_test_support.h"
#include "platform/testing/eventually.h"
#include "platform/ui/dialog/answer_script.h"
#include "setup/controls/skin_combo.h"
#include "setup/controls/skin_h_scroll_bar.h"
#include "setup/controls/skin_static.h"
#include "setup/core/app/small_utils.h"
#include "setup/system/audio_capture_test_support.h"
#include "setup/system/system_ids.h"
#include "setup/system/system_test_support.h"

namespace corvane::system::testing {
namespace {
namespace dlg_sound_test_local {

using Popup = Scripted<CDlgSound>;
using SoundTest = PopupTest;

// The output PCM is always there, so Capture(0) also shows that outputs are not taken for capture
// devices; Capture(2) gives the speaker, mic1 and mic2.
std::vector<AlsaPcm> Capture(int count) {
  std::vector<AlsaPcm> pcms{{"speaker", "Speakers", "Output"}};
  for (int i = 1; i <= count; ++i) pcms.push_back({"mic" + std::to_string(i), "Mic " + std::to_string(i), "Input"});
  return pcms;
}

bool Usable(Popup& p, int radio) { return p.GetControl(static_cast<UINT>(kSoundFirstModeId + radio))->IsWindowEnabled(); }

struct Values {
  // The popup edits these, as the system page hands them.
  void HandTo(CDlgSound& popup) {
    // The popup keeps these addresses, so a Values object has to outlive it; the tests declare it
    // before the popup for that reason.
    popup.SetSoundData(&sound);
    popup.SetAudioInput(&count, &first, &second);
  }
  // Mode 16 is the one radio usable with any number of devices, so these values open with a ticked
  // radio in every configuration.
  SOUNDREC sound{1, 16, 100};
  int count = 1, first = 0, second = 0;
};

TEST_F(SoundTest, TheCaptureDevicesDecideTheUsableModes) {
  struct Case {
    int devices;
    // In radio order, that is modes 1, 2, 4 and 16.
    bool usable[4];
  };
  // The three counts cover the branches of FillDevices: no device, at least one, and more than
  // one.
  for (const Case c : {Case{0, {false, false, false, true}}, Case{1, {true, true, false, true}},
                       Case{3, {true, true, true, true}}}) {
    SCOPED_TRACE(c.devices);
    AlsaPcms alsa(Capture(c.devices));
    Values v;
    Popup popup;
    v.HandTo(popup);
    popup.steps = {[&](Popup& p) {
      EXPECT_EQ(WindowSize(&p), CRect(0, 0, 413, 298));
      for (int radio = 0; radio < 4; ++radio) EXPECT_EQ(Usable(p, radio), c.usable[radio]) << radio;
      // The list holds the capture devices alone; the speaker would make it one longer.
      EXPECT_EQ(static_cast<CSkinCombo*>(p.GetControl(kSoundFirstDeviceId))->GetCount(), c.devices);
      EXPECT_TRUE(Ticked(p.GetControl(kSoundFirstModeId + 3)));
      // Both lists stand on the first device here, yet OK goes through, because mode 16 uses one
      // device and the comparison is skipped.
      ClickOn(p.GetControl(kSoundOkId));
    }};
    EXPECT_EQ(popup.DoModal(), IDOK);
    EXPECT_EQ(v.first, 0);  // no device: the stored index stays
    EXPECT_EQ(v.second, 0);
  }
}

TEST_F(SoundTest, AStoredModeWithoutItsRadioChecksNoneAndKeepsTheCount) {
  AlsaPcms alsa(Capture(1));
  Values v;
  // Mode 4 needs two devices and the PC has one, so its radio is disabled; the stored mode must
  // not tick another radio instead.
  v.sound.SoundChannel = 4;
  v.count = 2;
  v.second = 7;
  Popup popup;
  v.HandTo(popup);
  popup.steps = {[](Popup& p) {
    for (int radio = 0; radio < 4; ++radio) EXPECT_FALSE(Ticked(p.GetControl(kSoundFirstModeId + radio)));
  }};
  EXPECT_EQ(popup.DoModal(), kStayedOpen);
  EXPECT_EQ(v.count, 2);
}

TEST_F(SoundTest, OneDeviceTwiceIsRefusedAndCancelThenLeavesEverything) {
  AlsaPcms alsa(Capture(3));
  Values v;
  // Kept for comparison, since the popup works on v through pointers.
  const Values before = v;
  Popup popup;
  v.HandTo(popup);
  // Arranged before the popup opens, because the message box is modal and holds up the OK click
  // until it is answered.
  dvr::script::AnswerMessageBox(IDOK);
  bool stayed = false;
  popup.steps = {
      [](Popup& p) { ClickOn(p.GetControl(kSoundFirstModeId + 2)); },  // mode 4: two devices
      [](Popup& p) {
        EXPECT_TRUE(p.GetControl(kSoundSecondDeviceId)->IsWindowEnabled());
        ClickOn(p.GetControl(kSoundOkId));  // both lists on their first device
      },
      [&](Popup& p) {
        // Reaching this step shows that the refused OK did not close the popup.
        stayed = true;
        ClickOn(p.GetControl(kSoundCancelId));
      },
  };
  EXPECT_EQ(popup.DoModal(), IDCANCEL);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{SkinText(kTextSameDevice)});
  // Mode 4 was chosen in the popup, but the record must still hold 16, as nothing is written
  // before the check passes.
  EXPECT_EQ(v.sound.SoundChannel, before.sound.SoundChannel);
  EXPECT_EQ(v.count, before.count);
  EXPECT_EQ(v.first, before.first);
}

TEST_F(SoundTest, TwoDifferentDevicesAndTheVolumeAreStoredOnOk) {
  AlsaPcms alsa(Capture(3));
  Values v;
  // No third list item has index 5, so the 2 expected at the end can only come from the selection
  // made below.
  v.second = 5;
  Popup popup;
  v.HandTo(popup);
  popup.steps = {
      [](Popup& p) {
        // The second list is disabled until this click has been handled, so the rest waits for the
        // next step.
        ClickOn(p.GetControl(kSoundFirstModeId + 2));
      },
      [](Popup& p) {
        static_cast<CSkinCombo*>(p.GetControl(kSoundSecondDeviceId))->SetCurSel(2);
        CRect bar;
        p.GetControl(kSoundVolumeId)->GetWindowRect(&bar);
        // Three pixels inside the right end hits the arrow there, which takes the volume from 100
        // to 101.
        dvr::inject::Click(bar.right - 3, bar.CenterPoint().y);  // one step up
      },
      [](Popup& p) {
        CString label;
        static_cast<CSkinStatic*>(p.GetControl(kSoundVolumeLabelId))->GetText(label);
        EXPECT_EQ(std::string(label.GetString()), "101");  // the label follows the slider
        ClickOn(p.GetControl(kSoundOkId));
      },
  };
  EXPECT_EQ(popup.DoModal(), IDOK);
  EXPECT_EQ(v.sound.SoundChannel, 4);
  EXPECT_EQ(v.sound.SoundVolume, 101);
  EXPECT_EQ(v.count, 2);
  EXPECT_EQ(v.first, 0);
  EXPECT_EQ(v.second, 2);

  // Back to one device: the second index becomes 0.
  Popup again;
  // The same values now hold mode 4, two devices and second index 2; SetSoundData and
  // SetAudioInput have to run again because each popup has its own copies.
  v.HandTo(again);
  again.steps = {[](Popup& p) { ClickOn(p.GetControl(kSoundFirstModeId)); },
                 [](Popup& p) { ClickOn(p.GetControl(kSoundOkId)); }};
  EXPECT_EQ(again.DoModal(), IDOK);
  EXPECT_EQ(v.count, 1);
  EXPECT_EQ(v.second, 0);
}

TEST_F(SoundTest, TheToolButtonStartsNimbrelWithoutArguments) {
  // No capture device is needed, as the tool button does not depend on the mode or the lists.
  AlsaPcms alsa(Capture(0));
  Values v;
  Popup popup;
  v.HandTo(popup);
  popup.steps = {[](Popup& p) { ClickOn(p.GetControl(kSoundToolId)); },
                 [](Popup& p) { ClickOn(p.GetControl(kSoundCancelId)); }};
  EXPECT_EQ(popup.DoModal(), IDCANCEL);
  // The started program runs on its own and may write its line after the popup has closed, so the
  // test waits for the file before comparing it.
  ASSERT_TRUE(dvr::testing::Eventually(
      [] { return !dvr::testing::ReadLines(dvr::testing::RootFile("started.txt")).empty(); }));
  EXPECT_EQ(dvr::testing::ReadLines(dvr::testing::RootFile("started.txt")), std::vector<std::string>{"Nimbrel"});
}

}  // namespace dlg_sound_test_local
}  // namespace
}  // namespace corvane::system::testing
