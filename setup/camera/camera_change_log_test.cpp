// The camera change-log text and the records written for it.
#include "setup/camera/camera_change_log.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <vector>

#include "outside/vizedod/ordinals.h"
#include "platform/files/host_path.h"
#include "setup/core/settings/event_action.h"

namespace corvane::camera::testing {
namespace {

// Gives the tests one filled camera with its PTZ record and settings, which Text turns into the
// log text. The camera points to action_, so parts put into action_ show up in the text without a
// change to the camera itself.
class ChangeLog : public ::testing::Test {
 protected:
  void SetUp() override {
    // The mode names come from the skin, so it has to be loaded before a test asks for a text.
    ASSERT_EQ(Vizedod_1("C:\\Program Files\\DVR\\skin\\Corvane.ini", nullptr, 0), 1);
    // The example's camera: a used board camera recording in modes 1 and 3
    // at 15 pictures a second, quality 5.
    cam_.USE = 1;
    cam_.StoreImageOnlyNetwork = 1;
    // Day 0 hour 0 and day 6 hour 23 are the two ends of the schedule table, so the scan for modes
    // has to cover all of it.
    cam_.ScheduleDay[0][0] = 1;
    cam_.ScheduleDay[6][23] = 3;
    cam_.Contrast = 110;
    cam_.Image_Resolution = 2;
    cam_.SaveSpeedCtrl = 1;
    cam_.NormalSaveFrame = 150;
    cam_.COMPRESS_RATE = 5;
    cam_.pMotionAction = &action_;
  }
  std::string Text() const { return CameraLogText(cam_, ptz_, settings_); }
  // Looks the text up by id as the log code does, so the expected strings do not depend on the
  // skin's wording.
  static std::string Skin(int id) { return Vizedod_54(id, 1); }

