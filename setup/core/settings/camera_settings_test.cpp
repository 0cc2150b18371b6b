// Camera sections: limits on counts, a fully populated camera key by key,
// the display keys, holidays, PTZ parity, CameraEx and the network table.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "setup/core/settings/config_data.h"
#include "setup/core/settings/model_on_file.h"
#include "setup/core/settings/test_file.h"

using namespace corvane::testing;

namespace corvane::core::testing {
namespace {

// Alternating hour flags, starting with on % 2: Hours(0) is "0,1,0,1,..." and Hours(1) is
// "1,0,1,0,...". The text has 24 digits and 23 commas, 47 characters, which the holiday limits
// below rely on.
std::string Hours(int on) {
  std::string text;
  for (int h = 0; h < 24; ++h) text += std::string(h ? "," : "") + std::to_string((h + on) % 2);
  return text;
}

const char* const kEvent =
    "UseSchedule=1\nAction=25\nUsePCSpeaker=1\nDwellTime=4000\nPopupPos=3, 4\nRelayValue=2\nRelayDelay=3000\n"
    "UseEmail=1\nAttachImage=1\nSendInterval=60000\nSubject=Camera event\nBody=Look\nUsePhone=0\nUsePreset=0\n"
    "UploadFTP=1\nFTP_DURATION=5\n";

// Camera 3 with every key the saver writes, in the spelling it writes.
std::string FullCamera() {
  // The System keys are input for the load. SaveCamera does not write them, so the round trip
  // drops that section before comparing.
  std::string t = "[System]\nUseEmail=1\nUSE_FTP=1\n[Camera3]\n";
  t += "USE=1\nTYPE=2\nWEBCAMERA_SUBTYPE=4\nStoreImageOnly=1\nStoreImageOnlyTV=1\nStoreImageOnlyNetwork=1\n"
       "PreSave=7\nPostSave=4\nSaveSpeedCtrl=1\nNormalSaveFrame=12\nEventSaveFrame=880\nPICTUREMODE=2\n"
       "COMPRESS_RATE=45\nWEB_COMPRESS_RATE=35\nPT_USE=1\nPT_PORT=3\nPT_ID=9\nPT_NO=11\nPT_NAME=Dome\n"
       "PT_PARITY=o\nPT_SPEED=4800\nPT_DATABIT=7\nPT_STOPBIT=2\nPT_MODE=1\nImage_Resolution=2\n"
       "Web_Resolution=1\nMD_Compare=1\nMD_Count=2\nMD_Value=15\nCheckCheat=1\nMD_Percent=40\n"
       "MD_POS1=1,2,3,4\nMD_POS2=5,6,7,8\nMD_Base=704, 480\nMASK_RCount=1\nMASK_POS1=10,20,30,40\n"
       "MASK_Count=2\nMask_Rect_1=1,1,9,9\nMask_Rect_2=2,2,8,8\nMask_Erase=1\nMask_Height=480\n"
       "Mask_Width=704\nMotion_Event=1\n";
  // Neighbouring days get opposite patterns, and NotifyDay is shifted by one against ScheduleDay,
  // so swapped days or swapped tables would show up as a difference.
  for (int d = 0; d < 7; ++d) t += "ScheduleDay" + std::to_string(d) + "=" + Hours(d) + "\n";
  for (int d = 0; d < 7; ++d) t += "NotifyDay" + std::to_string(d) + "=" + Hours(d + 1) + "\n";
  t += "Bright=101\nContrast=102\nHue=103\nSaturationU=104\nSaturationV=105\nBrightOV=106\nContrastOV=107\n"
       "HueOV=108\nSaturationOV=109\nCAMERA_NAME=Gate\nUseSound=2\nLoss_Event=1\nUSE_PRIORITY=1\n"
       "SELECTFRAME=4\nHoliday_Count=2\nHoliday_Data_1=2024-12-25:" + Hours(0) + "\nHoliday_Data_2=01-01:" +
       Hours(1) + "\nUSE_FTP_UPLOAD=1\nIVA_LIVE=1\nIVA_SEARCH=1\n";
  t += "[CameraEx3]\nKEY1=rtsp://cam/1\nKEY2=554\nKEY3=1\nKEY4=2\nKEY5=3\nKEY6=4\nKEY7=user\nKEY8=pw\n"
       "Cel_PosPort=5\nCel_PTZPort=6\nAUDIO=1\nAudio_Method=2\nAudio_Type=3\nAudio_Index=4\nCONNECT_MODE=1\n"
       "OUTPUT_FORMAT=7\n";
  // All four event sections share one body. Their names differ in form: CAMERA_MOVE_EVENT_3 has an
  // underscore before the number, the others do not.
  for (const char* s : {"EVENT_MOTION3", "EVENT_LOSS3", "CAMERA_MOVE_EVENT_3", "EVENT_IVA3"}) t += std::string("[") + s + "]\n" + kEvent;
  return t;
}

class CameraSettings : public ModelOnFile {
 protected:
  // Puts the text in the file, loads one camera and returns the model's own record, not a copy.
  // Edits made through the reference are therefore what a later SaveCamera writes. The index is
  // 0-based: 2 loads section Camera3.
  CAMERAREC& Load(const std::string& text, int index = 0, int overlay = 0) {
    Open(text);
    model.LoadCamera(index, overlay, 0);
    return model.GetCameraData()[index];
  }
};

// Counts that are too large are not all cut to the maximum. MASK_RCount gives 30 for 31 and 50 but
// 5 for 51 and 60, and MASK_Count keeps 6 but turns 7 into 5. Negative counts become 0.
TEST_F(CameraSettings, CountsAreLimitedToTheRoomOfTheRecord) {
  struct Case {
    const char* key;
    int stored;
    int held;
  };
  const Case cases[] = {
      {"PreSave", 25, 10},  {"PreSave", 10, 10},    {"MD_Count", 80, 50},    {"MD_Count", 50, 50},
      {"MD_Count", -3, 0},  {"MASK_RCount", 60, 5}, {"MASK_RCount", 51, 5}, {"MASK_RCount", 50, 30},
      {"MASK_RCount", 31, 30}, {"MASK_RCount", 30, 30}, {"MASK_RCount", -1, 0}, {"MASK_Count", 7, 5},
      {"MASK_Count", 6, 6}, {"MASK_Count", -2, 0},  {"Holiday_Count", -4, 0}, {"Holiday_Count", 300, 255},
  };
  for (const auto& c : cases) {
    // A new model for each case keeps values of the previous one from leaking in.
    CConfigData fresh;
    PutFile("[Camera1]\n" + std::string(c.key) + "=" + std::to_string(c.stored) + "\n");
    fresh.Init("Tobrin.dat", FALSE);
    fresh.LoadCamera(0, 0, 0);
    const CAMERAREC& cam = fresh.GetCameraData()[0];
    const std::string key = c.key;
    // Any key not named in this chain is read as Holiday_Count, so a new key in the table needs
    // its own branch.
    const int held = key == "PreSave" ? cam.PreSave : key == "MD_Count" ? cam.MD_Count
                   : key == "MASK_RCount" ? cam.MASK_RCount : key == "MASK_Count" ? cam.MASK_Count : cam.Holiday_Count;
    EXPECT_EQ(held, c.held) << c.key << "=" << c.stored;
  }
}

TEST_F(CameraSettings, SaveWritesOnlyTheAreasTheRecordHolds) {
  CAMERAREC& c = Load("[Camera1]\nUSE=1\n");
  c.MASK_RCount = 45;  // as a page might leave it
  c.MD_Count = 70;
  c.MASK_Count = 9;
  // Emptying the file first means that each key found afterwards was written by the saver, not
  // left over from the load.
  PutFile("");
  ASSERT_TRUE(model.SaveCamera(0));
  IniMap saved = IniAsMap(FileText());
  EXPECT_EQ(saved["camera1"]["mask_rcount"], "30");
  // The pair of checks brackets the limit: the thirtieth area is there and the thirty-first is
  // not. Lookups use lower-case names.
  EXPECT_EQ(saved["camera1"].count("mask_pos30"), 1u);
  EXPECT_EQ(saved["camera1"].count("mask_pos31"), 0u);
  EXPECT_EQ(saved["camera1"]["md_count"], "50");
  EXPECT_EQ(saved["camera1"].count("md_pos51"), 0u);
  // A count of 9 is stored as 5, not as the 6 rectangles the record has room for.
  EXPECT_EQ(saved["camera1"]["mask_count"], "5");
}

TEST_F(CameraSettings, AFullCameraSavesBackKeyByKey) {
  const std::string text = FullCamera();
  CAMERAREC& c = Load(text, 2);
  EXPECT_EQ(c.MD_POS[1].right, 7);
  EXPECT_EQ(c.MD_Base[0], 704);
  // Day 6 of NotifyDay was built with Hours(7), and (0 + 7) % 2 is 1.
  EXPECT_EQ(c.NotifyDay[6][0], 1);
  EXPECT_STREQ(c.pHolidays[0].Date, "2024-12-25");
  ASSERT_NE(c.pCameraEx, nullptr);
  EXPECT_EQ(c.pCameraEx->OUTPUT_FORMAT, 7);
  ASSERT_NE(c.pIvaAction->pFtp, nullptr);

  PutFile("");
  ASSERT_TRUE(model.SaveCamera(2));
  IniMap fixture = IniAsMap(text);
  fixture.erase("system");
  IniMap saved = IniAsMap(FileText());
  // Looking up a missing section adds an empty one, which then fails the comparison with the
  // fixture's keys.
  for (const auto& [section, keys] : fixture) EXPECT_EQ(saved[section], keys) << section;
  // Catches sections the saver wrote beyond those of the fixture, which the loop above never
  // visits.
  EXPECT_EQ(saved.size(), fixture.size());
}

// Checks the key sequence at both ends of the section: the first sixteen keys, up to where the PTZ
// keys begin, and the last one.
TEST_F(CameraSettings, TheSaverFollowsTheRecordersKeyOrder) {
  Load(FullCamera(), 2);
  PutFile("");
  ASSERT_TRUE(model.SaveCamera(2));
  const auto keys = KeysOf(FileText(), "Camera3");
  const std::vector<std::string> head = {"USE", "TYPE", "WEBCAMERA_SUBTYPE", "StoreImageOnly", "StoreImageOnlyTV",
                                         "StoreImageOnlyNetwork", "PreSave", "PostSave", "SaveSpeedCtrl",
                                         "NormalSaveFrame", "EventSaveFrame", "PICTUREMODE", "COMPRESS_RATE",
                                         "WEB_COMPRESS_RATE", "PT_USE", "PT_PORT"};
  // Must stop the test when it fails, since the next line forms a range of head.size() keys.
  ASSERT_GE(keys.size(), head.size());
  EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + static_cast<long>(head.size())), head);
  // The IVA event is saved after this key, but into its own section.
  EXPECT_EQ(keys.back(), "IVA_SEARCH");
}

