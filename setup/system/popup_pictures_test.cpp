// Pictures of the system popups as the default skin draws them, against the
// pictures kept in testdata/ (DVR_UPDATE_GOLDEN=1 writes them anew).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "platform/testing/control_driver.h"
#include "platform/testing/dialog_test_support.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/settings/config_data.h"
#include "setup/system/dlg_channel_select.h"
#include "setup/system/dlg_disk_event_option.h"
#include "setup/system/dlg_holiday.h"
#include "setup/system/dlg_relay.h"
#include "setup/system/dlg_relay_schedule.h"
#include "setup/system/dlg_shutdown_times.h"
#include "setup/system/system_test_support.h"

namespace corvane::system::testing {
namespace {

using PictureTest = PopupTest;

template <class Popup>
std::string Picture(Popup& popup, const char* file) {
  return dvr::testing::LooksLike(popup, std::string(CORVANE_SYSTEM_TESTDATA) + "/" + file);
}

TEST_F(PictureTest, ChannelSelectionAndDiskEventOptions) {
  Scripted<CDlgChannelSelect> channels;
  int count = 0;
  int flags[8] = {1, 0, 1, 0, 0, 1, 0, 0};
  channels.SetChannelCount(8);
  channels.SetSelection(&count, flags);
  EXPECT_EQ(Picture(channels, "channel_select.png"), "");

  auto system = std::make_unique<SYSTEMREC>();
  std::memset(system.get(), 0, sizeof(SYSTEMREC));
  system->DiskWarningPopup = 1;
  Scripted<CDlgDiskEventOption> options;
  options.SetWarningData(system.get());
  EXPECT_EQ(Picture(options, "disk_event_option.png"), "");
}

TEST_F(PictureTest, AutomaticShutdownTimes) {
  int32_t table[CDlgShutdownTimes::kTableSize] = {1, 8, 30, 0, 0, 0, 3, 22, 15};
  Scripted<CDlgShutdownTimes> popup;
  popup.SetShutdownTable(table);
  EXPECT_EQ(Picture(popup, "shutdown_times.png"), "");
}

TEST_F(PictureTest, RelaySettingsScheduleAndHolidays) {
  theApp.m_strConfigFileName = "Tobrin.dat";
  ASSERT_TRUE(WritePrivateProfileString("SYSTEM", "RELAYCOUNT", "4", "Tobrin.dat"));
  ASSERT_TRUE(WritePrivateProfileString("RELAY1", "RELAY_NAME", "Door", "Tobrin.dat"));
  ASSERT_TRUE(WritePrivateProfileString("RELAY1", "TRIGGER_USE", "1", "Tobrin.dat"));
  ASSERT_TRUE(WritePrivateProfileString("RELAY1", "TRIGGER_VAL", "12000", "Tobrin.dat"));
  ASSERT_TRUE(WritePrivateProfileString("SYSTEM", "SCHRELAY_2", "1,1,1,1,1,1,0,0,0,0,0,0,0,0,0,0,0,0,1,1,1,1,1,1",
                                        "Tobrin.dat"));
  CConfigData model;
  model.Init("Tobrin.dat", FALSE);
  model.LoadRelays();
  model.LoadSystem();
  theApp.m_nRelayCount = 4;

  Scripted<CDlgRelay> relay;
  relay.SetRelayData(model.GetRelayData());
  EXPECT_EQ(Picture(relay, "relay.png"), "");

  Scripted<CDlgRelaySchedule> schedule;
  schedule.SetSystemData(model.GetSystemData());
  EXPECT_EQ(Picture(schedule, "relay_schedule.png"), "");
  theApp.m_nRelayCount = 0;

  CAMERAREC camera;
  std::memset(&camera, 0, sizeof camera);
  camera.Holiday_Count = 2;
  camera.pHolidays = new HOLIDAYREC[2]();
  std::strcpy(camera.pHolidays[0].Date, "2015-05-01");
  std::strcpy(camera.pHolidays[1].Date, "0000-12-25");
  for (int h = 0; h < 24; ++h) {
    camera.pHolidays[0].Hours[h] = 1 + h % 6;
    camera.pHolidays[1].Hours[h] = h < 8 ? 4 : 1;
  }
  Scripted<CDlgHoliday> holidays;
  holidays.SetHolidayList(&camera, 2);
  EXPECT_EQ(Picture(holidays, "holiday.png"), "");
  delete[] camera.pHolidays;
}

}  // namespace
}  // namespace corvane::system::testing
