// The main window's commands: the sibling programs it starts (stand-ins
// beside the test record their arguments) and the recorder family table
// of the remote setup.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/kernel/process_list.h"
#include "platform/files/system_root.h"
#include "viewer/live/live_view_ids.h"
#include "viewer/profile/login_ids.h"
#include "viewer/main/lyskor_app.h"
#include "viewer/main/main_window_test_support.h"
#include "viewer/profile/profile_keys.h"

namespace {
namespace lyskor_dlg_commands_test_local {

namespace {

using dvr::testing::PumpPending;
using lyskor::testing::Host;
using lyskor::testing::ReadRootFile;
using lyskor::testing::WaitPumping;

std::string Text(UINT id) { return std::string(GetSkinText(id)); }

class MainWindowCommandsTest : public lyskor::testing::MainWindowFixture {
 protected:
  // A profile with three sites; site 1's password holds a blank.
  int StoreSites(const char* name = "shop") {
    CProfileStore store;
    const int index = store.SaveProfile(-1, name, "pw");
    SITE_INFO sites[3]{};
    const char* passwords[3] = {"admin", "a b", "secret"};
    for (int i = 0; i < 3; ++i) {
      std::snprintf(sites[i].key, sizeof sites[i].key, "S%d", i + 1);
      std::snprintf(sites[i].address, sizeof sites[i].address, "10.0.0.%d", i + 1);
      std::strcpy(sites[i].user, "admin");
      std::strcpy(sites[i].password, passwords[i]);
      for (int p = 0; p < 4; ++p) sites[i].ports[p] = static_cast<DWORD>(9001 + 10 * i + p);
    }
    store.SaveSites(index, 3, sites);
    store.SavePositions(index, 0, "S1", 0, nullptr);
    return index;
  }

