// The main window: the activity indicator, how records are read and shown,
// beeps, the tray, the end, and the whole start against the recorder
// simulator.
#include "viewer/main/lyskor_dlg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "netclient/testing/notify_port.h"
#include "outside/vizedod/ordinals.h"
#include "platform/base/clock.h"
#include "platform/profile/profile.h"
#include "platform/shell/notify_icon.h"
#include "platform/sound/message_beep.h"
#include "platform/ui/dialog/answer_script.h"
#include "platform/ui/queue/pump.h"
#include "platform/ui/ui_test_support.h"
#include "viewer/live/live_view_ids.h"
#include "viewer/live/live_view_test_support.h"
#include "viewer/main/main_window_test_support.h"
#include "viewer/main/main_window_ids.h"
#include "viewer/profile/profile_store.h"
#include "viewer/records/site_record_text.h"
#include "viewer/skin/skin_text.h"
#include "viewer/main/test_support.h"

namespace {
namespace lyskor_dlg_test_local {

namespace {

using dvr::testing::PumpPending;
using lyskor::testing::WaitPumping;
using recorder_sim::Port;

using lyskor::testing::kSettingsFile;

std::string Text(UINT id) { return std::string(GetSkinText(id)); }

// A key that is missing from the SYSTEM section reads as an empty string, and a value longer than
// 255 characters is cut to fit the buffer.
std::string Setting(const char* key) {
  char value[256] = {};
  GetPrivateProfileString("SYSTEM", key, "", value, sizeof value, kSettingsFile);
  return value;
}

SITE_LOG_RECORD Record(int code, int cameraValue, uint32_t mask, const char* text = "") {
  SITE_LOG_RECORD r;
  // Clearing the whole struct first leaves zeros in whatever the lines below do not set.
  std::memset(&r, 0, sizeof r);
  SetRecordField(r.siteName, "S1");
  SetRecordField(r.profileName, "p");
  SetRecordField(r.text, text);
  r.code = code;
  r.cameraValue = cameraValue;
  r.cameraMask = mask;
  // SYSTEMTIME takes the weekday before the day, so 5, 5, 17 is May, Friday, the 17th; the long
  // texts show it as 05/17/24.
  r.time = SYSTEMTIME{2024, 5, 5, 17, 12, 34, 56, 0};
  return r;
}

class MainWindowTest : public lyskor::testing::MainWindowFixture {
 protected:
  // The message carries only a pointer to the record. SendMessage returns after the window has
  // handled it, so a temporary passed by a test lives long enough; a posted message would outlive
  // it.
  void Send(const SITE_LOG_RECORD& r) {
    dlg->SendMessage(WM_LIVE_RECORD, 0, reinterpret_cast<LPARAM>(&r));
  }
};

}  // namespace

// ---------------------------------------------------------------------------
// The activity indicator

TEST(ActivityIndicator, StepPeriodsFollowTheFramesPerTick) {
  // Each row pairs the frames that arrive per tick with the ticks between two steps. The rows sit
  // at the edges of the bands: 5 frames still give a step every 7 ticks, 6 give one every 5, and
  // from 21 on each tick steps.
  struct Row {
    unsigned d;
    int period;
  } rows[] = {{0, 20}, {1, 20}, {2, 11}, {3, 9}, {4, 7}, {5, 7}, {6, 5}, {10, 5}, {11, 2}, {20, 2}, {21, 1}, {400, 1}};
  for (const Row& row : rows) {
    CActivityIndicator indicator;
    unsigned frames = 1000;
    indicator.Tick(frames);  // the first tick measures from zero
    const int start = indicator.Position();
    std::vector<int> steps;
    // Three periods are run and the ticks that moved the position are noted. With 2 frames per
    // tick the period is 11, so 33 ticks must move it at 11, 22 and 33 and at no other tick.
    for (int tick = 1; tick <= 3 * row.period; ++tick) {
      frames += row.d;
      const int before = indicator.Position();
      indicator.Tick(frames);
      if (indicator.Position() != before) steps.push_back(tick);
    }
    std::vector<int> expected;
    for (int k = 1; k <= 3; ++k) expected.push_back(k * row.period);
    EXPECT_EQ(steps, expected) << "d " << row.d << " from " << start;
  }
}

TEST(ActivityIndicator, RunsToAndFroAndHidesWithoutFrames) {
  CActivityIndicator indicator;
  indicator.Tick(0);
  EXPECT_EQ(indicator.Position(), -1);
  std::vector<int> positions;
  unsigned frames = 0;
  // Thirty new frames per tick is in the fastest band, so each tick is one step. The 22 ticks
  // cover ten positions up, ten down and two of the next run; 9 and 0 appear twice because the
  // turn at either end takes a step of its own.
  for (int tick = 0; tick < 22; ++tick) {
    frames += 30;
    indicator.Tick(frames);
    positions.push_back(indicator.Position());
  }
  EXPECT_EQ(positions, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 1}));
  // A count of zero hides the indicator even though the count before it was 660.
  indicator.Tick(0);
  EXPECT_EQ(indicator.Position(), -1);
}

