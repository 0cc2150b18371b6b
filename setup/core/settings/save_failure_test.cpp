// Every save of the model over a settings file that cannot be written: a
// read-only file, and a file system that takes no more bytes (a file size
// limit in a child process). The audio input choice beside it (AudioCtrl.ini)
// is saved the same way. Each save must say FALSE and leave the file
// as it was; with the file writable again the same save must go through.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/testing/child_process.h"
#include "setup/core/settings/config_data.h"
#include "setup/core/settings/event_action.h"
#include "setup/core/settings/refused_save_test_support.h"
#include "setup/core/settings/test_file.h"

using namespace corvane::testing;

namespace corvane::core::testing {
namespace {
namespace save_failure_test_local {

namespace fs = std::filesystem;

// Each case changes something of its record, then saves it.
struct SaveCase {
  const char* name;
  std::function<BOOL(CConfigData&)> save;
};

const std::vector<SaveCase>& Saves() {
  static const std::vector<SaveCase> cases = {
      {"system", [](CConfigData& m) {
         std::strcpy(m.GetSystemData()->DVR_NAME, "Changed");
         return m.SaveSystem();
       }},
      {"camera", [](CConfigData& m) {
         m.GetCameraData()[0].PreSave += 1;
         return m.SaveCamera(0);
       }},
      {"camera extension", [](CConfigData& m) {
         CAMERAEXREC record{};
         m.LoadCameraEx(0, &record);
         record.KEY2 += 1;
         return m.SaveCameraEx(0, &record);
       }},
      {"holidays", [](CConfigData& m) {
         CAMERAREC& c = m.GetCameraData()[1];
         delete[] c.pHolidays;
         c.pHolidays = new HOLIDAYREC[1]();
         c.Holiday_Count = 1;
         std::strcpy(c.pHolidays[0].Date, "0704");
         return m.SaveHolidays(1);
       }},
      {"network table", [](CConfigData& m) {
         m.GetNetResolutionTable()->NetResolution[0] ^= 3;
         return m.SaveNetResolutions();
       }},
      {"sensor", [](CConfigData& m) {
         m.GetSensorData()[0].CheckInterval += 1;
         return m.SaveSensor(32, 0);
       }},
      {"VS sensor", [](CConfigData& m) {
         SENSORREC vs{};
         m.GetVsSensor(0, 32, &vs);
         vs.CheckInterval += 1;
         const BOOL saved = m.SaveVsSensor(0, 32, &vs);
         FreeEventAction(vs.pAction);
         return saved;
       }},
      {"relays", [](CConfigData& m) {
         std::strcpy(m.GetRelayData()[0].RELAY_NAME, "Changed");
         return m.SaveRelays();
       }},
      {"sound", [](CConfigData& m) {
         m.GetSoundData()->SoundVolume ^= 1;
         return m.SaveSound();
       }},
      {"event action", [](CConfigData& m) {
         EVENTACTION* action = m.GetSystemData()->pStartupAction;
         action->UseSchedule ^= 1;
         return m.SaveEventMask(kEventStartup, 0, action);
       }},
      {"backup schedule", [](CConfigData& m) {
         m.GetBackupData()[0].TIME[1] ^= 1;
         return m.SaveBackup(20, 32);
       }},
      {"start-up", [](CConfigData& m) {
         m.GetStartupData()->OVERWRITE ^= 1;
         return m.SaveStartup();
       }},
      {"audio input", [](CConfigData& m) {
         const int devices[3] = {2, 5, 7};
         return m.SaveAudioCtrl(devices);
       }},
  };
  return cases;
}

void LoadEverything(CConfigData& model) {
  model.Init("Tobrin.dat", FALSE);
  model.LoadAll();
  model.LoadRelays();
  model.LoadBackup(32);
  model.LoadStartup();
  model.LoadNetResolutions(32);
  model.LoadSound(32);
}

constexpr char kAudioFile[] = "AudioCtrl.ini";

fs::path HostFile(const char* name) { return HostPathOf(WindowsFile(name)); }

fs::path SettingsFile() { return HostFile("Tobrin.dat"); }

// Both files the saves write, whole.
std::string BothFiles() { return FileText() + "\n--\n" + FileText(kAudioFile); }

// Runs every case over a fresh model; bit i set when case i said TRUE.
unsigned SucceededSaves() {
  unsigned succeeded = 0;
  for (size_t i = 0; i < Saves().size(); ++i) {
    CConfigData model;
    LoadEverything(model);
    if (Saves()[i].save(model)) succeeded |= 1u << i;
  }
  return succeeded;
}

// A file system with no room left, as the writer meets it: no file may
// grow beyond a few bytes, so the new settings file cannot be written
// while the old one is read as usual.
DVR_TEST_CHILD(SaveWithoutRoom) {
  if (!LeaveNoRoom()) return 100;
  // The exit code: 0 when every save said FALSE, else 1 + the first that
  // claimed success.
  const unsigned succeeded = SucceededSaves();
  for (size_t i = 0; i < Saves().size(); ++i) {
    if (succeeded & (1u << i)) return static_cast<int>(i) + 1;
  }
  return 0;
}

class SaveFailure : public ::testing::Test {
 protected:
  void SetUp() override {
    PutFile(Fixture("FullSize.dat"));
    PutFile("[SOUND_IN]\nNUMOFDEVICE=1\nIDS_00=0\nIDS_01=0\n", kAudioFile);
    before_ = BothFiles();
  }
  std::string before_;
};

TEST_F(SaveFailure, ReadOnlyFileFailsEverySaveAndStaysWhole) {
  {
    const ReadOnly settings = ReadOnly::At(WindowsFile());
    const ReadOnly audio = ReadOnly::At(WindowsFile(kAudioFile));
    for (size_t i = 0; i < Saves().size(); ++i) {
      SCOPED_TRACE(Saves()[i].name);
      CConfigData model;
      LoadEverything(model);
      EXPECT_FALSE(Saves()[i].save(model));
      EXPECT_TRUE(BothFiles() == before_) << "a file changed";
    }
  }
  // Writable again, each save goes through and changes a file: the
  // failures above were the files', not the cases'.
  const std::string settings = FileText(), audio = FileText(kAudioFile);
  for (size_t i = 0; i < Saves().size(); ++i) {
    SCOPED_TRACE(Saves()[i].name);
    PutFile(settings);
    PutFile(audio, kAudioFile);
    CConfigData model;
    LoadEverything(model);
    EXPECT_TRUE(Saves()[i].save(model));
    EXPECT_FALSE(BothFiles() == before_) << "the case changed nothing";
  }
}

TEST_F(SaveFailure, FullFileSystemFailsEverySaveAndLeavesTheFileWhole) {
  const pid_t child = dvr::testing::SpawnChild("SaveWithoutRoom");
  ASSERT_GT(child, 0);
  const int result = dvr::testing::WaitChildFor(child, 120);
  EXPECT_EQ(result, 0) << (result > 0 && result <= static_cast<int>(Saves().size())
                               ? std::string("claimed success: ") + Saves()[result - 1].name
                               : "child failed");
  EXPECT_TRUE(BothFiles() == before_) << "a file changed";
  std::vector<std::string> leftovers;
  for (const auto& e : fs::directory_iterator(SettingsFile().parent_path())) {
    if (e.path() != SettingsFile() && e.path() != HostFile(kAudioFile)) {
      leftovers.push_back(e.path().filename().string());
    }
  }
  EXPECT_TRUE(leftovers.empty()) << leftovers.front();
}

}  // namespace save_failure_test_local
}  // namespace
}  // namespace corvane::core::testing