  // The arguments a stand-in wrote, its working folder first; empty until it ran.
  static std::vector<std::string> Args(const std::string& program) {
    std::vector<std::string> lines;
    std::istringstream in(ReadRootFile(("C:\\" + program + "_args.txt").c_str()));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // A program the window starts is a sanitized process of its own: beside a
  // full suite at load 30, one had not written its arguments within 20 s.
  static std::vector<std::string> WaitArgs(const std::string& program) {
    std::vector<std::string> args;
    EXPECT_TRUE(WaitPumping([&] { return !(args = Args(program)).empty(); }, 60)) << program;
    std::filesystem::remove(Host(("C:\\" + program + "_args.txt").c_str()));
    return args;
  }
  std::vector<std::string> Told() {
    std::vector<std::string> texts;
    for (const auto& q : dvr::script::Asked()) texts.push_back(q.text);
    dvr::script::Reset();
    return texts;
  }
};

}  // namespace

TEST_F(MainWindowCommandsTest, RemoteSetupStartsTheFamilysProgramOrSays61) {
  OpenIdle(StoreSites());
  ASSERT_EQ(dlg->StartRemoteSetup(0, 3), 1);
  EXPECT_EQ(WaitArgs("Welkir_su"), (std::vector<std::string>{"Setup_su", "/r10.0.0.1", "/aadmin", "/badmin", "/G9001",
                                                             "/T9002", "/S9003", "/p9004"}));
  ASSERT_EQ(dlg->StartRemoteSetup(2, 11), 1);
  EXPECT_EQ(WaitArgs("Welkir_fe"), (std::vector<std::string>{"Setup_fe", "/r10.0.0.3", "/aadmin", "/bsecret",
                                                             "/G9021", "/T9022", "/S9023", "/p9024"}));
  EXPECT_TRUE(Told().empty());

  // No family, no program (board 0's is not beside the test), a password
  // with a blank: text 61 and nothing started.
  struct Case {
    int site, board;
  };
  for (const Case c : {Case{0, 9}, Case{0, 10}, Case{0, 16}, Case{0, -1}, Case{0, 0}, Case{1, 3}, Case{5, 3}}) {
    dvr::script::AnswerMessageBox(IDOK);
    EXPECT_EQ(dlg->StartRemoteSetup(c.site, c.board), 0) << c.site << " " << c.board;
    EXPECT_EQ(Told(), std::vector<std::string>{Text(kTextSetupFailed)}) << c.site << " " << c.board;
  }

  // The setup login's answer, posted by the live view.
  dlg->PostMessage(WM_LIVE_SETUP_LOGIN, 1, (2 << 16) | 5);
  EXPECT_EQ(WaitArgs("Welkir_ta"), (std::vector<std::string>{"Setup_ta", "/r10.0.0.3", "/aadmin", "/bsecret",
                                                             "/G9021", "/T9022", "/S9023", "/p9024"}));
  dvr::script::AnswerMessageBox(IDOK);
  dlg->PostMessage(WM_LIVE_SETUP_LOGIN, 0, 0);
  PumpPending();
  EXPECT_EQ(Told(), std::vector<std::string>{Text(kTextSetupFailed)});
}

TEST_F(MainWindowCommandsTest, RemoteSearchAndEventViewerGetTheirCommandLines) {
  std::filesystem::create_directories(Host("C:\\My Logs"));
  CProfileStore store;
  const int index = StoreSites("night shift");
  GENERAL_INFO general{};
  store.LoadDefaultGeneral(general);
  std::strcpy(general.logPath, "C:\\My Logs");
  general.split = 4;
  ASSERT_TRUE(store.SaveGeneral(index, general, FALSE));
  OpenIdle(index);

  // The remote search over the site chosen in the site choice dialog.
  const HWND main = dlg->GetSafeHwnd();
  UINT_PTR timer = ::SetTimer(main, 0x7E57, 20, [](HWND owner, UINT, UINT_PTR id, DWORD) {
    HWND choice = ::GetActiveWindow();
    if (!choice || choice == owner) return;
    ::KillTimer(owner, id);
    ::SendDlgItemMessage(choice, IDC_CHOICE_LIST, LB_SETCURSEL, 2, 0);
    ::PostMessage(choice, WM_COMMAND, IDOK, 0);
  });
  ASSERT_NE(timer, 0u);
  dlg->Button(kButtonRemoteSearch).SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  dlg->Button(kButtonRemoteSearch).SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(WaitArgs("Lanthor"), (std::vector<std::string>{"live_view_test", "/r10.0.0.3",
                                                           "/h" + std::to_string(main.value), "/p9021", "/aadmin",
                                                           "/bsecret"}));
  dvr::script::AnswerMessageBox(IDOK);
  EXPECT_EQ(dlg->StartRemoteSearch(1), 0);  // the blank in the password
  EXPECT_EQ(Told(), std::vector<std::string>{Text(kTextSearchFailed)});

  // The event viewer: the folder and the log's name stay one word each.
  dlg->Button(kButtonEventViewer).SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  dlg->Button(kButtonEventViewer).SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(WaitArgs("Ilvery"),
            (std::vector<std::string>{"live_view_test", "/dC:\\My Logs", "/fNET_night shift.log"}));
  EXPECT_TRUE(Told().empty());
}

namespace {

void ClickButton(CLyskorDlg& dlg, int id) {
  dlg.Button(id).SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  dlg.Button(id).SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  PumpPending();
}

}  // namespace

TEST_F(MainWindowCommandsTest, SplitsPagesAndAudio) {
  std::vector<std::string> calls;
  OpenIdle(StoreSites(), &calls);
  ASSERT_TRUE(WaitPumping([&] { return dlg->LiveView().GetChannelCount() > 0; }));  // timer 103 connected
  CLiveViewWnd& live = dlg->LiveView();
  ClickButton(*dlg, kButtonSplit1 + 1);  // 4
  ClickButton(*dlg, kButtonNextPage);
  EXPECT_EQ(live.GetPage(), 1);
  ClickButton(*dlg, kButtonSplit1 + 1);  // the current split: its first page again
  EXPECT_EQ(live.GetSplit(), 4);
  EXPECT_EQ(live.GetPage(), 0);

  // While audio runs the layout stays.
  calls.clear();
  ClickButton(*dlg, kButtonSpeak);
  EXPECT_EQ(dlg->GetTalkState(), 1);
  EXPECT_EQ(calls, std::vector<std::string>{"sound 2"});
  for (int id : {kButtonSplit1 + 3, kButtonNextPage}) {
    dvr::script::AnswerMessageBox(IDOK);
    ClickButton(*dlg, id);
    EXPECT_EQ(Told(), std::vector<std::string>{Text(kTextAudioBusy)}) << id;
  }
  EXPECT_EQ(live.GetSplit(), 4);
  EXPECT_EQ(live.GetPage(), 0);
  EXPECT_EQ(dlg->Button(kButtonSplit1 + 3).GetCheck(), 0);
  EXPECT_EQ(dlg->Button(kButtonSplit1 + 1).GetCheck(), 1);
  ClickButton(*dlg, kButtonListen);
  EXPECT_EQ(dlg->GetTalkState(), 2);
  EXPECT_EQ(dlg->Button(kButtonSpeak).GetCheck(), 0);
  ClickButton(*dlg, kButtonStopAudio);
  EXPECT_EQ(dlg->GetTalkState(), 0);
  EXPECT_EQ(live.GetTalkMode(), 0);
  ClickButton(*dlg, kButtonSplit1 + 3);
  EXPECT_EQ(live.GetSplit(), 9);

  // A camera button shows the page that holds its tile.
  ClickButton(*dlg, kButtonFirstCamera + 20);
  EXPECT_EQ(live.GetPage(), 2);
}

TEST_F(MainWindowCommandsTest, RelaysFollowTheirRequests) {
  std::vector<std::string> calls;
  OpenIdle(StoreSites(), &calls);
  ASSERT_TRUE(WaitPumping([&] { return dlg->LiveView().GetChannelCount() > 0; }));
  calls.clear();
  ClickButton(*dlg, kRelayButtonsLow + 2);  // R3
  ClickButton(*dlg, kRelayButtonsHigh + 1);  // R10
  EXPECT_EQ(calls, (std::vector<std::string>{"relay 0 2 1", "relay 0 9 1"}));
  EXPECT_EQ(dlg->Button(kRelayButtonsLow + 2).GetCheck(), 1);
  idle->relayResult = 0;
  ClickButton(*dlg, kRelayButtonsLow + 2);  // refused: stays on
  EXPECT_EQ(dlg->Button(kRelayButtonsLow + 2).GetCheck(), 1);
  ClickButton(*dlg, kRelayButtonsLow + 3);  // refused: stays off
  EXPECT_EQ(dlg->Button(kRelayButtonsLow + 3).GetCheck(), 0);
  // The recorder's answer sets the buttons.
  int states[16] = {};
  states[0] = states[15] = 1;
  dlg->SendMessage(WM_LIVE_RELAY, 0, reinterpret_cast<LPARAM>(states));
  EXPECT_EQ(dlg->Button(kRelayButtonsLow).GetCheck(), 1);
  EXPECT_EQ(dlg->Button(kRelayButtonsLow + 2).GetCheck(), 0);
  EXPECT_EQ(dlg->Button(kRelayButtonsHigh + 7).GetCheck(), 1);
}

TEST_F(MainWindowCommandsTest, ExitAndMinimizeAskWhenTheyMust) {
  OpenIdle(StoreSites());
  dvr::script::AnswerMessageBox(IDNO);
  ClickButton(*dlg, kButtonExit);
  EXPECT_EQ(Told(), std::vector<std::string>{Text(kTextExitQuestion)});
  EXPECT_TRUE(dlg->IsWindowVisible());
  EXPECT_EQ(dlg->LiveView().m_bClosing.load(), 0);

  // Nothing records: hidden at once.
  ClickButton(*dlg, kButtonMinimize);
  EXPECT_FALSE(dlg->IsWindowVisible());
  EXPECT_TRUE(Told().empty());
  dlg->ShowMain(1);

  // Tile 0 shows a picture, which it can record.
  std::vector<BYTE> pixels(4 * 2 * 3, 0x40);
  dlg->LiveView().Tile(0).UpdateCaption(1, "S1", nullptr, "", 1, pixels.data(),
                                        static_cast<unsigned long>(pixels.size()), 4, 2);
  ClickButton(*dlg, kButtonRecordAll);
  ASSERT_TRUE(dlg->LiveView().IsAnyRecording());
  dvr::script::AnswerMessageBox(IDNO);
  ClickButton(*dlg, kButtonMinimize);
  EXPECT_EQ(Told(), std::vector<std::string>{Text(kTextMinimizeRecording)});
  EXPECT_TRUE(dlg->IsWindowVisible());
  EXPECT_TRUE(dlg->LiveView().IsAnyRecording());
  dvr::script::AnswerMessageBox(IDYES);
  ClickButton(*dlg, kButtonMinimize);
  EXPECT_FALSE(dlg->IsWindowVisible());
  EXPECT_EQ(dlg->Button(kButtonRecordAll).GetCheck(), 0);
  EXPECT_FALSE(dlg->LiveView().IsAnyRecording());
  dlg->ShowMain(1);

  // Enlarged, the video area covers the panels and buttons.
  ClickButton(*dlg, kButtonSpeedPanel);
  ClickButton(*dlg, kButtonEnlarge);
  EXPECT_FALSE(dlg->PacingPanel().IsWindowVisible());
  EXPECT_FALSE(dlg->Button(kButtonExit).IsWindowVisible());
  ClickButton(*dlg, kButtonEnlarge);
  EXPECT_TRUE(dlg->PacingPanel().IsWindowVisible());

  dvr::script::AnswerMessageBox(IDYES);
  ClickButton(*dlg, kButtonExit);
  EXPECT_FALSE(dlg->IsWindowVisible());  // ended with OK
}

TEST_F(MainWindowCommandsTest, ConfigurationLockAndLogoutToAnotherProfile) {
  CLyskorApp application;  // holds the lock
  const int shop = StoreSites("shop");
  const int night = StoreSites("night");
  std::vector<std::string> calls;
  OpenIdle(shop, &calls);
  ASSERT_TRUE(WaitPumping([&] { return dlg->LiveView().GetChannelCount() > 0; }));

  ASSERT_EQ(AfxGetApp(), &application);
  CLyskorApp* app = &application;
  app->m_bConfigLocked = 1;
  dvr::script::AnswerMessageBox(IDOK);
  ClickButton(*dlg, kButtonConfiguration);
  EXPECT_EQ(Told(), std::vector<std::string>{Text(kTextConfigLocked)});
  app->m_bConfigLocked = 0;

  // Logout: the login dialog (scripted below) chooses "night".
  dlg->LiveView().SetLayout(9, -1);
  CProfileStore().SetLastProfile(night);
  ASSERT_NE(::SetTimer(dlg->GetSafeHwnd(), 0x7E58, 20,
                       [](HWND owner, UINT, UINT_PTR id, DWORD) {
                         HWND login = ::GetActiveWindow();
                         if (!login || login == owner) return;
                         ::KillTimer(owner, id);
                         ::SetDlgItemText(login, IDC_LOGIN_PASSWORD, "pw");
                         ::PostMessage(login, WM_COMMAND, MAKEWPARAM(IDC_LOGIN_LOGIN, BN_CLICKED),
                                       static_cast<LPARAM>(::GetDlgItem(login, IDC_LOGIN_LOGIN).value));
                       }),
            0u);
  calls.clear();
  // Pressed without ClickButton's pumping afterwards: on a slow machine that
  // pumping can outlast the second until timer 103 reconnects.
  dlg->Button(kButtonLogout).SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  dlg->Button(kButtonLogout).SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(dlg->LiveView().GetChannelCount(), 0);  // disconnected until timer 103
  PumpPending();
  EXPECT_STREQ(dlg->Profile().user, "night");
  CString shown;
  dlg->Display(kDisplayProfile).GetWindowText(shown);
  EXPECT_EQ(std::string(shown), "night");
  PROFILE_INFO old;
  ASSERT_EQ(CProfileStore().LoadProfile(shop, old, FALSE), 1);
  EXPECT_EQ(old.general.split, 9);
  CProfileStore().FreeSites(old);
  ASSERT_TRUE(WaitPumping([&] { return dlg->LiveView().GetChannelCount() > 0; }));
  EXPECT_TRUE(dlg->IsLogOpen());
}

// The relay buttons against the recorder: a pressed button sends its relay
// and new state for the selected tile.
TEST_F(MainWindowCommandsTest, RelaysAtTheRecorder) {
  recorder_sim::RecorderSim sim(PlainRecorder());
  ASSERT_TRUE(sim.Start());
  ConnectOver(sim);
  WaitForColours(sim);
  ClickButton(*dlg, kRelayButtonsLow + 3);  // R4 on
  ASSERT_TRUE(sim.WaitForMessages(recorder_sim::Port::kTools, "DF", 1, std::chrono::seconds(10)));
  // The recorder's answer to a relay question asked while the sessions came
  // up may still arrive and show its states (all off); R4 is shown on again,
  // as after the operator's press, before the press that switches it off.
  dlg->Button(kRelayButtonsLow + 3).SetCheck(1);
  ClickButton(*dlg, kRelayButtonsLow + 3);  // R4 off
  ASSERT_TRUE(sim.WaitForMessages(recorder_sim::Port::kTools, "DF", 2, std::chrono::seconds(10)));
  std::vector<std::string> sent;
  for (const auto& m : sim.Messages())
    if (m.code == "DF") sent.emplace_back(m.header.begin(), m.header.end());
  EXPECT_EQ(sent, (std::vector<std::string>{"0301", "0300"}));
}

#ifdef CORVANE_PROGRAM
namespace {

// The Corvane processes this test started (a link runs under the name of
// the file it leads to).
std::vector<pid_t> OwnCorvanes() {
  constexpr const char* exe = "Corvane.exe";
  std::vector<pid_t> found;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (!snapshot || snapshot == INVALID_HANDLE_VALUE) return found;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
    if (entry.th32ParentProcessID == static_cast<DWORD>(getpid()) && dvr::SameExecutableName(entry.szExeFile, exe))
      found.push_back(static_cast<pid_t>(entry.th32ProcessID));
  CloseHandle(snapshot);
  return found;
}

// Corvane beside the test as the remote setup program of board family 0
// for the life of the object; the Corvane it started is ended with it.
class CorvaneAsFamilyProgram {
 public:
  CorvaneAsFamilyProgram() : folder_(dvr::ProgramFolderHost() / "Setup_ka") {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);  // left by a run that crashed
    std::filesystem::create_directories(folder_);
    std::filesystem::create_symlink(CORVANE_PROGRAM, folder_ / "Welkir_ka");
  }
  ~CorvaneAsFamilyProgram() {
    for (pid_t pid : OwnCorvanes()) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);  // ECHILD when the platform reaped it first
    }
    EXPECT_TRUE(WaitPumping([] { return OwnCorvanes().empty(); }));
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  CorvaneAsFamilyProgram(const CorvaneAsFamilyProgram&) = delete;
  CorvaneAsFamilyProgram& operator=(const CorvaneAsFamilyProgram&) = delete;