  CAMERAREC cam_{};
  PTZREC ptz_{};
  EVENTACTION action_{};
  CameraLogSettings settings_{"admin", 0, 1};
};

TEST_F(ChangeLog, TheExampleText) {
  // From the fixture: 150 tenths give 15, size 2 under video standard 0 gives 704x480, and the six
  // X marks after the modes are motion, alarm, relay, mail, phone and PTZ.
  EXPECT_EQ(Text(), "admin, O, X, " + Skin(120) + " /" + Skin(122) + ", X, X, X, X, X, X, 110, 704x480, 15, 5, TRUE");
}

TEST_F(ChangeLog, PiecesByTheRecord) {
  struct Case {
    const char* what;
    std::function<void(CAMERAREC&, PTZREC&, CameraLogSettings&)> change;
    std::string expected;
  };
  // Linked in by pointer through action_, so these have to live until the loop below is done.
  ALARMACTION alarm{0x40};
  RELAYACTION relay{};
  MAILACTION mail{};
  PHONEACTION phone{};
  const std::string modes = Skin(120) + " /" + Skin(122) + ", ";
  const std::string head = "admin, O, X, " + modes;
  const Case cases[] = {
      {"speed 0.5", [](auto& c, auto&, auto&) { c.NormalSaveFrame = 5; }, head + "X, X, X, X, X, X, 110, 704x480, 0.5, 5, TRUE"},
      {"speed 30", [](auto& c, auto&, auto&) { c.NormalSaveFrame = 300; }, head + "X, X, X, X, X, X, 110, 704x480, 30, 5, TRUE"},
      {"speed above 30", [](auto& c, auto&, auto&) { c.NormalSaveFrame = 301; }, head + "X, X, X, X, X, X, 110, 704x480, Max, 5, TRUE"},
      {"no speed control", [](auto& c, auto&, auto&) { c.SaveSpeedCtrl = 0; }, head + "X, X, X, X, X, X, 110, 704x480, Auto(Max), 5, TRUE"},
      {"no schedule mode", [](auto& c, auto&, auto&) { std::memset(c.ScheduleDay, 0, sizeof c.ScheduleDay); },
       "admin, O, X, , X, X, X, X, X, X, 110, 704x480, 15, 5, TRUE"},
      {"576 lines, low resolution", [](auto& c, auto&, auto& s) { c.Image_Resolution = 0; s.videoSort = 1; },
       head + "X, X, X, X, X, X, 110, 352x288, 15, 5, TRUE"},
      {"an unknown resolution adds nothing", [](auto& c, auto&, auto&) { c.Image_Resolution = 7; },
       head + "X, X, X, X, X, X, 110, 15, 5, TRUE"},
      {"an IP camera", [](auto& c, auto&, auto&) { c.TYPE = 8; c.Web_Resolution = 3; c.WEB_COMPRESS_RATE = 70; c.USE = 0; },
       head + "X, X, X, X, X, X, 110, 3, 15, 70, FALSE"},
      {"motion actions, mail on", [&](auto& c, auto& p, auto&) {
         c.Motion_Event = 1; c.Loss_Event = 1; action_.pAlarm = &alarm; action_.pRelay = &relay; action_.pMail = &mail;
         action_.pPhone = &phone; p.PT_USE = 1; },
       "admin, O, O, " + modes + "O, O, O, O, O, O, 110, 704x480, 15, 5, TRUE"},
      {"mail counts only while e-mail is on", [&](auto&, auto&, auto& s) { action_.pMail = &mail; s.useEmail = 0; },
       head + "X, X, X, X, X, X, 110, 704x480, 15, 5, TRUE"},
      {"another alarm bit", [&](auto&, auto&, auto&) { alarm.Action = 0x01; action_.pAlarm = &alarm; },
       head + "X, X, X, X, X, X, 110, 704x480, 15, 5, TRUE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CAMERAREC cam = cam_;
    PTZREC ptz{};
    CameraLogSettings settings = settings_;
    // The copied camera still points to the shared action_, so the copies alone do not undo an
    // earlier case: action_ and the alarm bits are reset by hand before each change.
    action_ = EVENTACTION{};
    alarm.Action = 0x40;
    c.change(cam, ptz, settings);
    EXPECT_EQ(CameraLogText(cam, ptz, settings), c.expected);
  }
  // Drops the pointers to this function's locals, as the fixture outlives them.
  action_ = EVENTACTION{};
}

struct Written {
  DWORD index, kind;
  std::string text;
};

// Reads the file's bytes without the log class, so the tests check the stored layout as well as
// the text.
std::vector<Written> ReadLog() {
  std::filesystem::path host;
  EXPECT_TRUE(dvr::HostPath(kCameraChangeLogPath, &host));
  std::ifstream in(host, std::ios::binary);
  const std::vector<char> all((std::istreambuf_iterator<char>(in)), {});
  std::vector<Written> out;
  // Starts one record length in, so the first 404 bytes are not taken for a record; a tail shorter
  // than 404 bytes is ignored.
  for (size_t at = 404; at + 404 <= all.size(); at += 404) {
    auto u32 = [&](size_t o) {
      // Least significant byte first. The BYTE casts keep a signed char from spreading its sign
      // into the upper bytes: the kind 204 is 0xCC, which is negative as a signed char.
      return DWORD(BYTE(all[at + o])) | DWORD(BYTE(all[at + o + 1])) << 8 | DWORD(BYTE(all[at + o + 2])) << 16 |
             DWORD(BYTE(all[at + o + 3])) << 24;
    };
    // Index at 56, kind at 60, and the text from 104 up to its terminating zero; a 300-byte field
    // from there ends exactly at 404.
    out.push_back({u32(56), u32(60), std::string(&all[at + 104])});
  }
  return out;
}

TEST_F(ChangeLog, OneRecordPerVisitedCameraAndOneIndexAfterCopyToAll) {
  CAMERAREC cams[32];
  PTZREC ptz[32] = {};
  for (auto& c : cams) c = cam_;
  int visited[32] = {};
  visited[1] = visited[5] = 1;
  visited[9] = 1;  // beyond the count: not written
  WriteCameraChangeLog(cams, ptz, 8, visited, FALSE, settings_);
  WriteCameraChangeLog(cams, ptz, 8, visited, TRUE, settings_);
  const auto records = ReadLog();
  // Two visited cameras below the count of 8, written by two calls, make four. The number covers
  // the whole file, so the log must hold no records when the test starts.
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].index, 1u);
  EXPECT_EQ(records[1].index, 5u);
  EXPECT_EQ(records[2].index, 127u);
  EXPECT_EQ(records[3].index, 127u);
  for (const Written& w : records) {
    EXPECT_EQ(w.kind, 204u);
    EXPECT_EQ(w.text, Text());
  }
}

TEST_F(ChangeLog, ALongUserIdIsCutToTheField) {
  const std::string longId(400, 'u');
  // The settings keep just the raw pointer, so longId has to live until the log is written.
  settings_.userId = longId.c_str();
  CAMERAREC cams[32];
  for (auto& c : cams) c = cam_;
  PTZREC ptz[32] = {};
  int visited[32] = {1};
  WriteCameraChangeLog(cams, ptz, 33, visited, FALSE, settings_);  // a count beyond the tables stops at 32
  const auto records = ReadLog();
  ASSERT_EQ(records.size(), 1u);
  // A 300-byte field holds 299 characters and the terminating zero, so the 400-letter id fills it
  // and none of the later fields show.
  EXPECT_EQ(records[0].text, longId.substr(0, 299));
}

}  // namespace
}  // namespace corvane::camera::testing
