// Sensors, VS sensors, relays, sound, the backup schedule and the start-up
// record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/core/settings/config_data.h"
#include "setup/core/settings/model_on_file.h"
#include "setup/core/settings/test_file.h"

using namespace corvane::testing;

namespace corvane::core::testing {
namespace {

// Gives the indexes of the nonzero flags in ascending order, so that a flag array can be compared
// with a plain list: flags 1, 0, 0, 1 give {0, 3}. The caller keeps n within the array, 32 for
// Sen_Camera and 7 for WEEK.
std::vector<int> SetFlags(const int* flags, int n) {
  std::vector<int> set;
  for (int i = 0; i < n; ++i) {
    if (flags[i]) set.push_back(i);
  }
  return set;
}

class DeviceSettings : public ModelOnFile {};

TEST_F(DeviceSettings, SensorCameraListsFollowTheChannelCount) {
  struct Case {
    const char* list;
    int channels;
    std::vector<int> linked;
  };
  // With 16 channels camera 20 is skipped, while -1 ends the list, so the 2 after it is not
  // linked. "31,0" comes out as 0, 31 because flags carry no order. The last case passes 40
  // channels although the record has 32 flags.
  const Case cases[] = {
      {"0, 3, 20", 16, {0, 3}}, {"1,-1,2", 16, {1}}, {"", 16, {}}, {"31,0", 32, {0, 31}}, {"5", 40, {5}},
  };
  for (const auto& c : cases) {
    // Sections count from 1 and indexes from 0, so [Sensor2] is index 1.
    Open(std::string("[Sensor2]\nSENSOR_USE=1\nSen_Camera=") + c.list + "\n");
    model.LoadSensor(c.channels, 1);
    const SENSORREC& s = model.GetSensorData()[1];
    EXPECT_EQ(SetFlags(s.Sen_Camera, 32), c.linked) << c.list;
    EXPECT_EQ(s.CameraCount, static_cast<int>(c.linked.size())) << c.list;
    EXPECT_EQ(s.RunCamera, -1);
  }
}

TEST_F(DeviceSettings, SensorsRoundTripAndAnUnusedOneWritesOneKey) {
  Open("[System]\nUseEmail=1\n[Sensor1]\nSENSOR_USE=1\nSENSOR_TYPE=1\nCheckInterval=30\nSENSOR_POS=Back door\n"
       "Sen_Camera=0, 2, 5\nForceSave=1\nSensor_Event=1\n[EVENT_SENSOR1]\nUseSchedule=1\nAction=1\n"
       "UsePCSpeaker=1\nRelayValue=0\nUseEmail=1\nAttachImage=0\nSendInterval=1000\nSubject=Door\nBody=Open\n"
       "UsePhone=0\nUsePreset=0\n[Sensor2]\nSENSOR_USE=0\nSENSOR_POS=Kept\nSen_Camera=9\n");
  model.LoadSensor(8, 0);
  model.LoadSensor(8, 1);
  const IniMap before = IniAsMap(FileText());
  // Sensor2 starts here without SENSOR_USE, and the save must add just that key to match the old
  // section again. Camera 9 is outside the 8 channels and is not linked by the load, so a save
  // that wrote the list would lose it and fail the last comparison.
  PutFile("[Sensor2]\nSENSOR_POS=Kept\nSen_Camera=9\n");
  ASSERT_TRUE(model.SaveSensor(8, 0));
  ASSERT_TRUE(model.SaveSensor(8, 1));
  IniMap saved = IniAsMap(FileText());
  EXPECT_EQ(saved["sensor1"], before.at("sensor1"));
  EXPECT_EQ(saved["event_sensor1"], before.at("event_sensor1"));
  EXPECT_EQ(saved["sensor2"], before.at("sensor2")) << "an unused sensor writes SENSOR_USE only";
}

TEST_F(DeviceSettings, SensorIndexesOutsideTheTableDoNothing) {
  Open("[Sensor33]\nSENSOR_USE=1\n");
  EXPECT_FALSE(model.SaveSensor(16, 0)) << "no records yet";
  // The index is checked before the table is made, so this load leaves no table behind.
  model.LoadSensor(16, 32);
  EXPECT_EQ(model.GetSensorData(), nullptr);
  // This load makes the table, so the two saves below are refused for their index and not for
  // missing records.
  model.LoadSensor(16, 0);
  EXPECT_FALSE(model.SaveSensor(16, 32));
  EXPECT_FALSE(model.SaveSensor(16, -1));
  EXPECT_EQ(FileText(), "[Sensor33]\nSENSOR_USE=1\n");
}

TEST_F(DeviceSettings, VsSensorsWatchTheirOwnCamera) {
  Open("[VS_SENSOR5]\nSENSOR_USE=1\nSen_Camera=1,2\nSensor_Event=0\n");
  // Zeroed so that pAction starts as null: the load works on whatever pointer the record already
  // holds.
  SENSORREC vs{};
  EXPECT_FALSE(model.GetVsSensor(4, 16, nullptr));
  ASSERT_TRUE(model.GetVsSensor(4, 16, &vs));
  EXPECT_EQ(vs.CameraCount, 2);
  ASSERT_TRUE(model.SaveVsSensor(4, 8, &vs));
  // The two cameras loaded from the file are not written back. Index 4 is saved in [VS_SENSOR5]
  // with its own 0-based number as the only camera.
  EXPECT_EQ(IniAsMap(FileText())["vs_sensor5"]["sen_camera"], "4");
  // The index must be below the count, so 8 of 8 is refused.
  EXPECT_FALSE(model.SaveVsSensor(8, 8, &vs));
  EXPECT_FALSE(model.SaveVsSensor(0, 8, nullptr));
  FreeEventAction(vs.pAction);  // the page owns a VS sensor's action
}

TEST_F(DeviceSettings, RelayCountsAreBoundedAndGrow) {
  struct Case {
    const char* count;
    int loaded;  // relays read from the file
  };
  // A negative count loads nothing, an empty one falls back to 4, and 100000 is cut to 255. With
  // 40 the last relay's section is read too.
  const Case cases[] = {{"6", 6}, {"-3", 0}, {"", 4}, {"100000", 255}, {"40", 40}};
  for (const auto& c : cases) {
    Open(std::string("[SYSTEM]\nRELAYCOUNT=") + c.count + "\n[RELAY1]\nRELAY_NAME=Siren\nTRIGGER_USE=1\n"
         "TRIGGER_VAL=7\n[RELAY2]\nRELAY_NAME=Gate\n[RELAY40]\nRELAY_NAME=Last\n");
    model.LoadRelays();
    const RELAYREC* r = model.GetRelayData();
    ASSERT_NE(r, nullptr);
    // Entry 0 can be read even when no relay was loaded, since the table has room for at least 16.
    EXPECT_STREQ(r[0].RELAY_NAME, c.loaded >= 1 ? "Siren" : "") << c.count;
    EXPECT_EQ(r[0].TRIGGER_VAL, c.loaded >= 1 ? 7 : 0) << c.count;
    for (int i = 2; i < std::min(c.loaded, 16); ++i) EXPECT_STREQ(r[i].RELAY_NAME, "") << c.count;
    if (c.loaded >= 40) {
      EXPECT_STREQ(r[39].RELAY_NAME, "Last") << c.count;
    }
    ASSERT_TRUE(model.SaveRelays());
  }
}

TEST_F(DeviceSettings, RelaysSaveWhatTheTableHolds) {
  Open("[SYSTEM]\nRELAYCOUNT=2\n[RELAY1]\nRELAY_NAME=Siren\n");
  EXPECT_FALSE(model.SaveRelays()) << "no table yet";
  model.LoadRelays();
  PutFile("[SYSTEM]\nRELAYCOUNT=20\n");  // more relays than the table has room for
  ASSERT_TRUE(model.SaveRelays());
  IniMap saved = IniAsMap(FileText());
  EXPECT_EQ(saved["relay1"]["relay_name"], "Siren");
  // The file asks for 20 relays and the table holds 16, so the smaller number is written and
  // RELAY17 never appears.
  EXPECT_EQ(saved.count("relay16"), 1u);
  EXPECT_EQ(saved.count("relay17"), 0u);
}

TEST_F(DeviceSettings, SoundKeysAndTheirDefaults) {
  Open("");
  EXPECT_FALSE(model.SaveSound());
  model.LoadSound(16);
  EXPECT_EQ(model.GetSoundData()->SoundChannel, 1);
  EXPECT_EQ(model.GetSoundData()->SoundVolume, 255);
  Open("[SYSTEM]\nSoundUse=1\nSoundChannel=4\nSoundVolume=90\n");
  model.LoadSound(16);
  model.GetSoundData()->SoundVolume = 91;
  ASSERT_TRUE(model.SaveSound());
  // The whole text is compared: only the volume differs, and the keys keep their order and their
  // line ends.
  EXPECT_EQ(FileText(), "[SYSTEM]\nSoundUse=1\nSoundChannel=4\nSoundVolume=91\n");
}

TEST_F(DeviceSettings, BackupWeeksTimesAndCounts) {
  struct Case {
    const char* week;
    std::vector<int> days;
    const char* saved;
  };
  // -1 ends the list, so day 3 after it is lost, while 7 is no weekday and is only skipped. A
  // repeated day sets the same flag again and is saved once.
  const Case cases[] = {
      {"0, 6", {0, 6}, "0, 6"}, {"1, -1, 3", {1}, "1"}, {"7,2", {2}, "2"}, {"", {}, ""}, {"3,3,3", {3}, "3"},
  };
  for (const auto& c : cases) {
    // Camera 17 is beyond the 16 channels, which leaves two cameras. TYPE1 is 258, or 256 + 2, and
    // is expected back as 2.
    Open(std::string("[BACKUP]\nLEN=1\nWEEK1=") + c.week + "\nTIME1=7,5\nCAMERA1=0, 4, 17\nTYPE1=258\nPATH1=E:\\B\n");
    ASSERT_EQ(model.LoadBackup(16), 1);
    const BACKUPREC& b = model.GetBackupData()[0];
    EXPECT_EQ(SetFlags(b.WEEK, 7), c.days) << c.week;
    EXPECT_EQ(b.TIME[0], 7);
    EXPECT_EQ(b.TIME[1], 5);
    EXPECT_EQ(b.CameraCount, 2);
    EXPECT_EQ(b.TYPE, 2);
    // Emptying the file first makes sure that the keys checked below come from the record and are
    // not left over from the input.
    PutFile("");
    ASSERT_TRUE(model.SaveBackup(1, 16));
    IniMap saved = IniAsMap(FileText());
    EXPECT_EQ(saved["backup"]["week1"], c.saved) << c.week;
    EXPECT_EQ(saved["backup"]["time1"], "07,05");
    EXPECT_EQ(saved["backup"]["camera1"], "0, 4");
  }
}

TEST_F(DeviceSettings, BackupCountsStayWithinTheTable) {
  struct Case {
    const char* len;
    int held;
  };
  // LEN is held between 0 and 20. PATH1 is in the file each time, so an empty first record under
  // LEN 0 or -5 shows that the count decides what is read.
  for (const Case& c : {Case{"0", 0}, Case{"25", 20}, Case{"-5", 0}, Case{"3", 3}}) {
    Open(std::string("[BACKUP]\nLEN=") + c.len + "\nPATH1=first\nPATH20=last\n");
    EXPECT_EQ(model.LoadBackup(16), c.held) << c.len;
    EXPECT_STREQ(model.GetBackupData()[0].PATH, c.held ? "first" : "") << c.len;
    EXPECT_STREQ(model.GetBackupData()[19].PATH, c.held == 20 ? "last" : "") << c.len;
  }
  PutFile("");
  ASSERT_TRUE(model.SaveBackup(25, 16));
  IniMap saved = IniAsMap(FileText());
  EXPECT_EQ(saved["backup"]["len"], "20");
  EXPECT_EQ(saved["backup"].count("path20"), 1u);
  EXPECT_EQ(saved["backup"].count("path21"), 0u);
  ASSERT_TRUE(model.SaveBackup(-2, 16));
  EXPECT_EQ(IniAsMap(FileText())["backup"]["len"], "0");
  // Init alone makes no backup table, so there is nothing to save yet.
  CConfigData fresh;
  fresh.Init("Tobrin.dat", FALSE);
  EXPECT_FALSE(fresh.SaveBackup(1, 16));
}

TEST_F(DeviceSettings, StartupRecordWritesItsThreeNumbers) {
  const std::string text =
      "[GENERAL_SETUP]\nSTARTUP=1\nOVERWRITE=1\nBACKUPEXE=C:\\B.exe\nBACKUPCAP=Backup\n[BACKUP]\nBACKUP_LASTPOS_TOTAL=9\n";
  Open(text);
  EXPECT_FALSE(model.SaveStartup());
  EXPECT_EQ(FileText(), text) << "written without a record";
  model.LoadStartup();
  // A reference into the model's own record: the change to OVERWRITE below is what SaveStartup
  // writes.
  STARTUPREC& s = *model.GetStartupData();
  EXPECT_STREQ(s.BACKUPEXE, "C:\\B.exe");
  EXPECT_EQ(s.BACKUP_LASTPOS_TOTAL, 9);
  PutFile("");
  s.OVERWRITE = 0;
  ASSERT_TRUE(model.SaveStartup());
  // BACKUPEXE and BACKUPCAP were loaded but are not written, and the last position goes to
  // [BACKUP], not to [GENERAL_SETUP]. Lines added to an empty file end in CR LF.
  EXPECT_EQ(FileText(), "[GENERAL_SETUP]\r\nSTARTUP=1\r\nOVERWRITE=0\r\n[BACKUP]\r\nBACKUP_LASTPOS_TOTAL=9\r\n");
}

}  // namespace
}  // namespace corvane::core::testing