// ---------------------------------------------------------------------------
// Records: their camera and texts

TEST_F(MainWindowTest, RecordTextsByCode) {
  struct Row {
    SITE_LOG_RECORD record;
    bool shown;
    std::string text;
    uint32_t loggedMask;
  };
  // Cameras count from 0 in a record and from 1 in its text. For code 103 the mask gives the
  // camera: 0x10 is bit 4, shown as 5, and an empty mask shows nothing. With camera value -2 the
  // mask field holds a number instead: 2 is shown as 3 and becomes the mask 0x04, while 40 is
  // refused and leaves 0.
  const Row rows[] = {
      {Record(106, -1, 0, "Connected"), true, "Connected [S1]", 0},
      {Record(103, -1, 0x10), true, "S1[5] " + Text(8), 0x10},
      {Record(103, -1, 0), false, "", 0},
      {Record(102, -2, 2), true, "S1[3] " + Text(9), 0x04},
      {Record(102, 4, 0), true, "S1 " + Text(9) + "[5]", 0},
      {Record(101, 4, 0, "On"), true, "S1 " + Text(88) + "[5] On", 0},
      {Record(102, -2, 40), false, "", 0},
  };
  for (const Row& row : rows) {
    // TakeRecordCamera may rewrite the mask, so it works on a copy; the mask is then compared with
    // the one expected in the log.
    SITE_LOG_RECORD record = row.record;
    const int camera = TakeRecordCamera(record);
    CString shortText, longText;
    EXPECT_EQ(FormatRecordTexts(record, camera, "05/17/24 12:34:56", &shortText, &longText) != 0, row.shown)
        << row.text;
    EXPECT_EQ(record.cameraMask, row.loggedMask) << row.text;
    if (!row.shown) continue;
    EXPECT_EQ(std::string(shortText), row.text);
    EXPECT_EQ(std::string(longText), row.text + " (05/17/24 12:34:56)");
  }
}

// ---------------------------------------------------------------------------
// The window over an idle client

TEST_F(MainWindowTest, EventsBeepThreeTimesOncePerSecondAndRestoreTheWindow) {
  dvr::testing::VirtualClock clock;
  OpenIdle(StoreProfile());
  // Beeps are compared with this starting count, so those made earlier do not matter.
  const int before = dvr::sound::MessageBeepCount();
  // Five events in a row leave three beeps due, not fifteen. The four seconds that follow then
  // bring the total to 1, 2, 3 and again 3.
  for (int i = 0; i < 5; ++i) Send(Record(103, -1, 1));
  EXPECT_EQ(dlg->GetBeepCount(), 3);
  std::vector<int> beeps;
  for (int tick = 0; tick < 4; ++tick) {
    dvr::clock::Advance(1000);
    PumpPending();
    beeps.push_back(dvr::sound::MessageBeepCount() - before);
  }
  EXPECT_EQ(beeps, (std::vector<int>{1, 2, 3, 3}));
  EXPECT_EQ(Text(8).empty(), false);
  ASSERT_FALSE(dlg->StatusList().empty());
  // Searching backwards from position 0 can match only at the start, so this is a prefix test; the
  // time after the bracket is left open.
  EXPECT_EQ(dlg->StatusList().back().rfind("S1[1] " + Text(8) + " (", 0), 0u);

  // An event brings a hidden window back; a status record does not.
  dlg->ShowMain(0);
  Send(Record(106, -1, 0, "Connected"));
  EXPECT_FALSE(dlg->IsWindowVisible());
  Send(Record(102, 0, 0));
  EXPECT_TRUE(dlg->IsWindowVisible());

  // Quiet: no beep and no restore.
  dlg->SetQuiet(TRUE);
  dlg->ShowMain(0);
  const int quietBefore = dvr::sound::MessageBeepCount();
  Send(Record(102, 0, 0));
  EXPECT_FALSE(dlg->IsWindowVisible());
  // Four seconds would be enough for all three beeps of an event, so an unchanged count shows that
  // none was due.
  for (int tick = 0; tick < 4; ++tick) {
    dvr::clock::Advance(1000);
    PumpPending();
  }
  EXPECT_EQ(dvr::sound::MessageBeepCount(), quietBefore);
}

