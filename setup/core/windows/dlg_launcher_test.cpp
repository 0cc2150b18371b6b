// The launcher with the default skin: pages run modally, the first
// section's refusal in remote modes, the sensor count, the description
// lines, the keys that do not close it, and the exit's backup start.
#include "setup/core/windows/dlg_launcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "outside/vizedod/ordinals.h"
#include "platform/display/input_injection.h"
#include "platform/profile/profile.h"
#include "platform/testing/control_driver.h"
#include "platform/testing/dialog_test_support.h"
#include "platform/ui/dialog/answer_script.h"
#include "platform/ui/ui_test_support.h"
#include "setup/controls/skin_button.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/app/small_utils.h"
#include "setup/core/windows/dlg_setup_main.h"
#include "setup/core/windows/setup_window_test_support.h"

namespace corvane::core::testing {
namespace {
namespace dlg_launcher_test_local {

using dvr::testing::kStayedOpen;
using dvr::testing::Scripted;

// Counts the loads of description lines.
class CountingLauncher : public CDlgLauncher {
 public:
  int loads = 0;

 protected:
  // Counts first, then does the real load, so that the tests can check the texts too.
  void LoadDescriptions(UINT nButtonId) override {
    ++loads;
    CDlgLauncher::LoadDescriptions(nButtonId);
  }
};

using Launcher = Scripted<CountingLauncher>;

// The exit closes the launcher through its queue: one more turn lets it.
const auto kLetItClose = [](Launcher&) {};

// `dx` shifts the point from the button's centre, so a second call on the same button is a real
// movement and not a repeat of the same position.
void Hover(CDlgLauncher& launcher, UINT id, int dx = 0) {
  CRect r;
  launcher.GetButton(id)->GetWindowRect(&r);
  dvr::inject::MoveTo(r.CenterPoint().x + dx, r.CenterPoint().y);
}

class LauncherTest : public SetupWindowTest {
 protected:
  // Returns void because ASSERT_TRUE can only be used in a function without a result.
  static void SetSettingsKey(const char* section, const char* key, const char* value) {
    ASSERT_TRUE(WritePrivateProfileString(section, key, value, "Tobrin.dat"));
  }
};

// Follows one page through its life: the first step opens it, the second runs inside its modal
// loop, and the third finds it gone. Each step must leave the state the next one starts from.
TEST_F(LauncherTest, APageRunsModallyGetsRemoteProgressAndIsDeletedAfterwards) {
  Launcher launcher;
  CDlgPage* page = nullptr;
  launcher.steps = {
      [](Launcher& l) {
        EXPECT_EQ(l.GetPage(), nullptr) << "no page at start";
        Press(l, 2004);
      },
      [&](Launcher& l) {
        // The launcher's steps go on inside the page's modal run.
        page = l.GetPage();
        // ASSERT leaves the step here, before a null or wrong page is used below.
        ASSERT_TRUE(IsPageOfType<kPageTypeCamera>(page));
        EXPECT_EQ(page->m_nModuleId, 3);
        // A page run on its own comes from the popup template, not the hosted child one.
        EXPECT_FALSE(page->GetStyle() & WS_CHILD);
        EXPECT_FALSE(l.GetButton(2004)->IsWindowEnabled());
        EXPECT_NE(page->GetTitle(), nullptr) << "a page of the launcher has its own title";
        // SendMessage returns after the handlers have run, so the page's record can be checked on
        // the next line.
        l.SendMessage(kRemoteProgressMessage, 2, 40);
        EXPECT_EQ(g_pages.progress.size(), 1u);
        // Ends the page's modal loop. OpenModule then clears the pointer and deletes the page, and
        // the button is enabled again, which the next step checks.
        page->SendMessage(WM_COMMAND, IDCANCEL);
      },
      [](Launcher& l) {
        EXPECT_EQ(l.GetPage(), nullptr);
        EXPECT_EQ(g_pages.alive, 0);
        EXPECT_TRUE(l.GetButton(2004)->IsWindowEnabled());
        // The same message with no page open: the count stays at 1.
        l.SendMessage(kRemoteProgressMessage, 2, 40);
        EXPECT_EQ(g_pages.progress.size(), 1u);
      },
  };
  // The page's IDCANCEL ended only the page, not the launcher around it.
  EXPECT_EQ(launcher.DoModal(), kStayedOpen);
}

// The first part covers the refusal in modes 2 and 3, the second the sensor button with a count of
// 0 and then 1.
TEST_F(LauncherTest, SectionOneIsRefusedInRemoteModesAndSensorsNeedASensor) {
  for (int mode : {2, 3}) {
    SCOPED_TRACE(mode);
    // Each round starts afresh, so the message list below holds this mode's text alone.
    dvr::script::Reset();
    // The answer is prepared ahead, since the box appears in the middle of a step.
    dvr::script::AnswerMessageBox(IDOK);
    theApp.m_nProgramMode = mode;
    Launcher launcher;
    launcher.steps = {[](Launcher& l) {
      l.GetButton(2002)->EnableWindow(TRUE);  // as after the download in mode 2
      Press(l, 2002);
    }};
    EXPECT_EQ(launcher.DoModal(), kStayedOpen);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{Vizedod_54(580, 1)});
    // The refusal comes before any page is created.
    EXPECT_EQ(g_pages.made, 0);
  }