TEST_F(CameraSettings, SaveCameraRefusesWhatItCannotHold) {
  PutFile("[Camera1]\nUSE=1\n");
  model.Init("Tobrin.dat", FALSE);
  // Init alone does not create the camera records, so there is nothing to save yet.
  EXPECT_FALSE(model.SaveCamera(0)) << "cameras not loaded";
  model.LoadCamera(0, 0, 0);
  // Valid indexes are 0 to 31; both neighbours of that range are refused.
  EXPECT_FALSE(model.SaveCamera(32));
  EXPECT_FALSE(model.SaveCamera(-1));
  model.LoadCamera(32, 0, 0);  // changes nothing
  // Neither the refused saves nor the load with index 32 may alter the file.
  EXPECT_EQ(FileText(), "[Camera1]\nUSE=1\n");
}

TEST_F(CameraSettings, OverlayChoosesTheDisplayKeys) {
  const std::string text = "[Camera1]\nDBright=1\nDContrast=2\nDHue=3\nDSaturation=4\n"
                           "DBrightOV=11\nDContrastOV=12\nDHueOV=13\nDSaturationOV=14\n";
  struct Case {
    int overlay;
    int expected[4];
  };
  // Any non-zero overlay selects the OV keys, which is why 5 is tried as well as 1.
  for (const Case& c : {Case{0, {1, 2, 3, 4}}, Case{1, {11, 12, 13, 14}}, Case{5, {11, 12, 13, 14}}}) {
    const CAMERAREC& cam = Load(text, 0, c.overlay);
    EXPECT_EQ(cam.DBright, c.expected[0]) << c.overlay;
    EXPECT_EQ(cam.DContrast, c.expected[1]) << c.overlay;
    EXPECT_EQ(cam.DHue, c.expected[2]) << c.overlay;
    EXPECT_EQ(cam.DSaturation, c.expected[3]) << c.overlay;
  }
  // With the keys absent, each set falls back to its own defaults; one value is checked with the
  // overlay on and one with it off.
  const CAMERAREC& defaults = Load("[Camera1]\nUSE=1\n", 0, 1);
  EXPECT_EQ(defaults.DBright, 127);
  EXPECT_EQ(Load("[Camera1]\nUSE=1\n", 0, 0).DHue, 94);
}