TEST_F(MainWindowTest, SelectionAndLayoutShowInTheDisplaysAndButtons) {
  OpenIdle(StoreProfile());
  // The splits stand in the order of their button ids, counted from kButtonSplit1. Collecting all
  // pressed buttons also catches an old one that stays down after a change.
  const int splits[7] = {1, 4, 6, 9, 10, 16, 36};
  std::vector<int> checked;
  auto pressed = [&] {
    checked.clear();
    for (int i = 0; i < 7; ++i)
      if (dlg->Button(kButtonSplit1 + i).GetCheck()) checked.push_back(splits[i]);
    return checked;
  };
  EXPECT_EQ(pressed(), std::vector<int>{dlg->LiveView().GetSplit()});  // the profile's split
  dlg->LiveView().SetLayout(9, -1);
  EXPECT_EQ(pressed(), std::vector<int>{9});
  // Tiles are selected from 0 but displayed from 1, so tile 4 must read as 5.
  ASSERT_EQ(dlg->LiveView().SelectTile(4), 1);
  CString number;
  dlg->Display(kDisplayTile).GetWindowText(number);
  EXPECT_EQ(std::string(number), "5");
  CString label;
  dlg->Display(1).GetWindowText(label);
  EXPECT_EQ(std::string(label), Text(kTextDisplay1));
  dlg->Display(kDisplayProfile).GetWindowText(label);
  EXPECT_EQ(std::string(label), "shop");
}

TEST_F(MainWindowTest, TheStatusWindowShowsItsTextAndHides) {
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP, 0, 0, 100, 100, HWND(), nullptr));
  CDlgWait wait;
  ASSERT_TRUE(wait.Create(&owner));
  EXPECT_FALSE(wait.IsWindowVisible());
  CString text;
  wait.GetDlgItemText(IDC_WAIT_TEXT, text);
  EXPECT_EQ(std::string(text), "Wait...");
  // Setting a text is also what makes the window visible; creating it left it hidden.
  wait.SetText(Text(kTextReconnecting).c_str());
  EXPECT_TRUE(wait.IsWindowVisible());
  wait.GetDlgItemText(IDC_WAIT_TEXT, text);
  EXPECT_EQ(std::string(text), Text(kTextReconnecting));
  wait.Hide();
  EXPECT_FALSE(wait.IsWindowVisible());
  // The status window is destroyed before its owner, because destroying an owner takes its owned
  // windows with it.
  wait.DestroyWindow();
  owner.DestroyWindow();
}

TEST_F(MainWindowTest, RefusedAudioReleasesTheAudioButtons) {
  std::vector<std::string> calls;
  OpenIdle(StoreProfile(), &calls);
  ASSERT_TRUE(WaitPumping([&] { return dlg->LiveView().GetChannelCount() > 0; }));  // timer 103 connected
  ASSERT_EQ(dlg->LiveView().SetTalkMode(-1, 2), 1);
  dlg->Button(kButtonSpeak).SetCheck(1);
  // Opening and switching talk on may have made calls already; clearing them leaves just those
  // caused by the refusal.
  calls.clear();
  dlg->SendMessage(WM_LIVE_AUDIO_REFUSED, 2, 3);
  EXPECT_EQ(calls, std::vector<std::string>{"sound 4"});
  for (int id = kButtonSpeak; id < kButtonSpeak + 3; ++id) EXPECT_EQ(dlg->Button(id).GetCheck(), 0);
  EXPECT_EQ(dlg->GetTalkState(), 0);
  EXPECT_EQ(dlg->LiveView().GetTalkMode(), 0);
}

TEST_F(MainWindowTest, TrayDoubleClickShowsAndRestartsAndMenuExitCloses) {
  std::vector<std::string> calls;
  OpenIdle(StoreProfile(), &calls);
  ASSERT_TRUE(WaitPumping([&] { return dlg->LiveView().GetChannelCount() > 0; }));  // timer 103 connected
  auto icons = dvr::shell::TrayIcons();
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].tip, Text(kTextTrayTip));
  dlg->ShowMain(0);
  ASSERT_FALSE(dlg->IsWindowVisible());
  calls.clear();
  ASSERT_TRUE(dvr::shell::ClickTrayIcon(dlg->GetSafeHwnd(), kTrayIconId, WM_LBUTTONDBLCLK));
  PumpPending();
  EXPECT_TRUE(dlg->IsWindowVisible());
  EXPECT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), "start 0");

  // The menu choice is queued before the click that opens the menu. That nothing is pending
  // afterwards proves the menu came up and took it.
  dvr::script::ChooseMenuItem(kCmdTrayExit);
  ASSERT_TRUE(dvr::shell::ClickTrayIcon(dlg->GetSafeHwnd(), kTrayIconId, WM_RBUTTONUP));
  PumpPending();
  ASSERT_EQ(dvr::script::Pending(), 0u);
  EXPECT_FALSE(dlg->IsWindowVisible());  // ended with OK
}

