// Corvane's start-up run in this process: the administrator check, the
// login and its right, the main window the skin chooses and the program
// log's records. An operator on a thread timer logs in and closes the main
// window, as a person at the screen would.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "outside/vizedod/ordinals.h"
#include "platform/kernel/net_users.h"
#include "platform/kernel/process_affinity.h"
#include "platform/kernel/system_info.h"
#include "platform/kernel/test_support.h"
#include "platform/mfc.h"
#include "platform/ui/dialog/answer_script.h"
#include "platform/ui/queue/timer.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/windows/corvane_dialogs.h"
#include "setup/core/windows/dlg_launcher.h"
#include "setup/core/windows/dlg_login.h"
#include "setup/core/windows/dlg_setup_main.h"
#include "setup/core/windows/fallback_texts.h"
#include "setup/core/log/setting_log_record.h"
#include "setup/core/windows/setup_window_test_support.h"
#include "setup/core/app/small_utils.h"

namespace corvane::core::testing {
namespace {

// What the operator does and what it saw.
struct Operator {
  std::optional<std::pair<std::string, std::string>> login;  // ID and password; none: cancel
  // Also keeps OperateLogin from acting twice: a run gets one attempt.
  bool loginShown = false;
  // Empty until the first visible main window is seen; Operate takes a filled value as work done.
  std::string mainWindow;  // "frame", "launcher", "page <type>", "other"
  // Stays 0 unless the main window is a page.
  int moduleId = 0;
  // Copied while the main window is still open.
  std::string configPath;
};
// The timer callback gets no pointer of ours, so the script and its findings are global. NewRun
// clears them, so a test sets the login after it.
Operator g_operator;

// Frame and launcher are told by their class; pages share CDlgPage and are told by page type.
std::string KindOf(CWnd* window) {
  if (dynamic_cast<CDlgSetupMain*>(window)) return "frame";
  if (dynamic_cast<CDlgLauncher*>(window)) return "launcher";
  auto* page = dynamic_cast<CDlgPage*>(window);
  if (IsPageOfType<kPageTypeDisk>(page)) return "page 1";
  if (IsPageOfType<kPageTypeSystem>(page)) return "page 2";
  if (IsPageOfType<kPageTypeCamera>(page)) return "page 3";
  if (IsPageOfType<kPageTypeSensor>(page)) return "page 4";
  return "other";
}

// EnumWindows goes on after TRUE and stops at FALSE. FromHandlePermanent answers only for windows
// that already have a CWnd object, so foreign windows are passed over.
BOOL CALLBACK OperateLogin(HWND top, LPARAM) {
  auto* login = dynamic_cast<CDlgLogin*>(CWnd::FromHandlePermanent(top));
  if (!login || !::IsWindowVisible(top) || g_operator.loginShown) return TRUE;
  g_operator.loginShown = true;
  if (!g_operator.login) {
    login->EndDialog(IDCANCEL);
    return FALSE;
  }
  login->GetDlgItem(kLoginIdEdit)->SetWindowText(g_operator.login->first.c_str());
  login->GetDlgItem(kLoginPasswordEdit)->SetWindowText(g_operator.login->second.c_str());
  // Posted rather than sent, so the dialog's own message loop handles OK after this timer callback
  // has returned.
  login->PostMessage(WM_COMMAND, IDOK);
  return FALSE;
}

// Runs inside the modal loops that InitInstance blocks in, which is why one call of Start can pass
// through login and main window unattended. Ticks before the main window is visible, or after it
// was dealt with, change nothing here.
void CALLBACK Operate(HWND, UINT, UINT_PTR, DWORD) {
  EnumWindows(OperateLogin, 0);
  CWnd* main = theApp.m_pMainWnd;
  if (!main || !main->GetSafeHwnd() || !main->IsWindowVisible() || !g_operator.mainWindow.empty()) return;
  g_operator.mainWindow = KindOf(main);
  if (auto* page = dynamic_cast<CDlgPage*>(main)) g_operator.moduleId = page->m_nModuleId;
  g_operator.configPath = theApp.m_strConfigPath.GetString();
  // Ends the modal loop, so that RunMainWindow can return. The cast is unchecked and relies on the
  // main window being a CDialog.
  static_cast<CDialog*>(main)->EndDialog(IDCANCEL);
}

// The account has to carry the name this process runs under, or the administrator flag would
// belong to somebody else.
std::string LoginName() {
  char name[UNLEN + 1] = {};
  DWORD size = sizeof name;
  GetUserName(name, &size);
  return name;
}

// Replaces the whole account table by this one entry, so a later call overrides the one in SetUp.
// TearDown passes nullopt to take it away again.
void MakeAccount(bool administrator) {
  dvr::LocalAccount me;
  me.name = LoginName();
  me.administrator = administrator;
  dvr::ReplaceLocalAccounts(std::vector<dvr::LocalAccount>{me});
}

struct LogRecord {
  DWORD kind;
  std::string text;
};

// The records of c:\HalbrekLog.dat after its 404-byte header.
std::vector<LogRecord> ProgramLog() {
  std::vector<LogRecord> records;
  const auto drive = dvr::SystemRoot() / "drives" / "c";
  // No drive folder means no log yet, which counts as no records.
  if (!std::filesystem::exists(drive)) return records;
  for (const auto& entry : std::filesystem::directory_iterator(drive)) {
    // The host's file names may differ in case from the Windows name, hence the search instead of
    // a direct open.
    if (strcasecmp(entry.path().filename().c_str(), "HalbrekLog.dat") != 0) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The header is as long as one record, so reading starts one record in: a file of 1212 bytes
    // gives records at 404 and 808. An incomplete record at the end is left out.
    for (std::size_t at = kSettingLogRecordSize; at + kSettingLogRecordSize <= bytes.size();
         at += kSettingLogRecordSize) {
      DWORD kind = 0;
      // Copied because the record may lie unaligned in the byte string.
      std::memcpy(&kind, bytes.data() + at + offsetof(SETTINGLOGREC, kind), sizeof kind);
      records.push_back({kind, std::string(bytes.data() + at + offsetof(SETTINGLOGREC, text))});
    }
  }
  return records;
}

// Runs InitInstance on the global theApp with an administrator account and the operator's timer in
// place. The timer fires only while messages are pumped, so it is the program's own modal loops
// that drive Operate.
class StartUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NewRun();
    MakeAccount(true);
    SetCurrentDirToProgramFolder();
    // Without a window the system picks the timer's ID, which TearDown needs to stop it.
    timer_ = SetTimer(HWND(), 0, 20, Operate);
  }
  // A fresh start of the program: nothing asked or seen yet, and the
  // single-instance marker under a name of its own (a run never frees it).
  void NewRun() {
    dvr::script::Reset();
    vizedod::UnloadSkin();
    g_operator = {};
    ResetApp();
    static int runs = 0;
    // The process ID keeps test processes running side by side apart, the counter the runs within
    // this one.
    appName_ = "CorvaneStartUp" + std::to_string(getpid()) + "_" + std::to_string(++runs);
    // theApp only points into appName_, so TearDown clears the pointer before the fixture goes.
    theApp.m_pszAppName = appName_.c_str();
  }
  void TearDown() override {
    KillTimer(HWND(), timer_);
    dvr::ReplaceLocalAccounts(std::nullopt);
    vizedod::UnloadSkin();
    ResetApp();
    theApp.m_pszAppName = nullptr;
    CWnd::DeleteTempMap();
  }
  // theApp outlives each test, and InitInstance resets only the exit status, so a mode or user
  // left from one run would carry over into the next.
  static void ResetApp() {
    theApp.m_nProgramMode = 0;
    theApp.m_strRemoteAddress = "";
    theApp.m_strRemoteUser = "";
    theApp.m_strUserId = "";
    theApp.m_strConfigFileName = "Tobrin.dat";
    theApp.m_strConfigPath = "";
    theApp.m_hCallerWnd = HWND();
    // RunLogin answers this value when the login is cancelled; a 1 from an earlier run would let a
    // cancelled login pass.
    theApp.m_bLoggedIn = 0;
    theApp.m_nStartSection = 0;
    theApp.m_pMainWnd = nullptr;
  }
  // InitInstance answers FALSE after a normal end as well as after a failure, so tests tell them
  // apart by the exit status, the log and what the operator saw. The line is kept in a member
  // because theApp holds a pointer to it.
  BOOL Start(const std::string& commandLine) {
    line_ = commandLine;
    theApp.m_lpCmdLine = line_.data();
    return theApp.InitInstance();
  }