TEST_F(CameraSettings, HolidayDatesAndHoursHaveLimits) {
  const std::string hours24 = Hours(1);  // 47 characters
  struct Case {
    std::string data;
    const char* date;
    int firstHour;
    int lastHour;
  };
  // Date and hours are limited separately. A date of 11 characters is dropped but its hours are
  // kept; hours of 49 characters are dropped but the date is kept. Text without a colon is all
  // date, and a short list such as "5,6" leaves the remaining hours 0.
  const Case cases[] = {
      {"20241225:" + hours24, "20241225", 1, 0},
      {"2024-12-251:" + hours24, "", 1, 0},         // date of 11 characters
      {"2024-12-25:" + hours24 + ",1", "2024-12-25", 0, 0},  // hours of 49 characters
      {"0", "0", 0, 0},                              // the default: no hours
      {"xmas", "xmas", 0, 0},
      {"d:5,6", "d", 5, 0},
  };
  for (const auto& c : cases) {
    const CAMERAREC& cam = Load("[Camera1]\nHoliday_Count=1\nHoliday_Data_1=" + c.data + "\n");
    ASSERT_EQ(cam.Holiday_Count, 1);
    EXPECT_STREQ(cam.pHolidays[0].Date, c.date) << c.data;
    EXPECT_EQ(cam.pHolidays[0].Hours[0], c.firstHour) << c.data;
    EXPECT_EQ(cam.pHolidays[0].Hours[23], c.lastHour) << c.data;
  }
  // A later load with more holidays has room for them all.
  const CAMERAREC& grown = Load("[Camera1]\nHoliday_Count=40\nHoliday_Data_40=late:1\n");
  // The earlier loads held one holiday each, so the array has to grow to 40. The assertion guards
  // the access to element 39, which is Holiday_Data_40.
  ASSERT_EQ(grown.Holiday_Count, 40);
  EXPECT_STREQ(grown.pHolidays[39].Date, "late");
}

