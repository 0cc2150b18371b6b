// The sensor page opened as the launcher opens it, driven by clicks and
// keys, checked on the settings file and the change log.
#include "setup/system/dlg_sensor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "outside/vizedod/ordinals.h"
#include "outside/vizedod/vizedod.h"
#include "platform/display/input_injection.h"
#include "platform/files/host_path.h"
#include "platform/testing/control_driver.h"
#include "platform/testing/dialog_test_support.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_static.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/log/setting_log_record.h"
#include "setup/core/settings/test_file.h"
#include "setup/core/windows/page_factory.h"
#include "setup/system/dlg_channel_select.h"
#include "setup/system/dlg_event_action.h"
#include "setup/system/dlg_relay.h"
#include "setup/system/system_ids.h"
#include "setup/system/system_test_support.h"

namespace corvane::system::testing {
namespace {

using Page = dvr::testing::Scripted<CDlgSensor>;

// What a label draws.
std::string LabelOf(CWnd* w) {
  // The cast yields null for a null window or another class, and the result is then empty, so a
  // comparison fails instead of crashing.
  CString s;
  if (auto* label = dynamic_cast<CSkinStatic*>(w)) label->GetText(s);
  return s.GetString();
}

class SensorPage : public ::testing::Test {
 protected:
  void SetUp() override {
    // The page takes its controls from the skin, so it has to be loaded first. Without it the test
    // stops here with the loader's message.
    ASSERT_EQ(Vizedod_1(kSkin, nullptr, 0), 1) << vizedod::LastLoadError();
    theApp.m_nProgramMode = 0;
    theApp.m_nStartSection = 0;
    // The application object is shared by all tests, so these values are set anew each time. The
    // user name is the start of each expected log text.
    theApp.m_strUserId = "admin";
  }
  void TearDown() override {
    vizedod::UnloadSkin();
    // Frees the temporary CWnd wrappers, which MFC otherwise clears in its idle handling, so none
    // are carried into the next test.
    CWnd::DeleteTempMap();
  }
  // Eight cameras, four relays; sensor 1 unused but filled in, sensor 2
  // with damaged values.
  static void Put(int sensors = 4, const std::string& more = "") {
    // Cameras are numbered from 0 in the file and from 1 on the page, so "0, 2" shows as 1 and 3.
    // The text in more follows the RELAY1 section and has to open a section of its own, or its
    // keys would land in that relay.
    PutFile("[SYSTEM]\nBD_CHANNEL=8\nRELAYCOUNT=4\nSensorCount=" + std::to_string(sensors) +
            "\n[Sensor1]\nSENSOR_USE=0\nSENSOR_TYPE=1\nCheckInterval=400\nSENSOR_POS=Gate\nSen_Camera=0, 2\n"
            "ForceSave=1\nSensor_Event=1\n"
            "[Sensor2]\nSENSOR_USE=1\nSENSOR_TYPE=-1\nCheckInterval=333\nSen_Camera=2, 40\n"
            "[RELAY1]\nRELAY_NAME=Door\nTRIGGER_USE=0\nTRIGGER_VAL=2000\n" + more);
  }
};

// The same controls as the page's own list of those ruled by the use switch. A control added there
// has to be added here to be checked.
constexpr UINT kEditing[] = {kSensorNameId,     kSensorTypeId,      kSensorCamerasId, kSensorCameraButtonId,
                             kSensorIntervalId, kSensorForceSaveId, kSensorEventId,   kSensorActionsId};

// This passes only if the registration at program start has run. EXPECT is used, not ASSERT, so
// the page is deleted even when the check fails.
TEST(SensorPageFactory, TheLauncherMakesTheSensorPage) {
  CDlgPage* page = CreatePage(kPageTypeSensor);
  EXPECT_NE(dynamic_cast<CDlgSensor*>(page), nullptr);
  delete page;
}

TEST_F(SensorPage, OneButtonPerSensorUpToThirtyTwoAndAClickShowsItsSensor) {
  struct Case {
    int inFile;
    int buttons;
  };
  // 16 lies below the limit and gives 16 buttons; 40 lies above it and is held to 32.
  for (const Case c : {Case{16, 16}, Case{40, 32}}) {
    SCOPED_TRACE(c.inFile);
    Put(c.inFile);
    Page page;
    page.steps = {
        [&](Page& p) {
          // The loop runs over all 32 slots, so it also proves that the slots from the count
          // upward stay null.
          for (int i = 0; i < 32; ++i) EXPECT_EQ(p.GetSensorButton(i) != nullptr, i < c.buttons) << i;
          EXPECT_EQ(LabelOf(p.GetControl(kSensorHeadingId)), "Sensor 1");
          EXPECT_TRUE(Ticked(p.GetSensorButton(0)));
          EXPECT_EQ(LabelOf(p.GetTitle()), "Sensor");
          ClickOn(p.GetSensorButton(2));
        },
        [](Page&) {},  // the group's other buttons are told after the click
        [](Page& p) {
          EXPECT_EQ(p.GetCurrentSensor(), 2);
          EXPECT_EQ(LabelOf(p.GetControl(kSensorHeadingId)), "Sensor 3");
          EXPECT_TRUE(Ticked(p.GetSensorButton(2)));
          EXPECT_FALSE(Ticked(p.GetSensorButton(0)));
        },
    };
    EXPECT_EQ(page.DoModal(), kStayedOpen);
  }
}

TEST_F(SensorPage, AnUnusedSensorShowsItsValuesDisabledAndTheUseSwitchEnablesThem) {
  Put();
  Page page;
  page.steps = {
      [](Page& p) {
        // Sensor 1 has its event switch on in the file, yet the actions button is disabled too,
        // because use is off.
        for (UINT id : kEditing) EXPECT_FALSE(p.GetControl(id)->IsWindowEnabled()) << id;
        EXPECT_FALSE(Ticked(p.GetControl(kSensorUseId)));
        EXPECT_EQ(TextOf(p.GetControl(kSensorNameId)), "Gate");
        EXPECT_EQ(static_cast<CComboBox*>(p.GetControl(kSensorTypeId))->GetCurSel(), 1);
        // 400 is the fourth interval in the list, hence item 3.
        EXPECT_EQ(static_cast<CComboBox*>(p.GetControl(kSensorIntervalId))->GetCurSel(), 3);  // 400
        EXPECT_EQ(TextOf(p.GetControl(kSensorCamerasId)), "1 ,3 ,");
        EXPECT_TRUE(Ticked(p.GetControl(kSensorForceSaveId)));
        EXPECT_TRUE(Ticked(p.GetControl(kSensorEventId)));
        ClickOn(p.GetControl(kSensorUseId));
      },
      [](Page& p) {
        // The actions button is among these: use is now on and the event switch was on from the
        // start.
        for (UINT id : kEditing) EXPECT_TRUE(p.GetControl(id)->IsWindowEnabled()) << id;
        EXPECT_EQ(p.GetSensors()[0].SENSOR_USE, 1);
        ClickOn(p.GetControl(kSensorEventId));
      },
      [](Page& p) {
        EXPECT_EQ(p.GetSensors()[0].Sensor_Event, 0);
        EXPECT_FALSE(p.GetControl(kSensorActionsId)->IsWindowEnabled());
        // Switching the event off takes away only the actions button; the rest still follows the
        // use switch.
        EXPECT_TRUE(p.GetControl(kSensorNameId)->IsWindowEnabled());
        ClickOn(p.GetControl(kSensorUseId));
      },
      [](Page& p) {
        for (UINT id : kEditing) EXPECT_FALSE(p.GetControl(id)->IsWindowEnabled()) << id;
        // Sensor 2: a negative type selects nothing, an unknown interval
        // leaves the list as sensor 1 had it, a camera beyond the channel
        // count is not shown.
        ClickOn(p.GetSensorButton(1));
      },
      [](Page& p) {
        EXPECT_EQ(static_cast<CComboBox*>(p.GetControl(kSensorTypeId))->GetCurSel(), CB_ERR);
        EXPECT_EQ(static_cast<CComboBox*>(p.GetControl(kSensorIntervalId))->GetCurSel(), 3);
        // The file names cameras 2 and 40. The first shows as 3, and the second lies beyond the
        // eight channels.
        EXPECT_EQ(TextOf(p.GetControl(kSensorCamerasId)), "3 ,");
        EXPECT_TRUE(p.GetControl(kSensorNameId)->IsWindowEnabled());
        // Sensor 2 is in use but has no Sensor_Event key, so its event switch is off.
        EXPECT_FALSE(p.GetControl(kSensorActionsId)->IsWindowEnabled());
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

TEST_F(SensorPage, TheCameraPopupRewritesTheCameraTextAndApplyStoresTheCameras) {
  Put();
  Page page;
  page.steps = {
      [](Page& p) {
        // The camera button is disabled until the sensor is in use, so this click has to come
        // first.
        ClickOn(p.GetControl(kSensorUseId));
      },
      [](Page& p) { ClickOn(p.GetControl(kSensorCameraButtonId)); },
      [](Page& p) {
        auto* popup = Nested<CDlgChannelSelect>();
        // The popup may not be open yet when this step runs; the step is then repeated instead of
        // failing.
        if (!popup) return p.RunAgainLater();
        EXPECT_EQ(popup->GetChannelCount(), 8);
        // Box 3 belongs to the camera the file calls 2.
        EXPECT_TRUE(Ticked(popup->GetBox(3)));
        ClickOn(popup->GetButton(kChannelOkId));
      },
      [](Page& p) {
        // Only the layout differs from the "1 ,3 ," shown before: OK without a change still makes
        // the page write the text again in its other format.
        EXPECT_EQ(TextOf(p.GetControl(kSensorCamerasId)), "1, 3, ");
        ClickOn(p.GetControl(1204));
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
  auto ini = IniAsMap(FileText());
  // The stored numbers count from 0 again and equal those the file began with, so the trip through
  // page and popup lost nothing.
  EXPECT_EQ(ini["sensor1"]["sen_camera"], "0, 2");
  EXPECT_EQ(ini["sensor1"]["sensor_use"], "1");
  EXPECT_EQ(ini["sensor1"]["checkinterval"], "400");
}

TEST_F(SensorPage, ANameLongerThanTheRecordIsCutToNinetyNineCharacters) {
  Put();
  Page page;
  page.steps = {
      [](Page& p) { ClickOn(p.GetControl(kSensorUseId)); },
      [](Page& p) {
        // The field is emptied first, so that all 99 characters come from the typing.
        p.GetControl(kSensorNameId)->SetWindowText("");
        p.GetControl(kSensorNameId)->SetFocus();
        // Of 150 typed characters the edit takes 99. This checks the limit of the edit, while the
        // step after next checks the cut made when the record is written.
        dvr::inject::TypeText(std::string(150, 'n'));
      },
      [](Page& p) {
        EXPECT_EQ(TextOf(p.GetControl(kSensorNameId)).size(), 99u);
        EXPECT_EQ(std::strlen(p.GetSensors()[0].SENSOR_POS), 99u);
        // Text set past the edit's limit is still cut in the record.
        p.GetControl(kSensorNameId)->SetWindowText(std::string(120, 'm').c_str());
      },
      [](Page& p) {
        EXPECT_EQ(std::string(p.GetSensors()[0].SENSOR_POS), std::string(99, 'm'));
        ClickOn(p.GetControl(1204));
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
  // The name is read back from the file, so the cut holds there as well as in memory.
  EXPECT_EQ(IniAsMap(FileText())["sensor1"]["sensor_pos"], std::string(99, 'm'));
}

// Sensor 1 is shown as soon as the page opens, so OK alone gives one record. Showing sensor 2 and
// pressing Apply before closing gives two, and closing without Apply gives none although two were
// shown.
TEST_F(SensorPage, ChangeRecordsComeWithOkAndWithCancelAfterApplyForTheSensorsShown) {
  struct Case {
    const char* what;
    std::vector<UINT> clicks;  // 6002: show sensor 2
    int end;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {"Cancel alone", {6002, kPageCloseButtonId}, IDCANCEL, {}},
      {"Apply, Cancel", {6002, 1204, kPageCloseButtonId}, IDCANCEL,
       {"admin, X, O, Local Sensor", "admin, O, X, Local Sensor"}},
      {"OK", {1202}, IDOK, {"admin, X, O, Local Sensor"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Put();
    // The log keeps the records of earlier cases, so each case counts only what was added after
    // this point.
    const size_t before = LogRecords().size();
    Page page;
    for (UINT id : c.clicks) {
      // The id is captured by value because the steps run in DoModal, after this loop has ended.
      page.steps.push_back([id](Page& p) {
        if (id == kPageCloseButtonId) return ClickOn(p.GetCloseButton());
        ClickOn(id == 6002 ? p.GetSensorButton(1) : p.GetControl(id));
      });
    }
    page.steps.push_back([](Page&) {});
    EXPECT_EQ(page.DoModal(), c.end);
    const auto records = LogRecords();
    // This has to stop the test on a mismatch, since the loop below would otherwise read past the
    // records.
    ASSERT_EQ(records.size() - before, c.texts.size());
    for (size_t i = 0; i < c.texts.size(); ++i) {
      const LogRecord& r = records[before + i];
      EXPECT_EQ(r.kind, kLogKindSensor);
      // The sensors shown are the first ones without a gap, so the zero-based index in the record
      // equals the position.
      EXPECT_EQ(r.index, i);
      EXPECT_EQ(r.text, c.texts[i]);
    }
  }
}

TEST_F(SensorPage, TheEventPopupIsASensorsAndItsOkReachesTheFileWithApply) {
  for (const bool cameras : {false, true}) {
    SCOPED_TRACE(cameras);
    // Sensor 3 has use and event on from the file, so its actions button can be clicked at once.
    // Only the Sen_Camera line differs between the two runs.
    Put(4, "[Sensor3]\nSENSOR_USE=1\nSensor_Event=1\n" + std::string(cameras ? "Sen_Camera=1\n" : ""));
    Page page;
    page.steps = {
        [](Page& p) { ClickOn(p.GetSensorButton(2)); },
        [](Page& p) { ClickOn(p.GetControl(kSensorActionsId)); },
        [cameras](Page& p) {
          auto* popup = Nested<CDlgEventAction>();
          if (!popup) return p.RunAgainLater();
          // A sensor's popup: the relay reaction follows the linked cameras.
          EXPECT_EQ(popup->GetControl(kActionBit1Id)->IsWindowEnabled(), cameras);
          // This reaction stays available in both runs, so the missing cameras disable the relay
          // reaction and not the whole popup.
          EXPECT_TRUE(popup->GetControl(kActionBit5Id)->IsWindowEnabled());
          ClickOn(popup->GetControl(kActionBit0Id));
        },
        [](Page&) { ClickOn(Nested<CDlgEventAction>()->GetControl(kActionOkId)); },
        [](Page& p) {
          // The popup's OK has changed only the record in memory. The key is still missing from
          // the file, which reads as an empty text.
          EXPECT_EQ(IniAsMap(FileText())["event_sensor3"]["action"], "");
          ClickOn(p.GetControl(1204));
        },
    };
    EXPECT_EQ(page.DoModal(), kStayedOpen);
    // Ticking the box for bit 0 alone gives the value 1.
    EXPECT_EQ(IniAsMap(FileText())["event_sensor3"]["action"], "1");
  }
}

TEST_F(SensorPage, TheRelayPopupsOkWritesTheRelaysAtOnceAndACancelKeepsThem) {
  Put();
  Page page;
  page.steps = {
      [](Page& p) { ClickOn(p.GetControl(kSensorRelayId)); },
      [](Page& p) {
        auto* popup = Nested<CDlgRelay>();
        if (!popup) return p.RunAgainLater();
        // The file has this relay's use off, so one click turns it on.
        ClickOn(popup->GetControl(kRelayUseId));
      },
      [](Page&) { ClickOn(Nested<CDlgRelay>()->GetControl(kRelayOkId)); },
      [](Page& p) {
        // The file is read while the page is still open and Apply was not clicked, so the write
        // can only come from the popup's OK.
        EXPECT_EQ(IniAsMap(FileText())["relay1"]["trigger_use"], "1");
        ClickOn(p.GetCloseButton());
      },
  };
  EXPECT_EQ(page.DoModal(), IDCANCEL);
  auto ini = IniAsMap(FileText());
  EXPECT_EQ(ini["relay1"]["trigger_use"], "1");
  // The name was not edited and must come through the write of the relay unchanged.
  EXPECT_EQ(ini["relay1"]["relay_name"], "Door");
  EXPECT_EQ(ini["sensor1"]["sensor_use"], "0");  // the page saved nothing
}

TEST_F(SensorPage, ThePageAsTheDefaultSkinDrawsIt) {
  Put();
  Page page;
  // An empty result means the page matches the stored picture; otherwise the text appears in the
  // failure message.
  EXPECT_EQ(dvr::testing::LooksLike(page, std::string(CORVANE_SYSTEM_TESTDATA) + "/sensor_page.png"), "");
}

}  // namespace
}  // namespace corvane::system::testing
