// The relay settings popup with the default skin over relay records of the
// settings model: the slider, the use switch, copy to all, names, the copy
// rule, and the relays listed.
#include "setup/system/dlg_relay.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/display/input_injection.h"
#include "platform/profile/profile.h"
#include "platform/testing/dialog_test_support.h"
#include "setup/controls/skin_combo.h"
#include "setup/controls/skin_h_scroll_bar.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/settings/config_data.h"
#include "setup/system/system_ids.h"
#include "setup/system/system_test_support.h"

namespace corvane::system::testing {
namespace {
namespace dlg_relay_test_local {

using Popup = Scripted<CDlgRelay>;

// The keys go into the file before the model loads it, and the byte copy in before is taken last,
// so each test starts from three known records and can ask whether a popup run touched them.
class RelayTest : public PopupTest {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    theApp.m_strConfigFileName = "Tobrin.dat";
    Put("SYSTEM", "RELAYCOUNT", "3");
    Put("RELAY1", "RELAY_NAME", "Door");
    Put("RELAY1", "TRIGGER_USE", "1");
    Put("RELAY1", "TRIGGER_VAL", "2500");
    Put("RELAY2", "RELAY_NAME", "Gate");
    Put("RELAY2", "TRIGGER_USE", "0");
    // 70000 ms is 70 seconds, a value above the slider's range of 60. With use off it shows that
    // such a value is displayed and kept, not forced into range.
    Put("RELAY2", "TRIGGER_VAL", "70000");
    Put("RELAY3", "RELAY_NAME", "Siren");
    model.Init("Tobrin.dat", FALSE);
    model.LoadRelays();
    std::memcpy(before, model.GetRelayData(), sizeof before);
  }
  // It returns void because ASSERT_TRUE leaves only the function it stands in. A failed write
  // marks the test as failed, but the caller still runs on.
  static void Put(const char* section, const char* key, const char* value) {
    ASSERT_TRUE(WritePrivateProfileString(section, key, value, "Tobrin.dat"));
  }
  RELAYREC* Relays() { return model.GetRelayData(); }
  // The comparison covers every byte of the three records, so even a change behind a name's
  // terminator counts.
  bool Unchanged() { return std::memcmp(before, model.GetRelayData(), sizeof before) == 0; }
  CConfigData model;
  RELAYREC before[3] = {};
};

CSkinHScrollBar* Slider(Popup& p) { return static_cast<CSkinHScrollBar*>(p.GetControl(kRelayTimeId)); }
// The click lands three pixels inside the right edge at mid height, on the arrow that moves the
// slider one step up. GetWindowRect gives screen coordinates.
void ClickRightArrow(CWnd* slider) {
  CRect r;
  slider->GetWindowRect(&r);
  dvr::inject::Click(r.right - 3, r.CenterPoint().y);
}

// Relay 1 starts at 2500 ms, which shows as 2. One arrow click makes it 3, and OK stores 3000, so
// the odd 500 ms are gone once the slider moves.
TEST_F(RelayTest, TheSliderShowsWholeSecondsAndStoresMillisecondsWhileTheTriggerIsUsed) {
  Popup popup;
  popup.SetRelayData(Relays());
  popup.steps = {
      [](Popup& p) {
        EXPECT_EQ(WindowSize(&p), CRect(0, 0, 335, 220));
        EXPECT_EQ(p.GetRelayCount(), 3);
        EXPECT_EQ(static_cast<CSkinCombo*>(p.GetControl(kRelayListId))->GetCount(), 3);
        EXPECT_EQ(TextOf(p.GetControl(kRelayNameId)), "Door");
        EXPECT_EQ(Slider(p)->GetPos(), 2);
        EXPECT_TRUE(Slider(p)->IsWindowEnabled());
        ClickRightArrow(Slider(p));
      },
      [](Popup& p) {
        EXPECT_EQ(Slider(p)->GetPos(), 3);
        // Relay 2 is chosen before anything is confirmed, so the new time of relay 1 has to
        // survive the change of relay to reach its record with OK.
        Choose(p, kRelayListId, 1);
      },
      [](Popup& p) {
        EXPECT_EQ(TextOf(p.GetControl(kRelayNameId)), "Gate");
        EXPECT_EQ(Slider(p)->GetPos(), 70);  // above 60, shown as it is
        EXPECT_FALSE(Slider(p)->IsWindowEnabled());
        ClickOn(p.GetControl(kRelayOkId));
      },
  };
  EXPECT_EQ(popup.DoModal(), IDOK);
  EXPECT_EQ(Relays()[0].TRIGGER_VAL, 3000);
  EXPECT_EQ(Relays()[1].TRIGGER_VAL, 70000);  // use off: kept
  EXPECT_STREQ(Relays()[1].RELAY_NAME, "Gate");
}

// The popup opens on relay 1, so its switch and time are the ones copied. The result is 2500 and
// not 2000: a slider that was not moved leaves the milliseconds as they were.
TEST_F(RelayTest, CopyToAllGivesEveryRelayTheShownTriggerAndKeepsTheNames) {
  Popup popup;
  popup.SetRelayData(Relays());
  popup.steps = {[](Popup& p) { ClickOn(p.GetControl(kRelayCopyId)); },
                 [](Popup& p) { ClickOn(p.GetControl(kRelayOkId)); }};
  EXPECT_EQ(popup.DoModal(), IDOK);
  const char* names[] = {"Door", "Gate", "Siren"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Relays()[i].TRIGGER_USE, 1) << i;
    EXPECT_EQ(Relays()[i].TRIGGER_VAL, 2500) << i;
    EXPECT_STREQ(Relays()[i].RELAY_NAME, names[i]);
  }
}

TEST_F(RelayTest, ARenameReachesTheRecordsOnlyThroughOkAndIsCutToNineteen) {
  // The Close run comes first because both runs compare with the same copy. After it the records
  // must still equal that copy, or the OK run would start from changed data.
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    Popup popup;
    popup.SetRelayData(Relays());
    popup.steps = {
        [](Popup& p) {
          CWnd* name = p.GetControl(kRelayNameId);
          name->SetFocus();
          // Selecting the whole text makes the typing replace "Door" instead of adding to it.
          name->SendMessage(EM_SETSEL, 0, -1);
          dvr::inject::TypeText(std::string(30, 'n'));
        },
        [](Popup& p) {
          EXPECT_EQ(TextOf(p.GetControl(kRelayNameId)), std::string(19, 'n'));
          ClickOn(p.GetControl(kRelayUseId));  // use off for relay 1
        },
        [](Popup& p) { Choose(p, kRelayListId, 1); },
        [ok](Popup& p) { ClickOn(p.GetControl(ok ? kRelayOkId : kRelayCloseId)); },
    };
    EXPECT_EQ(popup.DoModal(), ok ? IDOK : IDCANCEL);
    // The rename and the use switch of relay 1 were both changed before relay 2 was chosen, so
    // this also shows that changing the relay alone writes nothing to the records.
    EXPECT_EQ(Unchanged(), !ok);
  }
  EXPECT_STREQ(Relays()[0].RELAY_NAME, std::string(19, 'n').c_str());
  EXPECT_EQ(Relays()[0].TRIGGER_USE, 0);
  ASSERT_TRUE(model.SaveRelays());
  // The buffer is far longer than 19 characters, so a name stored too long would show up here and
  // not be cut by the read.
  char name[64] = {};
  GetPrivateProfileString("RELAY1", "RELAY_NAME", "", name, sizeof name, "Tobrin.dat");
  EXPECT_EQ(std::string(name), std::string(19, 'n'));
}

