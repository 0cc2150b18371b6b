// Life cycle and the single-key getters and setters of the settings model.
#include <gtest/gtest.h>

#include <string>

#include "platform/registry/registry.h"
#include "setup/core/settings/config_data.h"
#include "setup/core/settings/model_on_file.h"
#include "setup/core/settings/test_file.h"

using namespace corvane::testing;

namespace corvane::core::testing {
namespace {

// Adds nothing of its own; the `model` used in the tests comes from the base class.
class Accessors : public ModelOnFile {};

// The second argument of Init selects the registry root: FALSE gives the current user, TRUE the
// local machine. A second Init replaces both path and root.
TEST_F(Accessors, InitPointsAtTheWindowsDirectoryAndPicksTheUserRoot) {
  model.Init("Tobrin.dat", FALSE);
  EXPECT_EQ(model.GetPath(), "C:\\Windows\\Tobrin.dat");
  EXPECT_EQ(model.GetUserRoot(), HKEY_CURRENT_USER);
  model.Init("tobrin.tmp", TRUE);
  EXPECT_EQ(model.GetPath(), "C:\\Windows\\tobrin.tmp");
  EXPECT_EQ(model.GetUserRoot(), HKEY_LOCAL_MACHINE);
}

// The record getters return null until something has been loaded, so callers have to load first or
// test the pointer.
TEST_F(Accessors, NewHolderHasNothingLoaded) {
  EXPECT_EQ(model.GetSystemData(), nullptr);
  EXPECT_EQ(model.GetCameraData(), nullptr);
  EXPECT_EQ(model.GetSensorData(), nullptr);
  EXPECT_EQ(model.GetRelayData(), nullptr);
}

// Each row gives the file text and the expected counts. 264 channels come out as 8, which is 264 -
// 256, while 40 is limited to 32. Relay counts of 10 and 10 stay as they are one by one, but their
// sum of 20 is limited to 16.
TEST_F(Accessors, CountsAreLimitedToTheRecordsRoom) {
  struct Case {
    const char* file;
    int channels, sensors, relaysAll, relays, relaysEx;
  } cases[] = {
      {"", 16, 16, 4, 4, 0},
      {"[system]\nbd_channel=8\n", 8, 16, 4, 4, 0},  // names in any case
      {"[SYSTEM]\nBD_CHANNEL=264\nSensorCount=40\n", 8, 32, 4, 4, 0},
      {"[System]\nBD_CHANNEL=40\nRelayCount=10\nRelayExCount=10\n", 32, 16, 16, 10, 10},
      {"[SYSTEM]\nRELAYCOUNT=2\nRELAYEXCOUNT=1\n", 16, 16, 3, 2, 1},
  };
  for (const auto& c : cases) {
    PutFile(c.file);
    // Hides the fixture's model, so every row starts with nothing loaded.
    CConfigData model;
    model.Init("Tobrin.dat", FALSE);
    // The first pass reads through to the file, the second uses the loaded record; both must give
    // the same counts.
    for (int loaded = 0; loaded < 2; ++loaded) {
      if (loaded) model.LoadSystem();
      SCOPED_TRACE(std::string(c.file) + (loaded ? " (loaded)" : " (file)"));
      EXPECT_EQ(model.GetChannelCount(), c.channels);
      EXPECT_EQ(model.GetSensorCount(), c.sensors);
      EXPECT_EQ(model.GetRelayCount(0), c.relaysAll);
      EXPECT_EQ(model.GetRelayCount(1), c.relays);
      EXPECT_EQ(model.GetRelayCount(2), c.relaysEx);
      // A selector other than 0, 1 or 2 gives 0.
      EXPECT_EQ(model.GetRelayCount(5), 0);
    }
  }
}

// The file is replaced after loading. Board type, image format, video sort and overlay must still
// show the old values, while the board subtype and the e-mail flag must show the new ones.
TEST_F(Accessors, CachedGettersKeepTheLoadedValuesFileGettersSeeChanges) {
  Open("[SYSTEM]\nBD_TYPE=5\nBD_TYPE_SUB=7\nIMAGE_FORMAT=3\nVideoSort=1\nBD_OVERLAY=1\nUseEmail=1\n");
  model.LoadSystem();
  PutFile("[SYSTEM]\nBD_TYPE=6\nBD_TYPE_SUB=8\nIMAGE_FORMAT=4\nVideoSort=0\nBD_OVERLAY=0\nUseEmail=0\n");
  EXPECT_EQ(model.GetBoardType(), 5);
  EXPECT_EQ(model.GetImageFormat(), 3);
  EXPECT_EQ(model.GetVideoSort(), 1);
  EXPECT_EQ(model.GetBoardOverlay(), 1);
  EXPECT_EQ(model.GetBoardSubType(), 8);
  EXPECT_EQ(model.GetUseEmail(), 0);
}

TEST_F(Accessors, DefaultsWithoutAFile) {
  model.Init("Tobrin.dat", FALSE);
  EXPECT_EQ(model.GetBoardType(), 2);
  EXPECT_EQ(model.GetBoardSubType(), 2);
  EXPECT_EQ(model.GetImageFormat(), 1);
  EXPECT_EQ(model.GetOverlayInterUpdate(), 0);
  EXPECT_EQ(model.GetAdminPw(), 0);
  EXPECT_EQ(model.GetUseCms(), 0);
  EXPECT_EQ(model.GetBackupCount(), 0);
  EXPECT_EQ(model.GetVersionText(), "");
}

// ReadBoardOverlay remembers its first result. GetBoardOverlay reads the file again here, because
// LoadSystem has not run.
TEST_F(Accessors, ReadBoardOverlayKeepsItsFirstAnswer) {
  Open("[SYSTEM]\nBD_OVERLAY=3\n");
  EXPECT_EQ(model.ReadBoardOverlay(), 3);
  PutFile("[SYSTEM]\nBD_OVERLAY=5\n");
  EXPECT_EQ(model.ReadBoardOverlay(), 3);
  EXPECT_EQ(model.GetBoardOverlay(), 5);
}

TEST_F(Accessors, TextKeysAndFreeKeys) {
  Open("[SYSTEM]\nAlluser=1\nAllUser=1\nHybrid_use=2\nOVR_INTER_UPDATE=4\nADMINPW=1\n"
       "Version_type=3.10.2\nDAYLIMITOFDB=30\nExternalPort=8080\nUseEmail=1\nUSE_FTP=1\n"
       "[CMS]\nUSECMS=1\n[BACKUP]\nLEN=3\n[Camera2]\nWeb_PT_TYPE=4\n");
  EXPECT_EQ(model.GetAllUser(), 1);
  EXPECT_EQ(model.GetAllUserText(), 1);
  EXPECT_EQ(model.GetHybridUse(), 2);
  EXPECT_EQ(model.GetOverlayInterUpdate(), 4);
  EXPECT_EQ(model.GetAdminPw(), 1);
  EXPECT_EQ(model.GetUseCms(), 1);
  EXPECT_EQ(model.GetBackupCount(), 3);
  // Cameras are counted from 0 in the calls and from 1 in the section names, so camera 1 reads
  // [Camera2].
  EXPECT_EQ(model.GetWebPtzType(1), 4);
  EXPECT_EQ(model.GetUseEmail(), 1);
  EXPECT_EQ(model.GetUseFtp(), 1);
  EXPECT_TRUE(model.IsEmailEnabled());
  EXPECT_EQ(model.GetDayLimitOfDb(), 30);
  EXPECT_EQ(model.GetExternalPort(), 8080);
  // Filled with -1 so that a part which GetVersion does not set would be noticed.
  int version[3] = {-1, -1, -1};
  model.GetVersion(version);
  EXPECT_EQ(version[0], 3);
  EXPECT_EQ(version[1], 10);
  EXPECT_EQ(version[2], 2);
}

// A value of 2 must count as off, so a plain test for non-zero would fail here. The model's method
// and the free function that takes a path have to agree.
TEST_F(Accessors, EmailEnabledOnlyForOne) {
  for (auto [text, on] : {std::pair{"1", TRUE}, {"2", FALSE}, {"0", FALSE}}) {
    Open(std::string("[SYSTEM]\nUseEmail=") + text + "\n");
    EXPECT_EQ(model.IsEmailEnabled(), on) << text;
    EXPECT_EQ(IsEmailEnabledInFile(WindowsFile().c_str()), on) << text;
  }
}

TEST_F(Accessors, VersionTextIsCutAndAnEmptyOneLeavesTheOutput) {
  Open("[SYSTEM]\nVersion_type=" + std::string(60, '9') + "\n");
  // Of the 60 characters in the file, 48 are kept.
  EXPECT_EQ(model.GetVersionText(), std::string(48, '9'));
  Open("[SYSTEM]\n");
  // With no version text GetVersion must not write to the array, so the caller's own values
  // remain.
  int version[3] = {7, 8, 9};
  model.GetVersion(version);
  EXPECT_EQ(version[0], 7);
  EXPECT_EQ(version[2], 9);
}

// No save call follows the setters; the file is read back at once, and an unrelated key must have
// survived.
TEST_F(Accessors, SettersWriteAtOnce) {
  Open("[SYSTEM]\nDVR_NAME=keep\n");
  EXPECT_TRUE(model.SetDayLimitOfDb(45));
  EXPECT_TRUE(model.SetExternalPort(9000));
  IniMap file = IniAsMap(FileText());
  // The map is looked up with lower-case section and key names, whatever case the file uses.
  EXPECT_EQ(file["system"]["daylimitofdb"], "45");
  EXPECT_EQ(file["system"]["externalport"], "9000");
  EXPECT_EQ(file["system"]["dvr_name"], "keep");
}

TEST_F(Accessors, PtzReads) {
  Open("[CAMERA1]\nPT_USE=1\nPT_ID=12\nPT_NAME=Pelco-D\n[Camera2]\nPT_USE=0\nPT_ID=5\n"
       "[Camera3]\nPT_USE=1\n");
  char name[32] = {};
  EXPECT_TRUE(model.IsPtzUsed(0));
  EXPECT_EQ(model.GetPtzId(0), 12);
  EXPECT_EQ(model.GetPtzName(0, name, sizeof name), 7);
  EXPECT_STREQ(name, "Pelco-D");
  // "Pelco-D" has 7 characters and needs 8 bytes. A buffer of 7 gives 0 rather than a shortened
  // name, and 8 is just enough.
  EXPECT_EQ(model.GetPtzName(0, name, 7), 0);  // no room for the terminator
  EXPECT_EQ(model.GetPtzName(0, name, 8), 7);
  EXPECT_FALSE(model.IsPtzUsed(1));
  // Camera 1 has PT_ID=5 in the file, but PT_USE=0 makes the ID read as -1.
  EXPECT_EQ(model.GetPtzId(1), -1);
  EXPECT_EQ(model.GetPtzName(1, name, sizeof name), 0);
  // A camera in use without a PT_NAME gets a default text of 10 characters.
  EXPECT_EQ(model.GetPtzName(2, name, sizeof name), 10);
  EXPECT_STREQ(name, "NO PANTILT");
  // The valid cameras are 0 to 31; these are the first values outside on either side.
  for (int camera : {-1, 32}) {
    EXPECT_FALSE(model.IsPtzUsed(camera));
    EXPECT_EQ(model.GetPtzId(camera), -1);
    EXPECT_EQ(model.GetPtzName(camera, name, sizeof name), 0);
  }
}

TEST_F(Accessors, EnableResolutionsFromFileAndRecord) {
  Open("[SYSTEM]\nVideoSort=1\nEnableResolutions1=7,8,9,10,11,12\nEnableResolutionStrings1=1,2\n");
  int values[5];
  int strings[5];
  model.GetEnableResolutions(0, 5, values, strings);
  // Six values are in the file and five are asked for, so the 12 is dropped. The strings list has
  // only two, and the rest become 0.
  EXPECT_EQ(std::vector<int>(values, values + 5), (std::vector<int>{7, 8, 9, 10, 11}));
  EXPECT_EQ(std::vector<int>(strings, strings + 5), (std::vector<int>{1, 2, 0, 0, 0}));
  model.GetEnableResolutions(1, 5, values, strings);
  // The file has no list for set 1, so the default 1, 3, 5 appears, with -1 in the unused places.
  EXPECT_EQ(std::vector<int>(values, values + 5), (std::vector<int>{1, 3, 5, -1, -1}));
  EXPECT_EQ(std::vector<int>(strings, strings + 5), (std::vector<int>{0, 0, 0, 0, 0}));
  // Loaded: the record's set (chosen by VideoSort) whatever `set` says.
  model.LoadSystem();
  // 42 marks entries that must stay untouched or be overwritten.
  int few[2] = {42, 42};
  int fewStrings[3] = {42, 42, 42};
  model.GetEnableResolutions(0, 2, few, fewStrings);
  // Set 0 is asked for, yet the values are those of set 1 because VideoSort is 1.
  EXPECT_EQ(few[0], 1);
  EXPECT_EQ(few[1], 3);
  EXPECT_EQ(fewStrings[2], 42);  // only `count` entries are touched
}

TEST_F(Accessors, AudioCtrlLivesBesideTheSettingsFile) {
  Open("");
  // The order is the device count, then the two IDs.
  const int written[3] = {2, 5, 7};
  model.SaveAudioCtrl(written);
  IniMap audio = IniAsMap(FileText("AudioCtrl.ini"));
  EXPECT_EQ(audio["sound_in"]["numofdevice"], "2");
  EXPECT_EQ(audio["sound_in"]["ids_00"], "5");
  EXPECT_EQ(audio["sound_in"]["ids_01"], "7");
  int read[3] = {};
  model.LoadAudioCtrl(read);
  EXPECT_EQ(std::vector<int>(read, read + 3), (std::vector<int>{2, 5, 7}));

  // Without Init there is no settings path, so loading returns before it writes anything.
  CConfigData unset;
  int untouched[3] = {9, 9, 9};
  unset.LoadAudioCtrl(untouched);
  EXPECT_EQ(untouched[0], 9);
}

}  // namespace
}  // namespace corvane::core::testing
