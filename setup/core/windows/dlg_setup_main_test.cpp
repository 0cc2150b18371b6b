// The main setup frame with the default skin: hosting one page at a time,
// the exit by program mode, remote-setup button states, the 0xFBE rule.
#include "setup/core/windows/dlg_setup_main.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "outside/vizedod/ordinals.h"
#include "platform/display/input_injection.h"
#include "platform/files/file_api.h"
#include "platform/files/host_path.h"
#include "platform/files/system_root.h"
#include "platform/kernel/kernel.h"
#include "platform/profile/profile.h"
#include "platform/profile/profile_session.h"
#include "platform/testing/child_process.h"
#include "platform/testing/control_driver.h"
#include "platform/testing/dialog_test_support.h"
#include "platform/testing/eventually.h"
#include "platform/ui/dialog/answer_script.h"
#include "platform/ui/queue/pump.h"
#include "platform/ui/ui_test_support.h"
#include "setup/controls/skin_button.h"
#include "setup/core/app/app_services.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/app/small_utils.h"
#include "setup/core/windows/setup_window_test_support.h"

namespace corvane::core::testing {
namespace {

using dvr::testing::kStayedOpen;
using dvr::testing::Scripted;

using Frame = Scripted<CDlgSetupMain>;

// A frame whose remote-setup worker never starts, for the button states
// alone.
class FrameWithoutWorker : public CDlgSetupMain {
 protected:
  BOOL StartRemoteWorker() override { return FALSE; }
};
using QuietFrame = Scripted<FrameWithoutWorker>;

// The exit closes the frame through its queue: one more turn lets it.
const auto kLetItClose = [](Frame&) {};

// A skin file made from the default one with some lines replaced.
void LoadChangedSkin(const std::vector<std::pair<std::string, std::string>>& changes) {
  std::ifstream in(dvr::ProgramFolderHost() / "skin" / "Corvane.ini");
  std::stringstream text;
  text << in.rdbuf();
  std::string skin = text.str();
  for (const auto& [from, to] : changes) {
    const auto at = skin.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    skin.replace(at, from.size(), to);
  }
  std::filesystem::create_directories(dvr::SystemRoot() / "drives" / "c");
  std::ofstream(dvr::SystemRoot() / "drives" / "c" / "changed.ini") << skin;
  ASSERT_EQ(Vizedod_1("C:\\changed.ini", nullptr, 1), 1) << vizedod::LastLoadError();
}

class SetupFrameTest : public SetupWindowTest {
 protected:
  void SetUp() override {
    SetupWindowTest::SetUp();
    // The default skin opens the launcher; the frame's tests start it on
    // the system section, as a skin that names one does.
    theApp.m_nStartSection = 2;
  }
};

TEST_F(SetupFrameTest, TheCurrentSectionStaysAndAnotherReplacesThePageInsideTheFrame) {
  Frame frame;
  CDlgPage* first = nullptr;
  frame.steps = {
      [&](Frame& f) {
        // The start section's page, opened once on show, as a child.
        first = f.GetPage();
        ASSERT_TRUE(IsPageOfType<kPageTypeSystem>(first));
        EXPECT_EQ(first->m_nModuleId, 2);
        EXPECT_EQ(first->GetParent(), &f);
        EXPECT_TRUE(first->GetStyle() & WS_CHILD);
        EXPECT_TRUE(first->IsWindowVisible());
        EXPECT_EQ(first->GetTitle(), nullptr) << "the frame carries the title";
        EXPECT_EQ(f.GetButton(2003)->GetState() & BST_PUSHED, BST_PUSHED);
        EXPECT_EQ(g_pages.made, 1);
        Press(f, 2003);
      },
      [&](Frame& f) {
        EXPECT_EQ(f.GetPage(), first);
        EXPECT_EQ(g_pages.made, 1);
        // Hidden and shown again, the frame opens nothing new.
        f.ShowWindow(SW_HIDE);
        f.ShowWindow(SW_SHOW);
        EXPECT_EQ(f.GetPage(), first);
        EXPECT_EQ(g_pages.made, 1);
        Press(f, 2004);
      },
      [&](Frame& f) {
        ASSERT_TRUE(IsPageOfType<kPageTypeCamera>(f.GetPage()));
        EXPECT_EQ(f.GetPage()->m_nModuleId, 3);
        EXPECT_EQ(f.GetPage()->GetParent(), &f);
        EXPECT_EQ(f.GetCurrentSection(), 3);
        EXPECT_EQ(g_pages.made, 2);
        EXPECT_EQ(g_pages.alive, 1) << "the previous page is deleted";
        EXPECT_TRUE(f.GetButton(2004)->IsWindowEnabled());
      },
  };
  EXPECT_EQ(frame.DoModal(), kStayedOpen);
  EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(SetupFrameTest, ARefusedModuleOrAnUnregisteredPageKeepsThePage) {
  // Sensors (2005) get a module the skin does not list; backups (2006)
  // open page type 5, which no page registered.
  LoadChangedSkin({{"Module=4\n", "Module=40\n"}});
  dvr::script::AnswerMessageBox(IDOK);
  Frame frame;
  CDlgPage* first = nullptr;
  frame.steps = {
      [&](Frame& f) {
        first = f.GetPage();
        ASSERT_NE(first, nullptr);
        Press(f, 2005);
      },
      [&](Frame& f) {
        EXPECT_EQ(f.GetPage(), first);
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{Vizedod_54(588, 1)});
        Press(f, 2006);
      },
      [&](Frame& f) {
        EXPECT_EQ(f.GetPage(), first);
        EXPECT_TRUE(first->IsWindowVisible());
        EXPECT_EQ(g_pages.made, 1);
      },
  };
  EXPECT_EQ(frame.DoModal(), kStayedOpen);
  EXPECT_EQ(MessageTexts().size(), 1u);
}

TEST_F(SetupFrameTest, OnlyShowingTheFrameWithoutAPageOpensTheSection) {
  // The start section's module is refused, so every attempt shows 588.
  LoadChangedSkin({{"\n2=page,2\n", "\n"}});
  dvr::script::AnswerMessageBox(IDOK);
  dvr::script::AnswerMessageBox(IDOK);
  Frame frame;
  frame.steps = {[](Frame& f) {
    EXPECT_EQ(MessageTexts().size(), 1u);
    f.ShowWindow(SW_HIDE);
    EXPECT_EQ(MessageTexts().size(), 1u) << "hiding opens nothing";
    f.ShowWindow(SW_SHOW);
    EXPECT_EQ(MessageTexts().size(), 2u);
    EXPECT_EQ(f.GetPage(), nullptr);
  }};
  EXPECT_EQ(frame.DoModal(), kStayedOpen);
}

}  // namespace

// A caller window in its own process, titled args[0]: it writes every
// message of Corvane's it gets ("<message> <wParam>" in hex, 0x600 with
// whether lParam names a window) to <root>/<title>.txt when 0x7FE arrives,
// and ends. When 0x600 has been handled it says so in <root>/<title>.main,
// so that a test closes the frame only after the caller looked at the
// window it was told of.
namespace {
std::vector<std::string> g_callerLines;
std::string g_callerTitle;
bool g_callerDone = false;
LRESULT CallerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kCallerMsgSetupOpen || message == kCallerMsgMainWindow || message == kCallerMsgSetupClosed) {
    char line[64];
    std::snprintf(line, sizeof line, "%x %x%s", message, static_cast<unsigned>(wParam),
                  message == kCallerMsgMainWindow ? (IsWindow(HWND(static_cast<std::uint32_t>(lParam))) ? " window" : " none") : "");
    g_callerLines.push_back(line);
    if (message == kCallerMsgMainWindow) std::ofstream(dvr::SystemRoot() / (g_callerTitle + ".main")) << line;
    if (message == kCallerMsgSetupClosed) g_callerDone = true;
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}
}  // namespace

