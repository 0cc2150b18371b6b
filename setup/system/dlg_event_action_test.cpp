// The event action dialog with the default skin, on a settings file the
// test writes: the kind rules, the relay boxes, values that come back
// unchanged, the copy rule, PTZ rows over the Cordane library, the sound
// test and the two disk popups that open it.
#include "setup/system/dlg_event_action.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/display/input_injection.h"
#include "platform/profile/profile.h"
#include "platform/sound/sound_device.h"
#include "platform/testing/dialog_test_support.h"
#include "platform/ui/dialog/answer_script.h"
#include "setup/controls/skin_combo.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/settings/config_data.h"
#include "setup/system/dlg_disk_event_option.h"
#include "setup/system/system_ids.h"
#include "setup/system/system_test_support.h"

namespace corvane::system::testing {
namespace {

using Dialog = Scripted<CDlgEventAction>;

// The tests hang parts such as pMail on a record with plain new and delete none of them
// themselves, so a record goes back through FreeEventAction and not through a bare delete.
struct ActionDeleter {
  void operator()(EVENTACTION* a) const { FreeEventAction(a); }
};
using Action = std::unique_ptr<EVENTACTION, ActionDeleter>;
// The empty braces zero the record, so its part pointers start null. Tests that expect a part to
// be created, and the null checks in the round trip test, rest on that.
Action NewAction() { return Action(new EVENTACTION{}); }

// The dialog for six relays and no extra outputs, on `record`.
void ForSixRelays(Dialog& dialog, int kind, EVENTACTION* record) {
  // The dialog gets a bare pointer and the caller keeps ownership, so the record must outlive
  // DoModal. As in the tests that set these values themselves, the record goes in last, after the
  // counts and the kind.
  dialog.SetChannelCount(6, 0);
  dialog.SetEventKind(kind);
  dialog.SetActionData(record);
}

// An ASSERT returns from the function it stands in, so a failed write marks the test as failed but
// the calling test body still runs on. The helper must stay void for ASSERT to compile.
void Put(const char* section, const char* key, const char* value) {
  ASSERT_TRUE(WritePrivateProfileString(section, key, value, "Tobrin.dat"));
}

// Puts the shared theApp into a known state of four cameras and six relays, with the same relay
// count in the settings file. Tests change theApp or the file on top of this.
class EventActionTest : public PopupTest {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    theApp.m_nProgramMode = 0;
    theApp.m_nChannelCount = 4;
    theApp.m_nRelayCount = 6;
    theApp.m_strConfigFileName = "Tobrin.dat";
    // The relay count lives in two places, theApp and this file. A test that wants no relays has
    // to change the file, as the locked relay tab below shows.
    Put("SYSTEM", "RelayCount", "6");
  }
  // theApp outlives each test, so a mode left at 2 by the preset test would leak into the next
  // one. The fields go back to zero before the base class cleans up.
  void TearDown() override {
    theApp.m_nProgramMode = 0;
    theApp.m_nChannelCount = 0;
    theApp.m_nRelayCount = 0;
    PopupTest::TearDown();
  }
};

// The cast is unchecked, so the id must belong to a combo. A missing control comes back as null.
CSkinCombo* ComboOf(Dialog& d, int id) { return static_cast<CSkinCombo*>(d.GetControl(static_cast<UINT>(id))); }

// ---- kind rules ----

TEST_F(EventActionTest, TheEventKindDecidesTheUsableControlsAndTheFirstTab) {
  // The map holds just the controls a row cares about; a control that is not listed is not checked
  // for that row. Tabs count from 0.
  struct Case {
    int kind, option, subKind;
    int firstTab;
    std::map<int, bool> enabled;
  };
  // Some rows differ in one input to show what it decides. Kind 3 with sub kind 6 instead of 0
  // turns 9518 off, kind 4 with option 1 instead of 0 turns 9514 and 9519 on, and kind 7 with
  // option 1 turns 9515 on. Kind 5 is the row that opens on tab 2 instead of tab 0.
  const Case cases[] = {
      {1, 1, 0, 0, {{9514, false}, {9518, false}, {9519, false}, {9539, false}, {9542, true}, {9560, false},
                    {9543, false}, {9552, false}, {9584, false}, {9504, true}}},
      {2, 1, 0, 0, {{9514, false}, {9539, false}, {9542, true}, {9560, true}, {9584, false}}},
      {3, 1, 0, 0, {{9514, true}, {9516, true}, {9518, true}, {9519, true}, {9539, true}, {9584, true}}},
      {3, 1, 6, 0, {{9516, true}, {9518, false}, {9584, true}}},
      {4, 0, 0, 0, {{9514, false}, {9515, false}, {9516, false}, {9517, false}, {9518, true}, {9519, false},
                    {9584, true}}},
      {4, 1, 0, 0, {{9514, true}, {9518, true}, {9519, true}}},
      {5, 1, 0, 2, {{9503, false}, {9506, false}, {9507, false}, {9505, true}, {9539, false}, {9542, false},
                    {9584, false}}},
      {6, 0, 0, 0, {{9514, true}, {9515, true}, {9516, false}, {9518, false}, {9539, true}, {9542, true}}},
      {7, 0, 0, 0, {{9514, true}, {9515, false}, {9518, false}, {9519, true}, {9560, false}, {9543, false}}},
      {7, 1, 0, 0, {{9515, true}, {9516, false}, {9517, true}}},
      {8, 1, 0, 0, {{9514, false}, {9519, false}, {9560, true}, {9584, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " option " << c.option << " sub " << c.subKind);
    Action record = NewAction();
    // Each row gets the same mail part and has e-mail switched on, so differences between rows
    // come from kind, option and sub kind.
    record->pMail = new MAILACTION{};
    record->pMail->SendInterval = 60000;
    Dialog dialog;
    dialog.SetChannelCount(6, 0);
    dialog.SetEventKind(c.kind);
    dialog.SetRelayOption(c.option);
    dialog.SetSubKind(c.subKind);
    dialog.SetUseEmail(1);
    dialog.SetActionData(record.get());
    // The steps run inside DoModal, so capturing the loop variable by reference is fine. The step
    // clicks nothing that closes the dialog, which is why kStayedOpen is expected.
    dialog.steps = {[&](Dialog& d) {
      EXPECT_EQ(WindowSize(&d), CRect(0, 0, 510, 411));
      EXPECT_EQ(d.GetCurrentTab(), c.firstTab);
      for (const auto& [id, on] : c.enabled) EXPECT_EQ(Enabled(d, id), on) << id;
    }};
    EXPECT_EQ(dialog.DoModal(), kStayedOpen);
  }
}

TEST_F(EventActionTest, NoRelayOutputsInTheFileLockTheRelayTabWhateverTheCallerSays) {
  // Only the file changes. theApp still says 6 and the dialog is told 6 as well, so the locked tab
  // has to come from the file's count.
  Put("SYSTEM", "RelayCount", "0");
  Action record = NewAction();
  Dialog dialog;
  ForSixRelays(dialog, 4, record.get());
  dialog.steps = {[](Dialog& d) { EXPECT_FALSE(Enabled(d, kActionTab1Id)); }};
  EXPECT_EQ(dialog.DoModal(), kStayedOpen);
}

// ---- relay boxes ----

TEST_F(EventActionTest, RelayBoxesRunInRowsOfFourAndExtraOutputsSetTheHighBits) {
  Action record = NewAction();
  Dialog dialog;
  ForSixRelays(dialog, 4, record.get());
  dialog.steps = {[](Dialog& d) {
    for (int n = 1; n <= 6; ++n) {
      CWnd* box = d.GetControl(static_cast<UINT>(9564 + n - 1));
      ASSERT_NE(box, nullptr) << n;
      EXPECT_EQ(TextOf(box), "Relay " + std::to_string(n));
      // Columns are 102 apart and rows 40 apart. Relay 6 has index 5, so it sits in column 1 of
      // row 1: left 48 + 102 = 150, top 180 + 40 = 220.
      const int left = 48 + ((n - 1) % 4) * 102;
      const int top = 180 + ((n - 1) / 4) * 40;
      EXPECT_EQ(ClientRectOf(&d, box), CRect(left, top, left + 100, top + 22)) << n;
      EXPECT_FALSE(box->IsWindowVisible());  // tab 1 is not shown
    }
    // Six relays use ids 9564 to 9569, so the next id must have no control.
    EXPECT_EQ(d.GetControl(9570), nullptr);
  }};
  EXPECT_EQ(dialog.DoModal(), kStayedOpen);

  Action vs = NewAction();
  Dialog sensor;
  // No ordinary relays and one extra output. The extra box then takes the first id and the first
  // position, the ones relay 1 had above.
  sensor.SetChannelCount(0, 1);
  sensor.SetEventKind(7);
  sensor.SetActionData(vs.get());
  sensor.steps = {
      [](Dialog& d) { ClickOn(d.GetControl(kActionTab1Id)); },
      [](Dialog& d) {
        EXPECT_EQ(d.GetCurrentTab(), 1);
        ASSERT_NE(d.GetControl(9564), nullptr);
        EXPECT_EQ(TextOf(d.GetControl(9564)), "RlyVS 1");
        EXPECT_EQ(ClientRectOf(&d, d.GetControl(9564)).TopLeft(), CPoint(48, 180));
        // The record starts without a relay part, so the use box is ticked in its own step before
        // the output box is clicked.
        ClickOn(d.GetControl(kActionRelayUseId));
      },
      [](Dialog& d) { ClickOn(d.GetControl(9564)); },
      [](Dialog& d) { ClickOn(d.GetControl(kActionOkId)); },
  };
  EXPECT_EQ(sensor.DoModal(), IDOK);
  ASSERT_NE(vs->pRelay, nullptr);
  // The first extra output is bit 16, and 1 << 16 is 65536. The operator never touched the slider,
  // so the 5000 below is the delay a new relay part starts with.
  EXPECT_EQ(vs->pRelay->RelayValue, 65536);
  EXPECT_EQ(vs->pRelay->RelayDelay, 5000);
}

// ---- values that come back ----

TEST_F(EventActionTest, StoredValuesComeBackUnchangedAfterOk) {
  // Section Camera3 is camera index 2, the one the preset row below refers to. It needs PTZ
  // switched on and a protocol so that its preset list has entries to select.
  Put("Camera3", "PT_USE", "1");
  Put("Camera3", "PT_ID", "1");
  struct Case {
    const char* name;
    std::function<void(EVENTACTION&)> stored;
  };
  // Several rows hold a value its control cannot show, such as dwell 6000, interval 45000 or
  // camera 9. OK must then write back what was loaded, not what the blank or rounded control would
  // give.
  const Case cases[] = {
      {"dwell 20000", [](EVENTACTION& a) { a.pAlarm = new ALARMACTION{8, 0, 0, 0, 20000}; }},
      {"dwell 6000 has no entry", [](EVENTACTION& a) { a.pAlarm = new ALARMACTION{8, 0, 0, 0, 6000}; }},
      {"relay delay 7000", [](EVENTACTION& a) { a.pRelay = new RELAYACTION{5, 7000}; }},
      // The slider shows whole seconds up to a minute; a delay it cannot
      // show is kept while the slider is left alone.
      {"relay delay beyond the slider", [](EVENTACTION& a) { a.pRelay = new RELAYACTION{5, 120000}; }},
      {"relay delay of a part second", [](EVENTACTION& a) { a.pRelay = new RELAYACTION{5, 2500}; }},
      {"interval of an hour",
       [](EVENTACTION& a) {
         a.pMail = new MAILACTION{};
         a.pMail->SendInterval = 3600000;
       }},
      {"interval outside the table",
       [](EVENTACTION& a) {
         a.pMail = new MAILACTION{};
         a.pMail->SendInterval = 45000;
       }},
      {"preset row camera 2 preset 5",
       [](EVENTACTION& a) {
         // The first list holds camera indexes and the second preset indexes, one pair per row,
         // with -1 for an unused row. The last row names camera 9 although the fixture has four
         // cameras.
         a.pPreset = new PRESETACTION{{2, -1, -1, -1, 9}, {5, -1, -1, -1, 3}};
       }},
      {"play time 1 and dial 6000",
       [](EVENTACTION& a) {
         a.pPhone = new PHONEACTION{};
         a.pPhone->PlayTime = 1;
         a.pPhone->DialInterval = 6000;
       }},
      {"FTP duration 12", [](EVENTACTION& a) { a.pFtp = new FTPACTION{1, 12}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Action record = NewAction();
    c.stored(*record);
    // The copy must be made before the dialog runs and must not share parts with the record, or
    // the checks below would compare the record with itself.
    Action before(CopyEventAction(record.get()));
    Dialog dialog;
    dialog.SetChannelCount(6, 0);
    dialog.SetEventKind(3);
    dialog.SetRelayOption(1);
    dialog.SetUseEmail(1);
    dialog.SetUseFtp(1);
    dialog.SetActionData(record.get());
    dialog.steps = {[](Dialog& d) {
      if (d.GetEditedCopy()->pPreset) {
        // Entry 0 of both lists means none, so an index shows one entry further down: camera 2 at
        // 3 and preset 5 at 6.
        EXPECT_EQ(ComboOf(d, 9543)->GetCurSel(), 3);
        EXPECT_EQ(ComboOf(d, 9548)->GetCurSel(), 6);
        EXPECT_EQ(ComboOf(d, 9547)->GetCurSel(), CB_ERR);  // camera 9 of 4
      }
      // The dwell list has no entry for 6000, so nothing is selected, yet the value must survive
      // OK.
      if (d.GetEditedCopy()->pAlarm && d.GetEditedCopy()->pAlarm->DwellTime == 6000) {
        EXPECT_EQ(ComboOf(d, kActionDwellId)->GetCurSel(), CB_ERR);
      }
      ClickOn(d.GetControl(kActionOkId));
    }};
    EXPECT_EQ(dialog.DoModal(), IDOK);
    const EVENTACTION& a = *record;
    const EVENTACTION& b = *before;
    if (b.pAlarm) {
      EXPECT_EQ(a.pAlarm->DwellTime, b.pAlarm->DwellTime);
    }
    if (b.pRelay) {
      EXPECT_EQ(std::memcmp(a.pRelay, b.pRelay, sizeof(RELAYACTION)), 0);
    }
    if (b.pMail) {
      EXPECT_EQ(a.pMail->SendInterval, b.pMail->SendInterval);
    }
    if (b.pPreset) {
      // Comparing the whole struct covers all five rows, including the last one, whose camera
      // could not be shown.
      EXPECT_EQ(std::memcmp(a.pPreset, b.pPreset, sizeof(PRESETACTION)), 0);
    }
    if (b.pPhone) {
      EXPECT_EQ(a.pPhone->PlayTime, b.pPhone->PlayTime);
      EXPECT_EQ(a.pPhone->DialInterval, b.pPhone->DialInterval);
    }
    if (b.pFtp) {
      EXPECT_EQ(a.pFtp->FTP_DURATION, 12);
    }
  }
}

// A delay of a part second shows as its whole seconds; one step of the
// operator's to the left stores the step's whole seconds.
TEST_F(EventActionTest, TheRelayDelayIsStoredOnceTheOperatorMovesTheSlider) {
  Action record = NewAction();
  record->pRelay = new RELAYACTION{5, 2500};
  Dialog dialog;
  dialog.SetChannelCount(6, 0);
  dialog.SetEventKind(3);
  dialog.SetRelayOption(1);
  dialog.SetActionData(record.get());
  dialog.steps = {
      [](Dialog& d) { ClickOn(d.GetControl(kActionTab1Id)); },
      [](Dialog& d) {
        CWnd* slider = d.GetControl(kActionDelayId);
        ASSERT_NE(slider, nullptr);
        CRect bar;
        // Injected clicks go to screen coordinates, so the window rectangle is used. The step
        // before opened the relay tab, since the slider has to be on show to receive the click.
        slider->GetWindowRect(&bar);
        dvr::inject::Click(bar.left + 4, bar.CenterPoint().y);  // its left arrow
      },
      [](Dialog& d) { ClickOn(d.GetControl(kActionOkId)); },
  };
  EXPECT_EQ(dialog.DoModal(), IDOK);
  // 2500 shows as 2 seconds, and one step left gives 1, stored as 1000. The half second is not
  // carried over, so 1500 would be wrong.
  EXPECT_EQ(record->pRelay->RelayDelay, 1000);
}

TEST_F(EventActionTest, AlarmBitsTheBoxesDoNotLoadAreKeptByOk) {
  // Each row stores a bit mask, may clear one box, and names the mask that OK must write.
  struct Case {
    int kind;
    int option;
    int stored;
    UINT untick;  // a box the operator clears first, 0 for none
    int written;  // -1: no alarm part left
  };
  // 24 is bits 3 and 4, and 36 is bits 2 and 5. In the fourth row 9 loses bit 0 and keeps 8,
  // because bit 3 was not loaded into a box. In the fifth, 9 loses bit 3 and keeps 1. In the last,
  // 8 loses its one bit, and with the mask at 0 the alarm part goes too.
  const Case cases[] = {
      {5, 0, 24, 0, 24},         // the start-up event: no relay option, bits 3 and 4 not loaded
      {3, 0, 1 | 2 | 4 | 8 | 16 | 32, 0, 63},
      {7, 0, 32 | 4, 0, 36},
      {3, 0, 1 | 8, kActionBit0Id, 8},  // what the operator cleared goes, the rest stays
      {3, 1, 1 | 8, kActionBit3Id, 1},  // every bit loaded: the boxes decide
      {3, 1, 8, kActionBit3Id, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " option " << c.option << " stored " << c.stored);
    Action record = NewAction();
    record->pAlarm = new ALARMACTION{c.stored, 1, 0, 0, 20000};
    Dialog dialog;
    dialog.SetChannelCount(6, 0);
    dialog.SetEventKind(c.kind);
    dialog.SetRelayOption(c.option);
    dialog.SetUseEmail(1);
    dialog.SetActionData(record.get());
    dialog.steps = {[&](Dialog& d) {
                      // Opening the tab and clicking the box are separate steps, so the page is
                      // shown before the click lands. Rows without a box to clear pass through
                      // both steps doing nothing.
                      if (c.untick) ClickOn(d.GetControl(kActionTab0Id));
                    },
                    [&](Dialog& d) {
                      if (c.untick) {
                        // A click toggles, so the box must be ticked first. This also proves that
                        // the stored bit was loaded.
                        ASSERT_TRUE(Ticked(d.GetControl(c.untick)));
                        ClickOn(d.GetControl(c.untick));
                      }
                    },
                    [](Dialog& d) { ClickOn(d.GetControl(kActionOkId)); }};
    EXPECT_EQ(dialog.DoModal(), IDOK);
    if (c.written < 0) {
      // No bits left means no alarm part at all, so there is no mask or dwell time to compare.
      EXPECT_EQ(record->pAlarm, nullptr);
      continue;
    }
    ASSERT_NE(record->pAlarm, nullptr);
    EXPECT_EQ(record->pAlarm->Action, c.written);
    EXPECT_EQ(record->pAlarm->DwellTime, 20000);
  }
}

TEST_F(EventActionTest, NewPartsAndTextLimits) {
  Action record = NewAction();
  record->pMail = new MAILACTION{};
  Dialog dialog;
  dialog.SetChannelCount(6, 0);
  dialog.SetEventKind(3);
  dialog.SetUseEmail(1);
  dialog.SetActionData(record.get());
  // Both texts are one character over their limit, 79 against 78 and 29 against 28, so the last
  // character typed is the one refused.
  const std::string subject(79, 's');
  const std::string phone(29, '5');
  // The answers are queued before the dialog runs, one for each text that goes over its limit,
  // because a message box would otherwise hold up the steps.
  dvr::script::AnswerMessageBox(IDOK);
  dvr::script::AnswerMessageBox(IDOK);
  dialog.steps = {
      [](Dialog& d) { ClickOn(d.GetControl(kActionTab4Id)); },
      [](Dialog& d) { ClickOn(d.GetControl(kActionPhoneUseId)); },
      [&](Dialog& d) {
        // Ticking the box creates the phone part in the dialog's working copy. The caller's record
        // gets it when OK commits.
        ASSERT_NE(d.GetEditedCopy()->pPhone, nullptr);
        d.GetControl(kActionPhone1Id)->SetFocus();
        dvr::inject::TypeText(phone);
      },
      [](Dialog& d) { ClickOn(d.GetControl(kActionTab2Id)); },
      [&](Dialog& d) {
        d.GetControl(kActionSubjectId)->SetFocus();
        dvr::inject::TypeText(subject);
      },
      [](Dialog& d) { ClickOn(d.GetControl(kActionOkId)); },
  };
  EXPECT_EQ(dialog.DoModal(), IDOK);
  ASSERT_NE(record->pPhone, nullptr);
  // Nobody entered these two values, so 10 and 10000 are what a new phone part starts with.
  EXPECT_EQ(record->pPhone->PlayTime, 10);
  EXPECT_EQ(record->pPhone->DialInterval, 10000);
  EXPECT_EQ(std::string(record->pPhone->Phone[0]), phone.substr(0, 28));
  EXPECT_EQ(std::string(record->pMail->Subject), subject.substr(0, 78));
  EXPECT_EQ(record->pMail->SendInterval, 0);  // not in the table and not picked: kept
  const auto texts = MessageTexts();
  ASSERT_EQ(texts.size(), 2u);
  // The phone number is typed first, so its message comes first, and each message names its own
  // limit.
  EXPECT_NE(texts[0].find("28"), std::string::npos);
  EXPECT_NE(texts[1].find("78"), std::string::npos);
}

// ---- the copy rule ----

TEST_F(EventActionTest, CloseLeavesTheRecordAndOkCommitsTheSwitchedOffRelays) {
  Action record = NewAction();
  record->pRelay = new RELAYACTION{3, 7000};
  record->pPhone = new PHONEACTION{};
  // The address is kept so that the Close pass can show that the record still holds the very same
  // part, not an equal copy.
  RELAYACTION* relay = record->pRelay;
  // Both passes use one record, and the order matters: Close comes first and must leave the parts
  // in place for the OK pass to remove.
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    Dialog dialog;
    ForSixRelays(dialog, 4, record.get());
    dialog.steps = {
        [](Dialog& d) { ClickOn(d.GetControl(kActionTab1Id)); },
        [](Dialog& d) { ClickOn(d.GetControl(kActionRelayUseId)); },
        [](Dialog& d) { ClickOn(d.GetControl(kActionTab4Id)); },
        [](Dialog& d) { ClickOn(d.GetControl(kActionPhoneUseId)); },
        [ok](Dialog& d) {
          // The working copy has lost its relays in both passes. Whether the record follows
          // depends on the button clicked next.
          EXPECT_EQ(d.GetEditedCopy()->pRelay, nullptr);
          ClickOn(d.GetControl(ok ? kActionOkId : kActionCloseId));
        },
    };
    EXPECT_EQ(dialog.DoModal(), ok ? IDOK : IDCANCEL);
    if (!ok) {
      EXPECT_EQ(record->pRelay, relay);
      EXPECT_EQ(record->pRelay->RelayValue, 3);
      EXPECT_NE(record->pPhone, nullptr);
    }
  }
  EXPECT_EQ(record->pRelay, nullptr);
  EXPECT_EQ(record->pPhone, nullptr);
  CConfigData model;
  model.Init("Tobrin.dat", FALSE);
  // A record without a relay part must still write RelayValue as 0, which clears an older value,
  // while RelayDelay is left out. Event index 0 lands in section EVENT_SENSOR1.
  ASSERT_TRUE(model.SaveEventMask(kEventSensor, 0, record.get()));
  char value[32] = {};
  // The defaults tell a missing key from a written one: "?" would mean that RelayValue was not
  // written, and "none" below shows that RelayDelay was not.
  GetPrivateProfileString("EVENT_SENSOR1", "RelayValue", "?", value, sizeof value, "Tobrin.dat");
  EXPECT_STREQ(value, "0");
  GetPrivateProfileString("EVENT_SENSOR1", "RelayDelay", "none", value, sizeof value, "Tobrin.dat");
  EXPECT_STREQ(value, "none");
}

// ---- PTZ rows ----

TEST_F(EventActionTest, PresetListsFollowTheCamerasProtocol) {
  Put("Camera1", "PT_USE", "1");
  Put("Camera1", "PT_ID", "14");
  Put("Camera2", "PT_USE", "1");
  Put("Camera2", "PT_ID", "8");  // a protocol without presets
  for (const int mode : {0, 2}) {
    SCOPED_TRACE(mode);
    theApp.m_nProgramMode = mode;
    Action record = NewAction();
    // Row 0 is camera 0 with preset 4. Row 1 is camera 1, whose protocol has no presets, with no
    // preset chosen.
    record->pPreset = new PRESETACTION{{0, 1, -1, -1, -1}, {4, -1, -1, -1, -1}};
    Dialog dialog;
    dialog.SetChannelCount(6, 0);
    dialog.SetEventKind(3);
    dialog.SetRelayOption(1);
    dialog.SetActionData(record.get());
    dialog.steps = {[mode](Dialog& d) {
      CSkinCombo* first = ComboOf(d, 9548);
      CSkinCombo* second = ComboOf(d, 9549);
      if (mode == 0) {
        EXPECT_EQ(first->GetCount(), 21);  // none and 1 to 20
        EXPECT_TRUE(first->IsWindowEnabled());
        // Preset 4 shows at entry 5 because entry 0 is none. Selecting entry 7 further down must
        // therefore be stored as preset 6.
        EXPECT_EQ(first->GetCurSel(), 5);
        EXPECT_EQ(second->GetCount(), 1);
        EXPECT_FALSE(second->IsWindowEnabled());
        first->SetCurSel(7);
      } else {
        // The camera settings are the same as in the first pass, so the 1000 entries come from the
        // mode and not from the protocol. The row is locked, yet OK must keep preset 4.
        EXPECT_EQ(first->GetCount(), 1000);
        EXPECT_FALSE(first->IsWindowEnabled());
        EXPECT_FALSE(Enabled(d, 9543));
        EXPECT_FALSE(Enabled(d, kActionPresetUseId));
        EXPECT_FALSE(Enabled(d, kActionChooseWaveId));
      }
      ClickOn(d.GetControl(kActionOkId));
    }};
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(record->pPreset->First[0], 0);
    EXPECT_EQ(record->pPreset->Second[0], mode == 0 ? 6 : 4);
    // A camera without presets keeps its place in the row in both modes, although its preset list
    // is disabled.
    EXPECT_EQ(record->pPreset->First[1], 1);
  }
}

// ---- the sound test ----

std::string WaveFile(const char* name, bool good) {
  // Gives the low n bytes of v, lowest first, as RIFF needs. For example le(8000, 2) gives 0x40
  // then 0x1F.
  auto le = [](std::uint32_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>(v >> (8 * i));
    return s;
  };
  // Plain PCM, one channel, 8000 samples a second at 8 bits. One byte per sample makes the byte
  // rate 8000 and the block size 1, and these fields have to agree.
  const std::string fmt = "fmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(8000, 4) + le(8000, 4) + le(1, 2) + le(8, 2);
  const std::string data = "data" + le(8, 4) + "abcdefgh";
  const std::string body = good ? "WAVE" + fmt + data : "WAVE" + data;
  // The RIFF size counts everything after itself: 4 + 24 + 16 = 44 for the good file and 4 + 16 =
  // 20 for the bad one. Both sizes are right, so the missing format is the one thing wrong with
  // the bad file.
  const std::string bytes = "RIFF" + le(static_cast<std::uint32_t>(body.size()), 4) + body;
  char path[MAX_PATH];
  GetTempPath(MAX_PATH, path);
  // GetTempPath returns a path that ends in a backslash, so the name can follow directly.
  std::string full = std::string(path) + name;
  HANDLE f = CreateFile(full.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(f);
  return full;
}

TEST_F(EventActionTest, ThePlayedSoundLocksTheButtonsUntilItEnds) {
  // The test keeps its own share of the scripted device, so it can read what was played after the
  // dialogs are gone.
  auto sound = std::make_shared<dvr::sound::ScriptedDevice>();
  dvr::sound::SetSoundDevice(sound);
  for (const bool good : {true, false}) {
    SCOPED_TRACE(good);
    const std::string path = WaveFile(good ? "good.wav" : "bad.wav", good);
    Action record = NewAction();
    record->pPhone = new PHONEACTION{};
    Dialog dialog;
    ForSixRelays(dialog, 4, record.get());
    // The path is queued before the dialog runs, ready for the file dialog that the choose button
    // opens.
    dvr::script::AnswerFile(dvr::script::Kind::kOpenFile, path);
    bool sawLocked = false;
    dialog.steps = {
        [](Dialog& d) { ClickOn(d.GetControl(kActionTab4Id)); },
        [](Dialog& d) { ClickOn(d.GetControl(kActionChooseWaveId)); },
        [&](Dialog& d) {
          EXPECT_EQ(TextOf(d.GetControl(kActionWaveFileId)), path);
          // Play from the handler, then look before the end can arrive.
          d.SendMessage(WM_COMMAND, MAKEWPARAM(kActionPlayWaveId, BN_CLICKED),
                        static_cast<LPARAM>(static_cast<std::uint32_t>(d.GetControl(kActionPlayWaveId)->m_hWnd)));
          // True only if play, OK and close are all disabled at once, straight after the handler
          // returns.
          sawLocked = !Enabled(d, kActionPlayWaveId) && !Enabled(d, kActionOkId) && !Enabled(d, kActionCloseId);
        },
        [](Dialog& d) {
          // The end of the sound arrives at its own time, so the step repeats until OK is enabled
          // again.
          if (!Enabled(d, kActionOkId)) return d.RunAgainLater();
          EXPECT_TRUE(Enabled(d, kActionPlayWaveId));
          EXPECT_TRUE(Enabled(d, kActionCloseId));
          ClickOn(d.GetControl(kActionOkId));
        },
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // A file that cannot be played must not lock the buttons, or no end of sound would come to
    // release them. Its path is stored all the same.
    EXPECT_EQ(sawLocked, good);
    EXPECT_EQ(std::string(record->pPhone->WaveFile), path);
  }
  // The device is shared by both passes, so finding the eight bytes just once shows that the bad
  // file sent nothing.
  const std::vector<BYTE> played = sound->Played();
  EXPECT_EQ(std::string(played.begin(), played.end()), "abcdefgh");
  // The device is set globally, so it is taken out again for the tests that follow.
  dvr::sound::SetSoundDevice(nullptr);
}

// ---- keys and the popups that open it ----

TEST_F(EventActionTest, EnterAndEscapeLeaveItOpen) {
  Action record = NewAction();
  Dialog dialog;
  ForSixRelays(dialog, 3, record.get());
  // Set by the third step, which runs only if neither key ended the dialog.
  bool stillOpen = false;
  dialog.steps = {
      [](Dialog& d) {
        // The focus goes to the dialog itself, so that Enter reaches it and not a button that
        // would take the key as a click.
        d.SetFocus();
        dvr::inject::PressKey(VK_RETURN);
      },
      [](Dialog&) { dvr::inject::PressKey(VK_ESCAPE); },
      [&](Dialog&) { stillOpen = true; },
  };
  EXPECT_EQ(dialog.DoModal(), kStayedOpen);
  EXPECT_TRUE(stillOpen);
}

TEST_F(EventActionTest, TheDiskEventPopupOpensItAsKindOneAndItsCloseDropsTheNestedOk) {
  for (const bool outerOk : {false, true}) {
    SCOPED_TRACE(outerOk);
    auto system = std::make_unique<SYSTEMREC>();
    // The record starts out all zero, so the test sets just the fields it needs.
    std::memset(system.get(), 0, sizeof(SYSTEMREC));
    system->DiskWarningEvent = 1;
    system->pDiskWarningAction = new EVENTACTION{};
    // Kept to show that OK changes the action record in place: the pointer in the system record
    // must stay the same.
    EVENTACTION* address = system->pDiskWarningAction;
    Scripted<CDlgDiskEventOption> popup;
    popup.SetUseEmail(0);
    popup.SetWarningData(system.get());
    CDlgEventAction* nested = nullptr;
    popup.steps = {
        [](auto& p) { ClickOn(p.GetControl(kDiskEventActionsId)); },
        [&](auto& p) {
          // Runs inside the nested dialog's loop.
          nested = dynamic_cast<CDlgEventAction*>(CWnd::FromHandle(::GetActiveWindow()));
          if (!nested) return p.RunAgainLater();
          EXPECT_FALSE(nested->GetControl(kActionBit1Id)->IsWindowEnabled());
          EXPECT_FALSE(nested->GetControl(kActionScheduleId)->IsWindowEnabled());
          EXPECT_FALSE(nested->GetControl(kActionMailUseId)->IsWindowEnabled());  // e-mail off
          ClickOn(nested->GetControl(kActionBit0Id));
        },
        [&](auto&) { ClickOn(nested->GetControl(kActionOkId)); },
        [outerOk](auto& p) { ClickOn(p.GetControl(outerOk ? kDiskEventOkId : kDiskEventCloseId)); },
    };
    EXPECT_EQ(popup.DoModal(), outerOk ? IDOK : IDCANCEL);
    // There are two levels of copying. The nested OK changes the popup's copy, and only the
    // popup's own OK carries the ticked bit 0, value 1, into the system record.
    EXPECT_EQ(system->pDiskWarningAction, address);
    if (outerOk) {
      ASSERT_NE(address->pAlarm, nullptr);
      EXPECT_EQ(address->pAlarm->Action, 1);
    } else {
      EXPECT_EQ(address->pAlarm, nullptr);
    }
    // The smart pointer frees just the system record, so the action it points to is released by
    // hand.
    FreeEventAction(system->pDiskWarningAction);
  }
}

}  // namespace
}  // namespace corvane::system::testing