  std::string appName_;
  std::string line_;
  UINT_PTR timer_ = 0;
  TestPages pages_;
};

TEST_F(StartUpTest, ANonAdministratorInModeZeroIsToldBeforeAnySkin) {
  MakeAccount(false);
  // The answer must be queued before Start, since the box appears inside it.
  dvr::script::AnswerMessageBox(IDOK);
  EXPECT_FALSE(Start(""));
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{NotAdministratorText()});
  // The check comes before LoadLoginSkin, hence the built-in text and no skin.
  EXPECT_EQ(vizedod::CurrentSkin(), nullptr);
  EXPECT_FALSE(g_operator.loginShown);
  EXPECT_TRUE(ProgramLog().empty());
}

TEST_F(StartUpTest, FirstLoginOpensTheLauncherAndTheLogNamesTheUserWhoLoggedIn) {
  g_operator.login = {{"boss", "Secret1"}};
  EXPECT_FALSE(Start(""));
  EXPECT_TRUE(MessageTexts().empty());
  EXPECT_EQ(theApp.m_bLoggedIn, 1);
  EXPECT_EQ(theApp.m_strUserId, CString("boss"));
  EXPECT_EQ(g_operator.mainWindow, "launcher");
  EXPECT_EQ(theApp.m_nStartSection, 0);
  EXPECT_EQ(theApp.m_pMainWnd, nullptr) << "the main window is gone with its loop";
  EXPECT_EQ(theApp.ExitInstance(), 0) << "a normal end";

  const auto log = ProgramLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].kind, kLogKindProgram);
  // The name is there because RunLogin stores the user ID before the start record is written; the
  // end record names nobody.
  EXPECT_EQ(log[0].text, std::string("User[boss] ") + Vizedod_54(868, 1));
  EXPECT_EQ(log[1].kind, kLogKindProgram);
  EXPECT_EQ(log[1].text, Vizedod_54(869, 1));
}