DVR_TEST_CHILD(CallerWindow) {
  g_callerTitle = args.at(0);
  std::string cls = dvr::testing::RegisterTestClass("Caller", CallerProc);
  HWND hwnd = CreateWindowEx(0, cls.c_str(), args.at(0).c_str(), WS_POPUP, 0, 0, 10, 10, HWND(), nullptr, nullptr,
                             nullptr);
  if (!hwnd) return 10;
  dvr::PumpUntil([] { return g_callerDone; }, dvr::clock::DeadlineAfter(60000));
  std::ofstream out(dvr::SystemRoot() / (args.at(0) + ".txt"));
  for (const auto& line : g_callerLines) out << line << "\n";
  DestroyWindow(hwnd);
  return g_callerDone ? 0 : 11;
}

namespace {

TEST_F(SetupFrameTest, ModeThreeExitTellsTheCallerWhatChangedAndFlushesOnlyChangedSettings) {
  struct Case {
    int settings, users;
    const char* closed;
  };
  const Case cases[] = {{0, 0, "7fe 0"}, {1, 0, "7fe 1"}, {0, 1, "7fe 2"}, {1, 1, "7fe 3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.closed);
    const std::string title = std::string("Caller ") + c.closed;
    const pid_t child = dvr::testing::SpawnChild("CallerWindow", {title});
    HWND caller{};
    ASSERT_TRUE(dvr::testing::Eventually([&] { return static_cast<bool>(caller = FindWindowByTitle(title.c_str())); }));
    theApp.m_nProgramMode = 3;
    theApp.m_hCallerWnd = caller;
    g_pages = {};
    std::optional<dvr::ProfileWriteSession> pending;
    std::string path;
    Frame frame;
    frame.steps = {[&](Frame& f) {
      EXPECT_EQ(g_pages.made, 1) << "mode 3 opens the first page once";
      EXPECT_FALSE(f.GetButton(2002)->IsWindowEnabled());
      path = theApp.m_strConfigPath.GetString();
      // A page's write waiting in the settings file's cache.
      pending.emplace(path.c_str());
      WritePrivateProfileString("SYSTEM", title.c_str(), "1", path.c_str());
      theApp.m_bSettingsChanged = c.settings;
      theApp.m_bUsersChanged = c.users;
      // The caller handles the posted 0x600 when its process gets to it,
      // which on a loaded machine can be after the frame has closed.
      EXPECT_TRUE(dvr::testing::Eventually(
          [&] { return std::filesystem::exists(dvr::SystemRoot() / (title + ".main")); }));
      Press(f, kExitButtonId);
    }, kLetItClose};
    {
      LongWaitsPass time;
      EXPECT_EQ(frame.DoModal(), IDCANCEL);
    }
    EXPECT_EQ(g_pages.alive, 0);
    EXPECT_EQ(dvr::testing::WaitChild(child), 0);
    // The sent 0x4CA and the posted 0x600 may arrive in either order.
    std::vector<std::string> lines = dvr::testing::ReadLines(dvr::SystemRoot() / (title + ".txt"));
    ASSERT_EQ(lines.size(), 3u);
    std::sort(lines.begin(), lines.begin() + 2);
    EXPECT_EQ(lines, (std::vector<std::string>{"4ca 1", "600 0 window", c.closed}));
    std::filesystem::path host;
    ASSERT_TRUE(dvr::HostPath(path.c_str(), &host));
    std::ifstream file(host);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str().find(title + "=1") != std::string::npos, c.settings == 1) << text.str();
    pending.reset();
  }
}

TEST_F(SetupFrameTest, ModeOneExitStartsTheRecorderUnlessItsMarkerExistsAndTellsWhenItIsMissing) {
  theApp.m_nProgramMode = 1;
  struct Case {
    const char* name;
    const char* directory;
    bool markerHeld;
    std::vector<std::string> started;
    std::vector<std::string> asked;
  };
  const std::string marker = std::string(dvr::kProgramFolderWindows) + "\\Halbrek.exe";
  const Case cases[] = {
      {"marker held", dvr::kProgramFolderWindows, true, {}, {}},
      {"free", dvr::kProgramFolderWindows, false, {"Halbrek"}, {}},
      {"missing", "C:\\", false, {"Halbrek"}, {Vizedod_54(306, 1)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dvr::script::Reset();
    if (!c.asked.empty()) dvr::script::AnswerMessageBox(IDOK);
    std::filesystem::create_directories(dvr::SystemRoot() / "drives" / "c");
    ASSERT_TRUE(SetCurrentDirectory(c.directory));
    HANDLE held = c.markerHeld ? CreateMutex(nullptr, TRUE, marker.c_str()) : HANDLE();
    Frame frame;
    frame.steps = {[](Frame& f) { Press(f, kExitButtonId); }, kLetItClose};
    {
      // The exit's pause handles the frame's queue, where the script's
      // end may come first: only the exit's effects are checked.
      LongWaitsPass time;
      frame.DoModal();
    }
    if (held) CloseHandle(held);
    if (!c.started.empty()) {
      ASSERT_TRUE(WaitForStarted(c.started.size()));
    }
    EXPECT_EQ(StartedPrograms(), c.started);
    EXPECT_EQ(MessageTexts(), c.asked);
    if (!c.asked.empty()) {
      EXPECT_EQ(dvr::script::Asked()[0].title, "DVR Setup");
    }
    // The probe is closed before the recorder starts: its marker is free.
    EXPECT_EQ(OpenMutex(SYNCHRONIZE, FALSE, marker.c_str()), HANDLE());
  }
}

TEST_F(SetupFrameTest, ModeTwoKeepsSectionsShutUntilTheDownloadIsDone) {
  theApp.m_nProgramMode = 2;
  QuietFrame frame;
  frame.steps = {
      [&](QuietFrame& f) {
        EXPECT_TRUE(f.GetStatusPopup().IsWindowVisible());
        EXPECT_STREQ(f.GetStatusPopup().GetText(), Vizedod_54(582, 1));
        for (UINT id : kSectionButtonIds) EXPECT_FALSE(f.GetButton(id)->IsWindowEnabled()) << id;
        EXPECT_TRUE(f.GetButton(kExitButtonId)->IsWindowEnabled());
        EXPECT_EQ(f.GetPage(), nullptr) << "no page before the download";
        // What the worker does when the download pass succeeded.
        f.CloseStatus();
        EXPECT_FALSE(f.GetStatusPopup().GetSafeHwnd());
        EXPECT_FALSE(f.GetButton(2002)->IsWindowEnabled());
        for (UINT id : {2003, 2004, 2005, 2006, 2007, 2011}) EXPECT_TRUE(f.GetButton(id)->IsWindowEnabled()) << id;
        EXPECT_TRUE(f.GetButton(kExitButtonId)->IsWindowEnabled());
        EXPECT_EQ(f.m_Remote.bDownloadDone, 1);
      },
      [&](QuietFrame& f) {
        // The download timer (100 ms) opens the first page.
        dvr::PumpUntil([&] { return f.GetPage() != nullptr; }, dvr::clock::DeadlineAfter(5000));
        EXPECT_TRUE(IsPageOfType<kPageTypeSystem>(f.GetPage()));
        // In mode 2 the exit without changes closes at once.
        Press(f, kExitButtonId);
      },
      [](QuietFrame&) {},
  };
  EXPECT_EQ(frame.DoModal(), IDCANCEL);
  // Outside mode 2 the states change nothing.
  theApp.m_nProgramMode = 0;
  Frame local;
  local.steps = {[](Frame& f) {
    f.EnableSections(2);
    EXPECT_TRUE(f.GetButton(2003)->IsWindowEnabled());
    EXPECT_EQ(f.m_Remote.bDownloadDone, 0);
  }};
  EXPECT_EQ(local.DoModal(), kStayedOpen);
}

TEST_F(SetupFrameTest, RemoteProgressReachesTheCameraPageOnlyInModeThree) {
  struct Case {
    int mode;
    UINT section;
    size_t received;
  };
  const Case cases[] = {{3, 2004, 1}, {0, 2004, 0}, {3, 2003, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " button " << c.section);
    theApp.m_nProgramMode = c.mode;
    theApp.m_nStartSection = c.section == 2004 ? 3 : 2;
    g_pages = {};
    Frame frame;
    frame.steps = {[&](Frame& f) {
      ASSERT_NE(f.GetPage(), nullptr);
      f.SendMessage(kRemoteProgressMessage, 5, 77);
      EXPECT_EQ(g_pages.progress.size(), c.received);
      if (c.received) {
        EXPECT_EQ(g_pages.progress[0], (std::pair<WPARAM, LPARAM>(5, 77)));
      }
    }};
    EXPECT_EQ(frame.DoModal(), kStayedOpen);
  }
}

TEST_F(SetupFrameTest, TheHintFollowsTheMouseOnlyWhileTheCameraPageAsksForIt) {
  Frame frame;
  frame.steps = {
      [](Frame& f) {
        const CPoint p = f.Screen(800, 50);
        dvr::inject::MoveTo(p.x, p.y);
      },
      [](Frame& f) {
        EXPECT_EQ(f.GetHintTip().GetCurrentTool(), CToolTipWnd::kNoTool);
        theApp.m_nCameraHintState = 2;
        const CPoint p = f.Screen(801, 50);
        dvr::inject::MoveTo(p.x, p.y);
      },
      [](Frame& f) { EXPECT_EQ(f.GetHintTip().GetCurrentTool(), 0); },
  };
  EXPECT_EQ(frame.DoModal(), kStayedOpen);
}

TEST_F(SetupFrameTest, ProgramButtonsStartTheSiblingProgramsFromTheProgramFolder) {
  SetCurrentDirectory("C:\\");  // the buttons go to the program folder themselves
  Frame frame;
  frame.steps = {[](Frame& f) {
    for (UINT id : {kAuthorityButtonId, kBackupButtonId, kLogViewerButtonId, kBackupViewerButtonId}) Press(f, id);
  }};
  EXPECT_EQ(frame.DoModal(), kStayedOpen);
  ASSERT_TRUE(WaitForStarted(4));
  std::vector<std::string> started = StartedPrograms();
  std::sort(started.begin(), started.end());
  EXPECT_EQ(started, (std::vector<std::string>{"Backup", "Corlith", "Pendrex", "Vornic"}));
}

TEST_F(SetupFrameTest, LooksAsExpected) {
  Frame frame;
  EXPECT_EQ(dvr::testing::LooksLike(frame, std::string(CORVANE_TESTDATA) + "/setup_frame.png"), "");
}

}  // namespace
}  // namespace corvane::core::testing