 private:
  std::filesystem::path folder_;
};

}  // namespace

// The remote setup button over a recorder of family 0 starts the real
// Corvane, which logs in to the recorder and asks for its settings at the
// setup port. The viewer logs in with the security number of its CODE
// setting, Corvane with the library's own; a recorder takes one number, so
// the viewer is set to the library's.
TEST_F(MainWindowCommandsTest, RemoteSetupButtonOpensCorvaneAtTheSetupPort) {
  ASSERT_TRUE(lyskor::profile::WriteNumber(lyskor::profile::kLyskorKey, "CODE", quorvel::kDefaultSecurity));
  recorder_sim::Options options = lyskor::testing::SixteenCameras(1);
  options.board_type = 0;
  recorder_sim::RecorderSim sim(options);
  ASSERT_TRUE(sim.Start());
  CorvaneAsFamilyProgram corvane;
  ConnectOver(sim);

  const HWND main = dlg->GetSafeHwnd();
  ASSERT_NE(::SetTimer(main, 0x7E57, 20, [](HWND owner, UINT, UINT_PTR id, DWORD) {
    HWND choice = ::GetActiveWindow();
    if (!choice || choice == owner) return;
    ::KillTimer(owner, id);
    ::SendDlgItemMessage(choice, IDC_CHOICE_LIST, LB_SETCURSEL, 0, 0);
    ::PostMessage(choice, WM_COMMAND, IDOK, 0);
  }), 0u);
  ClickButton(*dlg, kButtonRemoteSetup);
  EXPECT_TRUE(Told().empty());
  ASSERT_TRUE(WaitPumping([&] { return !OwnCorvanes().empty(); }));

  // Corvane's setup login at the live port, then its first request at the
  // setup port.
  EXPECT_TRUE(sim.WaitForMessage(recorder_sim::Port::kSetup, "CC", std::chrono::seconds(60)));
  EXPECT_GE(sim.Accepted(recorder_sim::Port::kSetup), 1);
}
#endif  // CORVANE_PROGRAM

}  // namespace lyskor_dlg_commands_test_local
}  // namespace