// NewRun clears state in memory but leaves the files, so the second run finds the accounts and the
// two log records of the first.
TEST_F(StartUpTest, AUserWithoutRightFourIsToldAndNothingOpens) {
  g_operator.login = {{"boss", "Secret1"}};
  ASSERT_FALSE(Start(""));
  ASSERT_EQ(theApp.m_bLoggedIn, 1);

  // The restricted account the first login made.
  NewRun();
  g_operator.login = {{"vexar", "vexar"}};
  dvr::script::AnswerMessageBox(IDOK);
  EXPECT_FALSE(Start(""));
  EXPECT_EQ(theApp.m_bLoggedIn, 0);
  EXPECT_TRUE(g_operator.loginShown);
  ASSERT_EQ(MessageTexts().size(), 1u);
  // The login itself succeeds here; it is the check for right 4 afterwards that refuses and shows
  // this text.
  EXPECT_EQ(MessageTexts()[0], Vizedod_54(578, 1));
  EXPECT_TRUE(g_operator.mainWindow.empty());
  EXPECT_EQ(ProgramLog().size(), 2u) << "only the first run's records";
}

// With no login set, the operator cancels. RunLogin then answers 0 and the start ends before the
// main skin is loaded.
TEST_F(StartUpTest, ACancelledLoginEndsWithoutWindowOrRecord) {
  EXPECT_FALSE(Start(""));
  EXPECT_TRUE(g_operator.loginShown);
  EXPECT_TRUE(g_operator.mainWindow.empty());
  EXPECT_TRUE(ProgramLog().empty());
  EXPECT_EQ(theApp.ExitInstance(), kExitFailed);
}

