// The VS sensor page, opened as the IP camera page opens it for its camera
// (on the heap, camera index set, modal, deleted), driven by clicks.
#include "setup/camera/dlg_vs_sensor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "outside/vizedod/ordinals.h"
#include "outside/vizedod/vizedod.h"
#include "platform/display/input_injection.h"
#include "platform/files/host_path.h"
#include "platform/testing/dialog_test_support.h"
#include "setup/camera/camera_popup_ids.h"
#include "setup/camera/vs_sensor_test_support.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/settings/test_file.h"

namespace corvane::camera::testing {
namespace {
namespace dlg_vs_sensor_test_local {

// The settings log's records, not their count that the camera tests' support
// header also calls LogRecords().
using corvane::testing::LogRecords;

using namespace camera_popup_ids;
using Popup = VsSensorPopup;

// Everything the use switch governs.
constexpr UINT kEditing[] = {kVsPosition, kVsType, kVsCamera, kVsInterval, kVsForceSave, kVsEvent, kVsActions};

// Walks through the switches in turn: all off, use on, event on, use off again. Each step checks
// what the click of the step before has done.
TEST_F(VsSensorPage, TheUseSwitchGovernsEditingAndTheEventSwitchTheActions) {
  PutFile("[SYSTEM]\nBD_CHANNEL=4\n[VS_SENSOR2]\nSENSOR_USE=0\nSensor_Event=0\n");
  // Run takes the camera index from 0, while the section names count from 1: index 1 reads
  // VS_SENSOR2.
  const int result = Run(1, {
      [](Popup& p) {
        for (UINT id : kEditing) EXPECT_FALSE(p.GetControl(id)->IsWindowEnabled()) << id;
        EXPECT_TRUE(p.GetControl(kVsUse)->IsWindowEnabled());
        CString number;
        p.GetControl(kVsCamera)->GetWindowText(number);
        EXPECT_STREQ(number.GetString(), "2 ");
        ClickOn(p.GetControl(kVsUse));
      },
      [](Popup& p) {
        // The event is still off, so the actions button is the one control that use alone does not
        // enable.
        for (UINT id : kEditing) EXPECT_EQ(p.GetControl(id)->IsWindowEnabled(), id != kVsActions) << id;
        ClickOn(p.GetControl(kVsEvent));
      },
      [](Popup& p) {
        EXPECT_TRUE(p.GetControl(kVsActions)->IsWindowEnabled());
        ClickOn(p.GetControl(kVsUse));
      },
      [](Popup& p) {
        // Turning use off disables the event check box but leaves its tick, and the actions button
        // is disabled although the event is ticked.
        EXPECT_TRUE(Ticked(p.GetControl(kVsEvent)));
        for (UINT id : kEditing) EXPECT_FALSE(p.GetControl(id)->IsWindowEnabled()) << id;
        ClickOn(p.GetControl(kVsCancel));
      },
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(IniAsMap(FileText())["vs_sensor2"]["sensor_use"], "0");
  EXPECT_TRUE(LogRecords().empty());
}

// 300 lies between two offered intervals. OK must write it back as it was and not replace it with
// a neighbour or the first item.
TEST_F(VsSensorPage, AnIntervalOutsideTheListShowsNoSelectionAndIsWrittenBackAsItWas) {
  PutFile("[SYSTEM]\nBD_CHANNEL=4\n[VS_SENSOR1]\nSENSOR_USE=1\nSENSOR_TYPE=1\nCheckInterval=300\nSENSOR_POS=Dock\n"
          "ForceSave=1\n");
  const int result = Run(0, {
      [](Popup& p) {
        EXPECT_EQ(static_cast<CComboBox*>(p.GetControl(kVsInterval))->GetCurSel(), -1);
        auto* type = static_cast<CComboBox*>(p.GetControl(kVsType));
        ASSERT_EQ(type->GetCount(), 2);
        EXPECT_EQ(type->GetCurSel(), 1);
        CString item;
        type->GetLBText(1, item);
        EXPECT_EQ(std::string(item.GetString()), std::string("1: ") + Vizedod_54(168, 1));
        EXPECT_TRUE(Ticked(p.GetControl(kVsForceSave)));
        ClickOn(p.GetControl(kVsOk));
      },
  });
  EXPECT_EQ(result, IDOK);
  auto ini = IniAsMap(FileText());
  EXPECT_EQ(ini["vs_sensor1"]["checkinterval"], "300");
  EXPECT_EQ(ini["vs_sensor1"]["sensor_pos"], "Dock");
  // The file had no Sen_Camera key, so the save has added it.
  EXPECT_EQ(ini["vs_sensor1"]["sen_camera"], "0");
}

// With use cleared, the save leaves the section's other keys alone: the edited position is dropped
// and "Gate" stays. The save still counts as a change and is logged, with X for use.
TEST_F(VsSensorPage, OkWithUseClearedWritesOnlyTheUseKey) {
  PutFile("[SYSTEM]\nBD_CHANNEL=4\n[VS_SENSOR3]\nSENSOR_USE=1\nSENSOR_TYPE=1\nCheckInterval=400\nSENSOR_POS=Gate\n"
          "Sen_Camera=2\nForceSave=1\nSensor_Event=0\n");
  const int result = Run(2, {
      [](Popup& p) {
        p.GetControl(kVsPosition)->SetWindowText("Changed");
        ClickOn(p.GetControl(kVsUse));
      },
      [](Popup& p) { ClickOn(p.GetControl(kVsOk)); },
  });
  EXPECT_EQ(result, IDOK);
  auto ini = IniAsMap(FileText());
  EXPECT_EQ(ini["vs_sensor3"]["sensor_use"], "0");
  EXPECT_EQ(ini["vs_sensor3"]["sensor_pos"], "Gate");
  EXPECT_EQ(ini["vs_sensor3"]["checkinterval"], "400");
  const auto records = LogRecords();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].text, "admin, X, X, VS Sensor");
}

// Both cases make the same edit and differ only in the channel count: index 3 is below 4 but not
// below 3.
TEST_F(VsSensorPage, OkLogsUseAndEventOfTheCameraOnlyAfterASaveThatWasTaken) {
  struct Case {
    int camera;
    int channels;
    size_t records;
  };
  // Camera 3 of a recorder with four cameras saves; with three it is
  // refused, and a refused save must not show up as a change.
  for (const Case& c : {Case{3, 4, 1}, Case{3, 3, 0}}) {
    SCOPED_TRACE(c.channels);
    std::filesystem::path log;
    ASSERT_TRUE(dvr::HostPath("c:\\SettingLog.dat", &log));
    // Removes the log of the case before, so that the count holds only this run's records.
    std::filesystem::remove(log);
    // The popup compares the camera with this count and not with the file's BD_CHANNEL, which
    // stays 4 in both cases.
    theApp.m_nChannelCount = c.channels;
    PutFile("[SYSTEM]\nBD_CHANNEL=4\n[VS_SENSOR4]\nSENSOR_USE=1\nSensor_Event=0\n");
    const int result = Run(c.camera, {
        [](Popup& p) {
          static_cast<CComboBox*>(p.GetControl(kVsInterval))->SetCurSel(2);
          // SetCurSel alone sends no notification, so the change is announced by hand. Without it
          // OnIntervalChanged would not run and the record would keep its old interval.
          p.SendMessage(WM_COMMAND, MAKEWPARAM(kVsInterval, CBN_SELCHANGE),
                        static_cast<LPARAM>(static_cast<std::uint32_t>(p.GetControl(kVsInterval)->m_hWnd)));
          ClickOn(p.GetControl(kVsOk));
        },
    });
    // The result is IDOK in both cases, as the popup closes the same way for a camera beyond the
    // channels. Only the log and the file tell them apart.
    EXPECT_EQ(result, IDOK);
    const auto records = LogRecords();
    ASSERT_EQ(records.size(), c.records);
    // Item 2 of the list is 200. In the refused case the key was never written, and a key missing
    // from the map reads as an empty string.
    EXPECT_EQ(IniAsMap(FileText())["vs_sensor4"]["checkinterval"], c.records ? "200" : "");
    if (c.records) {
      EXPECT_EQ(records[0].kind, kLogKindSensor);
      EXPECT_EQ(records[0].index, 3u);
      EXPECT_EQ(records[0].text, "admin, O, X, VS Sensor");
    }
  }
}

}  // namespace dlg_vs_sensor_test_local
}  // namespace
}  // namespace corvane::camera::testing