TEST_F(CameraSettings, ParityIsTheFirstLetter) {
  struct Case {
    const char* stored;
    char held;
    const char* saved;
  };
  // The letter keeps its case, as "Mark" gives 'M', and a missing key is held and saved as 'n'.
  const Case cases[] = {{"PT_PARITY=even\n", 'e', "e"}, {"PT_PARITY=o\n", 'o', "o"}, {"PT_PARITY=Mark\n", 'M', "M"},
                        {"", 'n', "n"}};
  for (const auto& c : cases) {
    // PT_USE=1 is needed here, because the saver skips PT_PARITY while PTZ is off.
    Load(std::string("[Camera1]\nPT_USE=1\n") + c.stored);
    EXPECT_EQ(model.GetPtzData()[0].PT_PARITY, c.held) << c.stored;
    PutFile("");
    ASSERT_TRUE(model.SaveCamera(0));
    EXPECT_EQ(IniAsMap(FileText())["camera1"]["pt_parity"], c.saved) << c.stored;
  }
}

TEST_F(CameraSettings, CameraTypesAndCompressionDefaults) {
  CAMERAREC& ip = Load("[Camera1]\nTYPE=1\n[CameraEx1]\nOUTPUT_FORMAT=9\n");
  // The default rate depends on the CameraEx output format: 5 for format 9, but 60 for format 8.
  EXPECT_EQ(ip.COMPRESS_RATE, 5);
  EXPECT_EQ(ip.WEB_COMPRESS_RATE, 5);
  EXPECT_EQ(Load("[Camera1]\nTYPE=1\n[CameraEx1]\nOUTPUT_FORMAT=8\n").COMPRESS_RATE, 60);
  // With TYPE 0 the CameraEx section has no effect: the rate is 60 despite format 9, the subtype
  // is held as 0 and no record exists.
  CAMERAREC& analog = Load("[Camera1]\nTYPE=0\nWEBCAMERA_SUBTYPE=3\n[CameraEx1]\nOUTPUT_FORMAT=9\n");
  EXPECT_EQ(analog.COMPRESS_RATE, 60);
  EXPECT_EQ(analog.WEBCAMERA_SUBTYPE, 0);
  EXPECT_EQ(analog.pCameraEx, nullptr);

  CAMERAREC& changed = Load("[Camera1]\nTYPE=1\nWEBCAMERA_SUBTYPE=3\n");
  ASSERT_NE(changed.pCameraEx, nullptr);
  // Changes the type in memory the way a page would; the save then frees the CameraEx record.
  changed.TYPE = 0;
  ASSERT_TRUE(model.SaveCamera(0));
  EXPECT_EQ(changed.pCameraEx, nullptr);
  // The saver writes the subtype as held; forcing it to 0 for TYPE 0 happens on loading, not here.
  EXPECT_EQ(IniAsMap(FileText())["camera1"]["webcamera_subtype"], "3");

  EXPECT_FALSE(model.SaveCameraEx(0, nullptr));
  EXPECT_FALSE(model.SaveCameraEx(32, changed.pCameraEx));
}