TEST_F(StartUpTest, ModeTwoSkipsTheChecksAndTheLoginAndWorksOnTheRemoteFile) {
  // Without administrator rights, a start that made the check would stop with a message box.
  MakeAccount(false);
  EXPECT_FALSE(Start("/R127.0.0.1 /Aremote"));
  EXPECT_TRUE(MessageTexts().empty());
  EXPECT_FALSE(g_operator.loginShown);
  EXPECT_EQ(g_operator.mainWindow, "launcher");
  EXPECT_EQ(theApp.m_strConfigFileName, CString("tobrin.tmp"));
  const std::string path = g_operator.configPath;
  // The name has 10 characters; a shorter path would make the subtraction below wrap round.
  ASSERT_GE(path.size(), 10u);
  EXPECT_EQ(path.substr(path.size() - 10), "tobrin.tmp") << path;
  const auto log = ProgramLog();
  ASSERT_EQ(log.size(), 2u);
  // No login took place, so the user named here comes from /A.
  EXPECT_EQ(log[0].text, std::string("User[remote] ") + Vizedod_54(868, 1));
}

DWORD_PTR Affinity() {
  DWORD_PTR mask = 0, system = 0;
  GetProcessAffinityMask(GetCurrentProcess(), &mask, &system);
  return mask;
}

// Each call overwrites the settings file that a mode 3 start reads its channel count from.
void WriteChannelCount(int channels) {
  const auto windows = dvr::SystemRoot() / "drives" / "c" / "windows";
  std::filesystem::create_directories(windows);
  std::ofstream(windows / "Tobrin.dat") << "[System]\nBD_CHANNEL=" << channels << "\n";
}

// InitInstance skips the start record in mode 3 but writes the end record in every mode once the
// main window has returned.
TEST_F(StartUpTest, ModeThreeWritesOnlyTheEndRecord) {
  EXPECT_FALSE(Start("/M"));
  EXPECT_EQ(g_operator.mainWindow, "launcher");
  const auto log = ProgramLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].kind, kLogKindProgram);
  EXPECT_EQ(log[0].text, Vizedod_54(869, 1));
}

// The run that does change the mask comes last, because the change stays with the process and
// would spoil the comparisons with the earlier value.
TEST_F(StartUpTest, ModeThreeKeepsOffTheFirstProcessorOnlyBesideA32ChannelRecorder) {
  const DWORD_PTR before = Affinity();
  // Bit 1 of the mask, value 2, is the second processor.
  if ((before & 2) == 0) GTEST_SKIP() << "the machine offers no second processor";
  WriteChannelCount(16);
  ASSERT_FALSE(Start("/M"));
  EXPECT_EQ(Affinity(), before);

  WriteChannelCount(32);
  NewRun();
  ASSERT_FALSE(Start("1"));
  EXPECT_EQ(Affinity(), before) << "only in mode 3";
  NewRun();
  ASSERT_FALSE(Start("/M"));
  EXPECT_EQ(Affinity(), DWORD_PTR{2});
  // The mask holds for the whole process, so later tests would otherwise stay on one processor.
  SetProcessAffinityMask(GetCurrentProcess(), before);
}

