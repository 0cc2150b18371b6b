// A recorder with every channel in use: SYSTEM, 32 cameras with their event
// and CameraEx sections, 32 sensors, 7 relays, 20 backups, the start-up and
// network-table keys. Everything the model loads and saves back must come
// out as the file holds it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "setup/core/settings/config_data.h"
#include "setup/core/settings/test_file.h"

using namespace corvane::testing;

namespace corvane::core::testing {
namespace {

// Loads every record the pages load, then saves every one of them.
void LoadEverything(CConfigData& model) {
  model.Init("Tobrin.dat", FALSE);
  model.LoadAll();
  model.LoadRelays();
  ASSERT_EQ(model.LoadBackup(32), 20);
  model.LoadStartup();
  model.LoadNetResolutions(32);
}

void SaveEverything(CConfigData& model) {
  ASSERT_TRUE(model.SaveSystem());
  ASSERT_TRUE(model.SaveSound());
  for (int i = 0; i < 32; ++i) ASSERT_TRUE(model.SaveCamera(i)) << i;
  for (int i = 0; i < 32; ++i) ASSERT_TRUE(model.SaveSensor(32, i)) << i;
  ASSERT_TRUE(model.SaveRelays());
  ASSERT_TRUE(model.SaveBackup(20, 32));
  ASSERT_TRUE(model.SaveStartup());
  ASSERT_TRUE(model.SaveNetResolutions());
}

TEST(FullSizeFile, LoadsEveryRecord) {
  PutFile(Fixture("FullSize.dat"));
  CConfigData model;
  LoadEverything(model);
  ASSERT_NE(model.GetCameraData(), nullptr);
  const CAMERAREC& c8 = model.GetCameraData()[7];
  EXPECT_STREQ(c8.CAMERA_NAME, "Camera 08");
  ASSERT_NE(c8.pCameraEx, nullptr);
  EXPECT_STREQ(c8.pCameraEx->KEY1, "rtsp://10.0.0.8/stream");
  ASSERT_EQ(c8.Holiday_Count, 2);
  EXPECT_STREQ(c8.pHolidays[1].Date, "2025-01-01");
  ASSERT_NE(c8.pIvaAction->pMail, nullptr);
  EXPECT_STREQ(c8.pIvaAction->pMail->Subject, "Iva on camera 8");
  EXPECT_EQ(c8.DBright, 110);  // BD_OVERLAY is 1: DBrightOV
  EXPECT_EQ(c8.COMPRESS_BITRATE, 2000);
  EXPECT_EQ(model.GetPtzData()[6].PT_PARITY, 'e');
  EXPECT_EQ(model.GetSensorData()[2].CameraCount, 3);
  EXPECT_STREQ(model.GetRelayData()[6].RELAY_NAME, "Siren 7");
  EXPECT_EQ(model.GetBackupData()[19].BACKUP_LASTPOS, 140);
  EXPECT_EQ(model.GetStartupData()->BACKUP_LASTPOS_TOTAL, 140);
  EXPECT_EQ(model.GetSoundData()->SoundChannel, 3);
  EXPECT_EQ(model.GetNetResolutionTable()->NetResolution[31], 32 % 3);
}

TEST(FullSizeFile, SavedIntoAnEmptyFileGivesTheFileBack) {
  const IniMap fixture = IniAsMap(Fixture("FullSize.dat"));
  PutFile(Fixture("FullSize.dat"));
  CConfigData model;
  LoadEverything(model);
  // What the savers read of the file they write: whether CMS is on, and
  // the relay count (which only the recorder writes).
  PutFile("[CMS]\nUSECMS=1\n[SYSTEM]\nRelayCount=7\n");
  SaveEverything(model);
  IniMap saved = IniAsMap(FileText());

  int compared = 0;
  for (const auto& [section, keys] : saved) {
    for (const auto& [key, value] : keys) {
      auto s = fixture.find(section);
      ASSERT_NE(s, fixture.end()) << "section " << section;
      auto k = s->second.find(key);
      ASSERT_NE(k, s->second.end()) << section << "/" << key << " is not in the file";
      EXPECT_EQ(value, k->second) << section << "/" << key;
      ++compared;
    }
  }
  // Keys the recorder writes and the model only reads.
  const std::set<std::string> loadOnly = {"compress_bitrate", "preskips", "dbrightov", "backupexe", "backupcap"};
  for (const auto& [section, keys] : fixture) {
    if (section == "system") continue;  // its load-only keys are the system tests' matter
    for (const auto& [key, value] : keys) {
      const size_t expected = loadOnly.count(key) ? 0u : 1u;
      EXPECT_EQ(saved[section].count(key), expected) << section << "/" << key;
    }
  }
  EXPECT_GT(compared, 5000);
}

TEST(FullSizeFile, SavedOverItselfLeavesEveryByte) {
  const std::string text = Fixture("FullSize.dat");
  PutFile(text);
  CConfigData model;
  LoadEverything(model);
  SaveEverything(model);
  EXPECT_TRUE(FileText() == text) << "the file changed";
}

}  // namespace
}  // namespace corvane::core::testing