TEST_F(MainWindowTest, ClosingSavesTheSplitAndTheProfileNameAndRemovesTheIcon) {
  const int index = StoreProfile("night shift");
  OpenIdle(index);
  EXPECT_EQ(dvr::shell::TrayIcons().size(), 1u);
  dlg->LiveView().SetLayout(9, -1);
  // Destroying the window is what writes the settings and the profile, so both are read back only
  // after it.
  dlg->DestroyWindow();
  EXPECT_EQ(Setting("PROFILEINDEX"), "night shift");
  EXPECT_TRUE(dvr::shell::TrayIcons().empty());
  PROFILE_INFO loaded;
  ASSERT_EQ(CProfileStore().LoadProfile(index, loaded, FALSE), 1);
  EXPECT_EQ(loaded.general.split, 9);
  // The loaded profile holds site data that the caller has to release.
  CProfileStore().FreeSites(loaded);
}

TEST_F(MainWindowTest, ALogThatCannotOpenIsReportedAndOff) {
  CProfileStore store;
  const int index = StoreProfile();
  GENERAL_INFO general{};
  store.LoadDefaultGeneral(general);
  std::strcpy(general.logPath, "X:\\no\\such\\folder");
  general.split = 4;
  ASSERT_TRUE(store.SaveGeneral(index, general, FALSE));
  // The answer must be ready before the window opens, since the message box about the log appears
  // during opening.
  dvr::script::AnswerMessageBox(IDOK);
  OpenIdle(index);
  EXPECT_FALSE(dlg->IsLogOpen());
  ASSERT_EQ(dvr::script::Asked().size(), 1u);
  EXPECT_EQ(dvr::script::Asked()[0].text, Text(kTextLogFailed));
}

// ---------------------------------------------------------------------------
// The whole start against the simulator

TEST_F(MainWindowTest, CommandLineSiteConnectsAfterASecondAndLogsTheConnection) {
  recorder_sim::Options options = lyskor::testing::SixteenCameras(3);
  for (auto& account : options.accounts) account.security = 0;  // no CODE in the registry
  recorder_sim::RecorderSim sim(options);
  ASSERT_TRUE(sim.Start());
  OpenOver(sim);
  EXPECT_EQ(dlg->LiveView().GetChannelCount(), 0);  // not before timer 103
  // The connection comes in while messages are pumped, so the test waits until all sixteen tiles
  // show a picture; one tile in another state keeps it waiting.
  ASSERT_TRUE(WaitPumping([&] {
    for (int t = 0; t < 16; ++t)
      if (dlg->LiveView().Tile(t).GetCaptionState() != kCaptionPicture) return false;
    return true;
  }));
  EXPECT_EQ(dlg->LiveView().GetSplit(), 16);
  ASSERT_TRUE(WaitPumping([&] { return !dlg->StatusList().empty(); }));
  EXPECT_EQ(dlg->StatusList()[0].rfind(Text(kTextConnected) + " [127.0.0.1] (", 0), 0u);
  dlg->DestroyWindow();

  const std::string log = lyskor::testing::ReadRootFile("c:\\NET_front.log");
  // Log records are 404 bytes each. There must be at least one before the copy below, and a
  // remainder would mean a record was only partly written.
  ASSERT_GE(log.size(), 404u);
  ASSERT_EQ(log.size() % 404, 0u);
  SITE_LOG_RECORD first;
  // The bytes are copied into a record rather than read through a cast pointer, as the string's
  // buffer need not be aligned for the struct.
  std::memcpy(&first, log.data(), sizeof first);
  EXPECT_EQ(first.code, kRecordStatus);
  EXPECT_EQ(std::string(first.text), Text(kTextConnected));
  EXPECT_STREQ(first.profileName, "front");
  EXPECT_EQ(Setting("PROFILEINDEX"), "front");
  EXPECT_TRUE(dvr::shell::TrayIcons().empty());
}

}  // namespace lyskor_dlg_test_local
}  // namespace