  // The loop leaves mode 3 behind; the sensor part needs a mode that is not remote.
  theApp.m_nProgramMode = 0;
  SetSettingsKey("System", "SensorCount", "0");
  Launcher launcher;
  launcher.steps = {
      [](Launcher& l) { Press(l, 2005); },
      [](Launcher& l) {
        EXPECT_EQ(l.GetPage(), nullptr);
        EXPECT_EQ(g_pages.made, 0);
        // Changed while the launcher is running: the next press must see the new count without a
        // restart.
        SetSettingsKey("System", "SensorCount", "1");
        Press(l, 2005);
      },
      [](Launcher& l) {
        ASSERT_TRUE(IsPageOfType<kPageTypeSensor>(l.GetPage()));
        l.GetPage()->SendMessage(WM_COMMAND, IDCANCEL);
      },
  };
  EXPECT_EQ(launcher.DoModal(), kStayedOpen);
  // One page over the whole sensor part, so the press with a count of 0 made none.
  EXPECT_EQ(g_pages.made, 1);
}

// Loads are counted along a path of hovers: 2003 twice gives 1, on to 2004 and back to 2003 gives
// 3, 2007 gives 4, and 2008 adds nothing.
TEST_F(LauncherTest, DescriptionsLoadOncePerSectionInBlocksOfSeven) {
  Launcher launcher;
  launcher.steps = {
      [](Launcher& l) { Hover(l, 2003); },
      [](Launcher& l) { Hover(l, 2003, 3); },
      [](Launcher& l) {
        // Checked one step after the hover, once the injected moves have been handled.
        EXPECT_EQ(l.loads, 1);
        EXPECT_EQ(l.GetHoveredSection(), 2003);
        for (int i = 0; i < kDescriptionLines; ++i) EXPECT_STREQ(l.GetDescription(i), Vizedod_54(8 + i, 1));
        Hover(l, 2004);
      },
      [](Launcher& l) { Hover(l, 2003); },
      [](Launcher& l) {
        // Only the last section is remembered, so coming back to 2003 loads its lines again.
        EXPECT_EQ(l.loads, 3);
        Hover(l, 2007);
      },
      [](Launcher& l) {
        // Section 6 has the last block: (2007 - 2002) * 7 + 1 = 36, and its seventh line is 42.
        EXPECT_STREQ(l.GetDescription(0), Vizedod_54(36, 1));
        EXPECT_STREQ(l.GetDescription(6), Vizedod_54(42, 1));
        // Program buttons describe nothing.
        Hover(l, 2008);
      },
      [](Launcher& l) {
        EXPECT_EQ(l.loads, 4);
        EXPECT_EQ(l.GetHoveredSection(), 2007);
      },
  };
  EXPECT_EQ(launcher.DoModal(), kStayedOpen);
}

TEST_F(LauncherTest, EnterEscapeAndAltF4LeaveItOpen) {
  Launcher launcher;
  launcher.steps = {
      [](Launcher&) { dvr::inject::PressKey(VK_RETURN); },
      [](Launcher&) { dvr::inject::PressKey(VK_ESCAPE); },
      [](Launcher&) {
        // Alt is held around F4 so that the key arrives as WM_SYSKEYDOWN, the message the launcher
        // tests for.
        dvr::inject::KeyDown(VK_MENU);
        dvr::inject::PressKey(0x73);  // F4
        dvr::inject::KeyUp(VK_MENU);
      },
      [](Launcher& l) { EXPECT_TRUE(l.IsWindowVisible()); },
  };
  EXPECT_EQ(launcher.DoModal(), kStayedOpen);
  // The keys are swallowed silently, with no question asked.
  EXPECT_TRUE(dvr::script::Asked().empty());
}

TEST_F(LauncherTest, ExitStartsTheBackupProgramWhenAScheduleExistsAndItDoesNotRun) {
  struct Case {
    const char* name;
    const char* length;
    bool backupWindow;
    std::vector<std::string> started;
  };
  // The cases that start nothing come first: the last one's start shows
  // they would have been seen.
  const Case cases[] = {
      {"no schedule", "0", false, {}},
      {"backup runs", "2", true, {}},
      {"schedule", "2", false, {"Backup [/A]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A length of 0 makes the backup count fail the exit's "more than 0" test.
    SetSettingsKey("BACKUP", "LEN", c.length);
    CWnd backup;
    // A bare window is enough to play the running program, since the exit looks for the title and
    // not for a process.
    if (c.backupWindow) backup.CreateEx(0, nullptr, "Zulm Backup", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
    Launcher launcher;
    launcher.steps = {[](Launcher& l) { Press(l, kExitButtonId); }, kLetItClose};
    EXPECT_EQ(launcher.DoModal(), IDCANCEL);
    // Closed before the next case, which must not find the title.
    if (backup.GetSafeHwnd()) backup.DestroyWindow();
    if (!c.started.empty()) {
      // A started program may show up with a delay, so the case that expects one waits for it.
      ASSERT_TRUE(WaitForStarted(c.started.size()));
    }
    EXPECT_EQ(StartedPrograms(), c.started);
  }
}

TEST_F(LauncherTest, ModeOneExitStartsTheRecorderFromTheProgramFolderUnlessItRuns) {
  theApp.m_nProgramMode = 1;
  // No schedule, so the exit's backup start cannot add to the list of started programs.
  SetSettingsKey("BACKUP", "LEN", "0");
  // One answer serves both rounds, as only the first shows a box.
  dvr::script::AnswerMessageBox(IDOK);
  // The named mutex plays the running recorder. It is closed at the end of the first round, so the
  // second finds no marker and starts the program.
  HANDLE held = CreateMutex(nullptr, TRUE, "Halbrek.exe");
  // Gives drive C: a folder, which SetCurrentDirectory below needs.
  std::filesystem::create_directories(dvr::SystemRoot() / "drives" / "c");
  for (bool running : {true, false}) {
    SCOPED_TRACE(running);
    SetCurrentDirectory("C:\\");  // the launcher goes to its own folder
    Launcher launcher;
    launcher.steps = {[](Launcher& l) { Press(l, kExitButtonId); }, kLetItClose};
    {
      // The exit's pause handles the frame's queue, where the script's
      // end may come first: only the exit's effects are checked.
      LongWaitsPass time;
      launcher.DoModal();
    }
    if (running) {
      EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Halbrek.exe"});
      CloseHandle(held);
    }
  }
  ASSERT_TRUE(WaitForStarted(1));
  EXPECT_EQ(StartedPrograms(), std::vector<std::string>{"Halbrek"});
  // Still one message after both rounds: the second start showed none.
  EXPECT_EQ(MessageTexts().size(), 1u);
}

TEST_F(LauncherTest, ProgramModulesAndViewerButtonsStartTheirPrograms) {
  Launcher launcher;
  launcher.steps = {[](Launcher& l) {
    // None of these buttons opens a modal page, so a single step can press them one after another.
    for (UINT id : {2008u, 2009u, kLogViewerButtonId, kBackupViewerButtonId}) Press(l, id);
  }};
  EXPECT_EQ(launcher.DoModal(), kStayedOpen);
  ASSERT_TRUE(WaitForStarted(4));
  std::vector<std::string> started = StartedPrograms();
  // Separate programs may report in any order, so the names are sorted before they are compared.
  std::sort(started.begin(), started.end());
  EXPECT_EQ(started, (std::vector<std::string>{"Backup", "Corlith", "Pendrex", "Vornic"}));
  EXPECT_EQ(g_pages.made, 0);
}

TEST_F(LauncherTest, LooksAsExpected) {
  Launcher launcher;
  // A section is hovered so that the picture includes its description lines.
  launcher.steps = {[](Launcher& l) { Hover(l, 2004); }};
  EXPECT_EQ(dvr::testing::LooksLike(launcher, std::string(CORVANE_TESTDATA) + "/launcher.png"), "");
}

}  // namespace dlg_launcher_test_local
}  // namespace
}  // namespace corvane::core::testing
