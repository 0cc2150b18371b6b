// A camera's CameraEx section through its one reader, and the camera
// page's other keys: defaults, what each load leaves alone, text limits and
// saves that replace the file together or not at all.
#include "setup/core/settings/camera_ex_section.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/core/settings/camera_page_settings.h"
#include "setup/core/settings/refused_save_test_support.h"
#include "setup/core/settings/test_file.h"

// Named after the file: its names stay its own when a unity build compiles
// it together with the other settings tests.
namespace camera_ex_section_test {
namespace {

using corvane::CameraExSection;
using corvane::testing::FileText;
using corvane::testing::IniAsMap;
using corvane::testing::PutFile;
using corvane::testing::ReadOnly;
using corvane::testing::WindowsFile;
namespace page = corvane::camera_page_settings;

// Each test puts a small profile text in place, runs the settings code on it through
// WindowsFile(), and compares the returned values or the file text. The section tests go through
// CameraExSection, and the remaining ones through the camera page's free functions. Indexes passed
// in are 0-based while section names count from 1, so index 1 reads CameraEx2 or Camera2. The save
// tests run twice, once normally and once with the file made read-only, where the save has to fail
// and leave the text as it was.
constexpr char kSection[] =
    "[CameraEx2]\nKEY1=10.0.0.7\nKEY2=80\nKEY7=admin\nKEY8=secret\nAudio_Method=2\nAudio_Type=3\nAudio_Index=4\n"
    "CONNECT_MODE=1\nKEY11=5\n";

// The marks 7, 8, 9 and 6 differ from what the file holds and from the defaults used, so a result
// shows whether a field was loaded or left alone.
CAMERAEXREC Marked() {
  CAMERAEXREC r{};
  r.Audio_Method = 7;
  r.Audio_Type = 8;
  r.Audio_Index = 9;
  r.OUTPUT_FORMAT = 6;
  return r;
}

TEST(CameraExSection, EachLoadTakesItsKeysAndLeavesTheRest) {
  struct Case {
    const char* name;
    std::string extra;  // appended to the section
    CameraExSection::Load how;
    // Expected record values after the load; 7, 8, 9 are the marks of Marked(), and 2, 3, 4 come
    // from the file.
    int method, type, index, format;
  } cases[] = {
      {"the model's load takes every key", "", {}, 2, 3, 4, 0},
      {"the page's reload keeps its audio source", "", {false, 0}, 7, 8, 9, 0},
      {"a format never stored takes the default", "", {false, 3}, 7, 8, 9, 3},
      {"a stored format wins over the default", "OUTPUT_FORMAT=1\n", {false, 3}, 7, 8, 9, 1},
  };
  for (const Case& c : cases) {
    // CameraEx2 is the sole section in the text, so a line appended at the end still belongs to
    // it.
    PutFile(kSection + c.extra);
    CAMERAEXREC r = Marked();
    CameraExSection(WindowsFile(), 1).LoadRecord(r, c.how);
    EXPECT_STREQ(r.KEY1, "10.0.0.7") << c.name;
    EXPECT_EQ(r.KEY2, 80) << c.name;
    EXPECT_STREQ(r.KEY8, "secret") << c.name;
    EXPECT_EQ(r.CONNECT_MODE, 1) << c.name;
    EXPECT_EQ(r.Audio_Method, c.method) << c.name;
    EXPECT_EQ(r.Audio_Type, c.type) << c.name;
    EXPECT_EQ(r.Audio_Index, c.index) << c.name;
    // The mark 6 is expected in no case: the load sets OUTPUT_FORMAT even when the file has no
    // such key, from the default it was given.
    EXPECT_EQ(r.OUTPUT_FORMAT, c.format) << c.name;
  }
}

// One 300-character login is cut at three different lengths, depending on the way it is read.
TEST(CameraExSection, LongTextsAreCutToTheFieldOrTheReadLimit) {
  const std::string user(300, 'u');
  PutFile("[CameraEx1]\nKEY7=" + user + "\n");
  const CameraExSection ex(WindowsFile(), 0);
  CAMERAEXREC r{};
  ex.LoadRecord(r, {});
  EXPECT_EQ(std::string(r.KEY7), std::string(49, 'u')) << "the record's field holds 49";
  EXPECT_EQ(ex.User(), std::string(255, 'u')) << "the network preview's login holds 255";
  // The limit counts the terminator, so 255 gives 254 characters, just as the standard limit of
  // 256 gives 255.
  EXPECT_EQ(ex.Text("KEY7", "", 255), std::string(254, 'u'));
  EXPECT_EQ(ex.Text("MISSING", "dflt"), "dflt");
}

TEST(CameraExSection, NetworkKeysAndTheStoredFormat) {
  // The std::string around kSection makes the + a string join; two character arrays cannot be
  // added. Camera 3 gets a blank format and camera 4 a stored 0, the two cases HasOutputFormat has
  // to tell apart.
  PutFile(std::string(kSection) + "[CameraEx3]\nOUTPUT_FORMAT=\n[CameraEx4]\nOUTPUT_FORMAT=0\n");
  const CameraExSection second(WindowsFile(), 1);
  EXPECT_EQ(second.Address(), "10.0.0.7");
  EXPECT_EQ(second.User(), "admin");
  EXPECT_EQ(second.Password(), "secret");
  EXPECT_EQ(second.RemoteCamera(), 5);
  // The file has no CameraEx1 section, so the default 0 comes back.
  EXPECT_EQ(CameraExSection(WindowsFile(), 0).RemoteCamera(), 0);
  EXPECT_FALSE(second.HasOutputFormat()) << "no key";
  EXPECT_FALSE(CameraExSection(WindowsFile(), 2).HasOutputFormat()) << "an empty key";
  EXPECT_TRUE(CameraExSection(WindowsFile(), 3).HasOutputFormat()) << "0 is a choice";
}

// Camera 2 shares with a count of 4, which covers cameras 1, 3 and 4. Sections 3 and 4 do not
// exist beforehand and have to be created by the save.
TEST(CameraExSection, ShareAddressWritesTheOtherCamerasOnly) {
  PutFile("[CameraEx1]\nKEY1=old\n[CameraEx2]\nKEY1=10.0.0.7\nCONNECT_MODE=1\n[CameraEx5]\nKEY1=far\n");
  ASSERT_TRUE(CameraExSection(WindowsFile(), 1).ShareAddress(4, "10.0.0.7", 1));
  // The map is looked up with lower-case section and key names, whatever their case in the file.
  const auto file = IniAsMap(FileText());
  for (const char* other : {"cameraex1", "cameraex3", "cameraex4"}) {
    EXPECT_EQ(file.at(other).at("key1"), "10.0.0.7") << other;
    EXPECT_EQ(file.at(other).at("connect_mode"), "1") << other;
  }
  EXPECT_EQ(file.at("cameraex5").at("key1"), "far") << "beyond the count";

  const std::string before = FileText();
  ReadOnly refused = ReadOnly::At(WindowsFile());
  // The values differ from those stored, so even a partly written file would show in the text
  // comparison.
  EXPECT_FALSE(CameraExSection(WindowsFile(), 0).ShareAddress(4, "other", 0));
  EXPECT_EQ(FileText(), before);
}

// Every case loads camera 2 with a limit of 3, so a stored count of 4 yields three entries, and a
// count of -2 yields none although an entry key exists.
TEST(CameraPresetTour, LoadKeepsTheLimitAndOddEntries) {
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::pair<int, int>> entries;
  } cases[] = {
      {"no tour", "[Camera2]\nTYPE=0\n", {}},
      {"two entries", "[Camera2]\nPT_PROTOURCNT=2\nPT_PROTOURCMD1= 3, 10\nPT_PROTOURCMD2= 4, 20\n", {{3, 10}, {4, 20}}},
      {"a negative count", "[Camera2]\nPT_PROTOURCNT=-2\nPT_PROTOURCMD1= 3, 10\n", {}},
      {"cut to the limit", "[Camera2]\nPT_PROTOURCNT=4\nPT_PROTOURCMD1=1,1\nPT_PROTOURCMD2=2,2\nPT_PROTOURCMD3=3,3\n",
       {{1, 1}, {2, 2}, {3, 3}}},
      {"a lone preset keeps it, term 0", "[Camera2]\nPT_PROTOURCNT=1\nPT_PROTOURCMD1=9\n", {{9, 0}}},
      {"a missing entry is zero", "[Camera2]\nPT_PROTOURCNT=1\n", {{0, 0}}},
  };
  for (const Case& c : cases) {
    PutFile(c.file);
    std::vector<std::pair<int, int>> read;
    // Entries are copied into pairs so that the whole list can be compared with the expected one
    // at once.
    for (const auto& e : page::LoadPresetTour(WindowsFile(), 1, 3)) read.emplace_back(e.preset, e.term);
    EXPECT_EQ(read, c.entries) << c.name;
  }
}

TEST(CameraPresetTour, SaveReplacesTheTourTogetherOrNotAtAll) {
  PutFile("[Camera2]\nTYPE=1\nPT_PROTOURCNT=1\nPT_PROTOURCMD1= 5, 5\n");
  ASSERT_TRUE(page::SavePresetTour(WindowsFile(), 1, {{3, 10}, {4, 20}}));
  // The blank after the equals sign is part of the check, since the save writes one before each
  // preset.
  EXPECT_NE(FileText().find("PT_PROTOURCMD2= 4, 20"), std::string::npos) << FileText();
  const auto tour = page::LoadPresetTour(WindowsFile(), 1, 10);
  ASSERT_EQ(tour.size(), 2U);
  EXPECT_EQ(tour[1].preset, 4);
  // TYPE shares the section with the tour and has to survive the save.
  EXPECT_EQ(IniAsMap(FileText()).at("camera2").at("type"), "1");

  const std::string before = FileText();
  ReadOnly refused = ReadOnly::At(WindowsFile());
  EXPECT_FALSE(page::SavePresetTour(WindowsFile(), 1, {{1, 1}}));
  EXPECT_EQ(FileText(), before);
}

TEST(CameraPageSettings, SystemKeysHaveTheirDefaults) {
  PutFile("[SYSTEM]\nChannel=4\n[Camera1]\nTYPE=3\n");
  const std::string f = WindowsFile();
  EXPECT_EQ(page::LoadSoundUse(f), 1);
  EXPECT_EQ(page::LoadWebcamAllowCount(f), 16);
  // None of the three keys is in the file and each defaults to 0, so the sum is 0.
  EXPECT_EQ(page::LoadBoardType(f) + page::LoadBoardSubType(f) + page::LoadSoundChannels(f), 0);
  EXPECT_EQ(page::LoadCameraType(f, 0), 3);
  // Web_Resolution is absent, so the caller's own default of 7 comes back.
  EXPECT_EQ(page::LoadWebResolution(f, 0, 7), 7);
  PutFile("[System]\nSoundUse=0\nWEBCAMERA_ALLOW_COUNT=4\nBD_TYPE=3\nBD_TYPE_SUB=1\nSoundChannel=8\n");
  EXPECT_EQ(page::LoadSoundUse(f), 0) << "System and SYSTEM are one section";
  EXPECT_EQ(page::LoadWebcamAllowCount(f), 4);
  EXPECT_EQ(page::LoadBoardType(f), 3);
  EXPECT_EQ(page::LoadBoardSubType(f), 1);
  EXPECT_EQ(page::LoadSoundChannels(f), 8);
}

}  // namespace
}  // namespace camera_ex_section_test