TEST_F(CameraSettings, PtzGettersAnswerFromLoadedRecords) {
  Load("[Camera1]\nPT_USE=1\nPT_ID=5\nPT_NAME=Dome\n[Camera2]\nPT_USE=0\nPT_ID=6\n");
  // The second camera has to be loaded before the file is replaced below.
  model.LoadCamera(1, 0, 0);
  // The new file swaps both PT_USE values, so a getter that read the file again would give the
  // opposite answers.
  PutFile("[Camera1]\nPT_USE=0\n[Camera2]\nPT_USE=1\n");
  EXPECT_TRUE(model.IsPtzUsed(0));
  EXPECT_EQ(model.GetPtzId(0), 5);
  // A camera with PTZ off answers -1, although its record was loaded with PT_ID=6.
  EXPECT_EQ(model.GetPtzId(1), -1);
  // Exactly enough for "Dome" and its terminator; with a size of 4 the name does not fit and the
  // result is 0.
  char name[5];
  EXPECT_EQ(model.GetPtzName(0, name, sizeof name), 4);
  EXPECT_STREQ(name, "Dome");
  EXPECT_EQ(model.GetPtzName(0, name, 4), 0) << "no room for the terminator";
}

// Hours not named in the list default to on. An empty list leaves all 24 at 1, while "0,0" clears
// hours 0 and 1, and hour 2 stays 1.
TEST_F(CameraSettings, AnEmptyScheduleDayKeepsEveryHourOn) {
  const CAMERAREC& c = Load("[Camera1]\nScheduleDay3=\nScheduleDay4=0,0\n");
  for (int h = 0; h < 24; ++h) EXPECT_EQ(c.ScheduleDay[3][h], 1);
  EXPECT_EQ(c.ScheduleDay[4][1], 0);
  EXPECT_EQ(c.ScheduleDay[4][2], 1);
}

TEST_F(CameraSettings, ResetCameraTypesDropsCameraEx) {
  Load("[SYSTEM]\nBD_CHANNEL=2\n[Camera1]\nTYPE=1\n[Camera2]\nTYPE=0\n");
  model.LoadCamera(1, 0, 0);
  ASSERT_NE(model.GetCameraData()[0].pCameraEx, nullptr);
  // The call with 1 comes first because it must leave the type alone; the call with 0 then clears
  // the type and drops the record.
  model.ResetCameraTypes(1);
  EXPECT_EQ(model.GetCameraData()[0].TYPE, 1);
  model.ResetCameraTypes(0);
  EXPECT_EQ(model.GetCameraData()[0].TYPE, 0);
  EXPECT_EQ(model.GetCameraData()[0].pCameraEx, nullptr);
}

TEST_F(CameraSettings, NetworkTableKeepsTheChannelsItWasNotAskedFor) {
  PutFile("[NETWORK_CONTROL]\nNET_RESOLUTION_01=3\nNET_RESOLUTION_20=2\n[Camera2]\nImage_Resolution=4\n");
  model.Init("Tobrin.dat", FALSE);
  // Saving is refused until the table has been loaded.
  EXPECT_FALSE(model.SaveNetResolutions());
  // Four channels are asked for, so channel 20 in the file lies outside the request; its value 2
  // must still survive the save.
  model.LoadNetResolutions(4);
  const NETTABLE& t = *model.GetNetResolutionTable();
  EXPECT_EQ(t.ChannelCount, 4);
  EXPECT_EQ(t.Channel[3], 4);
  EXPECT_EQ(t.NetResolution[0], 3);
  // Channel 2 has no key in the file and takes the default of 1.
  EXPECT_EQ(t.NetResolution[1], 1);
  EXPECT_EQ(t.ImageResolution[1], 4);
  ASSERT_TRUE(model.SaveNetResolutions());
  IniMap saved = IniAsMap(FileText());
  // All 32 keys are written, not just the four channels requested, with 1 for those the file did
  // not name.
  EXPECT_EQ(saved["network_control"].size(), 32u);
  EXPECT_EQ(saved["network_control"]["net_resolution_20"], "2");
  EXPECT_EQ(saved["network_control"]["net_resolution_32"], "1");
}

}  // namespace
}  // namespace corvane::core::testing