TEST_F(RelayTest, EnterSavesLikeOkAndEscapeClosesLikeClose) {
  // Return runs first and stores "Lamp". Escape then types "Bulb", which must be dropped, so both
  // passes expect "Lamp" in the record.
  for (const BYTE key : {BYTE(VK_RETURN), BYTE(VK_ESCAPE)}) {
    SCOPED_TRACE(int(key));
    Popup popup;
    popup.SetRelayData(Relays());
    popup.steps = {
        [key](Popup& p) {
          CWnd* name = p.GetControl(kRelayNameId);
          name->SetFocus();
          name->SendMessage(EM_SETSEL, 0, -1);
          dvr::inject::TypeText(key == VK_RETURN ? "Lamp" : "Bulb");
        },
        [key](Popup&) { dvr::inject::PressKey(key); },
    };
    EXPECT_EQ(popup.DoModal(), key == VK_RETURN ? IDOK : IDCANCEL);
    EXPECT_STREQ(Relays()[0].RELAY_NAME, "Lamp");
  }
}

TEST_F(RelayTest, OnlyTheRelaysTheRecordsHoldAreListed) {
  Put("SYSTEM", "RELAYCOUNT", "4");
  // This second count adds nothing to the list: four relays are expected, not eight.
  Put("SYSTEM", "RelayExCount", "4");
  model.LoadRelays();
  Popup popup;
  popup.SetRelayData(Relays());
  popup.steps = {[](Popup& p) { EXPECT_EQ(static_cast<CSkinCombo*>(p.GetControl(kRelayListId))->GetCount(), 4); }};
  // No step closes the popup, hence the result for one that stayed open.
  EXPECT_EQ(popup.DoModal(), kStayedOpen);

  Put("SYSTEM", "RELAYCOUNT", "0");
  model.LoadRelays();
  Popup none;
  // The pointer is asked for again after LoadRelays, so the popup gets the records of the latest
  // load.
  none.SetRelayData(Relays());
  none.steps = {[](Popup& p) {
                  EXPECT_EQ(static_cast<CSkinCombo*>(p.GetControl(kRelayListId))->GetCount(), 0);
                  EXPECT_FALSE(p.GetControl(kRelayNameId)->IsWindowEnabled());
                  EXPECT_FALSE(p.GetControl(kRelayCopyId)->IsWindowEnabled());
                  // With no relay to edit, OK must still end the popup normally.
                  ClickOn(p.GetControl(kRelayOkId));
                }};
  EXPECT_EQ(none.DoModal(), IDOK);
}

}  // namespace dlg_relay_test_local
}  // namespace
}  // namespace corvane::system::testing