// The main window by the skin, without the rest of the start-up.
class MainWindowTest : public StartUpTest {
 protected:
  void LoadSkin(const std::string& skinKeys, const std::string& modules) {
    // The default skin's elements and texts, with its own start and modules.
    std::ifstream in(dvr::ProgramFolderHost() / "skin" / "Corvane.ini");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The default start keys go first, so that the case's own keys do not stand beside a second
    // value.
    for (const char* key : {"Launcher=1\n", "StartSection=0\n", "StartModule=2\n"}) Replace(text, key, "");
    Replace(text, "[Skin]\n", "[Skin]\n" + skinKeys);
    Replace(text, "[Modules]\n", "[Modules]\n" + modules);
    std::filesystem::create_directories(dvr::SystemRoot() / "drives" / "c");
    std::ofstream(dvr::SystemRoot() / "drives" / "c" / "main.ini") << text;
    ASSERT_EQ(Vizedod_1("C:\\main.ini", nullptr, 1), 1) << vizedod::LastLoadError();
    // InitInstance normally does this; these tests call RunMainWindow directly.
    theApp.m_nStartSection = Vizedod_57();
  }
  // Changes the first match only, and leaves the text as it is when there is none. The keys to
  // remove must therefore match the default skin's lines exactly, value and line end included.
  static void Replace(std::string& text, const std::string& what, const std::string& with) {
    const auto at = text.find(what);
    if (at != std::string::npos) text.replace(at, what.size(), with);
  }
};

// A start section other than 0 gives the frame even with Launcher=1. With section 0 the launcher
// comes next, and only without it does StartModule count. Module 21 is entered as page type 1, so
// the window is "page 1" while its module ID stays 21. Types 12 and 5 open nothing and say
// nothing; module 99 brings up text 589.
TEST_F(MainWindowTest, TheSkinChoosesTheMainWindow) {
  const struct {
    const char* keys;
    const char* modules;
    const char* window;
    int moduleId;
    const char* message;
  } cases[] = {
      {"Launcher=1\nStartSection=3\n", "", "frame", 0, nullptr},
      {"Launcher=1\nStartSection=0\n", "", "launcher", 0, nullptr},
      {"Launcher=0\nStartSection=0\nStartModule=4\n", "", "page 4", 4, nullptr},
      {"Launcher=0\nStartSection=0\nStartModule=21\n", "21=page,1\n", "page 1", 21, nullptr},
      {"Launcher=0\nStartSection=0\nStartModule=22\n", "22=page,12\n", "", 0, nullptr},
      {"Launcher=0\nStartSection=0\nStartModule=23\n", "23=page,5\n", "", 0, nullptr},  // no such page built
      {"Launcher=0\nStartSection=0\nStartModule=99\n", "", "", 0, "589"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    // Operate leaves a main window alone once one is recorded, so without this the second case's
    // window would never be closed.
    g_operator = {};
    dvr::script::Reset();
    if (c.message) dvr::script::AnswerMessageBox(IDOK);
    LoadSkin(c.keys, c.modules);
    theApp.RunMainWindow();
    EXPECT_EQ(g_operator.mainWindow, c.window);
    EXPECT_EQ(g_operator.moduleId, c.moduleId);
    EXPECT_EQ(MessageTexts(), c.message ? std::vector<std::string>{Vizedod_54(589, 1)} : std::vector<std::string>{});
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
  }
}

TEST_F(MainWindowTest, AProgramStartEntryRunsTheCommandAndOpensNothing) {
  LoadSkin("Launcher=0\nStartSection=0\nStartModule=30\n", "30=program,Vornic.exe /x\n");
  theApp.RunMainWindow();
  EXPECT_TRUE(g_operator.mainWindow.empty());
  // The command runs as a process of its own, so its start is awaited before the list is compared.
  ASSERT_TRUE(WaitForStarted(1));
  EXPECT_EQ(StartedPrograms(), std::vector<std::string>{"Vornic [/x]"});
}

}  // namespace
}  // namespace corvane::core::testing
