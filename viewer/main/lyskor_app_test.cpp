// The application object: the profile chosen at start, the error report,
// the skin and its texts, the About item.
#include "viewer/main/lyskor_app.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "outside/vizedod/ordinals.h"
#include "platform/base/clock.h"
#include "platform/files/host_path.h"
#include "platform/files/system_root.h"
#include "platform/profile/profile.h"
#include "platform/testing/dialog_test_support.h"
#include "platform/ui/dialog/answer_script.h"
#include "viewer/main/about_box.h"
#include "viewer/main/lyskor_resources.h"
#include "viewer/main/test_support.h"
#include "viewer/profile/profile_store.h"
#include "viewer/skin/skin_text.h"

namespace {

namespace fs = std::filesystem;
using lyskor::testing::Host;
using lyskor::testing::ReadRootFile;

class StartChoiceTest : public ::testing::Test {
 protected:
  // Written as the viewer writes them (the profile layer caches what it read).
  void Settings(const std::string& autoLogin, const std::string& name) {
    // A failed ASSERT leaves this helper, not the test that called it.
    ASSERT_TRUE(WritePrivateProfileString("SYSTEM", "AUTOLOGIN", autoLogin.c_str(), kIni));
    ASSERT_TRUE(WritePrivateProfileString("SYSTEM", "PROFILEINDEX", name.c_str(), kIni));
  }
  static constexpr char kIni[] = "c:\\DezAded.ini";
  CProfileStore store;
};

// Runs the choice over both settings. A value other than 0 and 1 skips the login without looking
// the name up, so "-1" with "nobody" gives no login and index -1. An empty name asks for the login
// whatever the value. The name of 300 characters is cut to its buffer of 256 bytes and matches
// nobody.
TEST_F(StartChoiceTest, AutoLoginOpensTheNamedLiveProfile) {
  ASSERT_EQ(store.SaveProfile(-1, "bob", "pw"), 0);
  ASSERT_EQ(store.SaveProfile(-1, "ann", "pw"), 1);
  struct Case {
    const char* autoLogin;
    std::string name;
    BOOL needLogin;
    int index;
  } cases[] = {
      {"1", "bob", FALSE, 0},   {"1", "ann", FALSE, 1},   {"1", "nobody", TRUE, -1},
      {"0", "bob", TRUE, -1},   {"2", "bob", FALSE, -1},  {"-1", "nobody", FALSE, -1},
      {"1", "", TRUE, -1},      {"2", "", TRUE, -1},      {"1", "Bob", TRUE, -1},
      {"1", std::string(300, 'b'), TRUE, -1},
  };
  for (const Case& c : cases) {
    Settings(c.autoLogin, c.name);
    const START_CHOICE choice = CLyskorApp::ChooseStartProfile(kIni);
    EXPECT_EQ(choice.needLogin, c.needLogin) << c.autoLogin << " " << c.name;
    EXPECT_EQ(choice.profileIndex, c.index) << c.autoLogin << " " << c.name;
  }
  // No settings file at all: the login.
  EXPECT_TRUE(CLyskorApp::ChooseStartProfile("c:\\missing.ini").needLogin);
}

TEST_F(StartChoiceTest, AProfileAboveAFreedSlotLogsInAutomatically) {
  ASSERT_EQ(store.SaveProfile(-1, "old", "pw"), 0);
  ASSERT_EQ(store.SaveProfile(-1, "bob", "pw"), 1);
  ASSERT_EQ(store.DeleteProfile(0), 1);
  // One profile is left, but it has index 1. A search bounded by the count would stop after index
  // 0 and miss bob; the search has to go up to the highest index.
  ASSERT_EQ(store.GetProfileCount(), 1);
  Settings("1", "bob");
  const START_CHOICE choice = CLyskorApp::ChooseStartProfile(kIni);
  EXPECT_FALSE(choice.needLogin);
  EXPECT_EQ(choice.profileIndex, 1);
  Settings("1", "old");
  EXPECT_TRUE(CLyskorApp::ChooseStartProfile(kIni).needLogin);
}

TEST(LyskorErrorReport, AppendsTheReportAndTellsTheUser) {
  // The clock counts in microseconds: 1700000000 seconds times 1000000.
  dvr::clock::UseVirtualTime(1700000000ll * 1000000);
  std::tm local{};
  const std::time_t when = 1700000000;
  // The expected stamp is built in local time, like the one in the log, so the test does not
  // depend on the machine's time zone.
  localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "[%Y-%m-%d %H:%M:%S]", &local);

  const fs::path log = Host("c:\\err_net.log");
  // The old content has no line end, so the report must add one before its stamp. The temporary
  // stream closes at the end of the statement, and the bytes are in the file before the report is
  // appended.
  std::ofstream(log, std::ios::binary) << "old bytes";
  CLyskorApp app;
  dvr::script::Reset();
  dvr::script::AnswerMessageBox(IDOK);
  app.ReportError("boom");
  EXPECT_EQ(ReadRootFile("c:\\err_net.log"), "old bytes\n" + std::string(stamp) + " boom\n" + std::string(60, '=') + "\n");
  ASSERT_EQ(dvr::script::Asked().size(), 1u);
  EXPECT_EQ(dvr::script::Asked()[0].text, "Unknown Error Happen!\nApplication will be closed.");
  EXPECT_EQ(dvr::script::Asked()[0].flags & MB_ICONMASK, MB_ICONERROR);

  // A log that cannot be written: the user is told all the same.
  fs::remove(log);
  // A directory under the log's name makes opening the file for writing fail.
  fs::create_directory(log);
  dvr::script::AnswerMessageBox(IDOK);
  app.ReportError("again");
  EXPECT_EQ(dvr::script::Asked().size(), 2u);
  EXPECT_TRUE(fs::is_directory(log));
}

// Without skin files LoadSkin() answers 0, and InitInstance() returns before it creates a dialog.
TEST(LyskorStart, AMissingSkinIsToldAndTheProgramEndsWithoutAWindow) {
  CLyskorApp app;
  dvr::script::Reset();
  dvr::script::AnswerMessageBox(IDOK);
  EXPECT_FALSE(app.InitInstance());
  ASSERT_EQ(dvr::script::Asked().size(), 1u);
  EXPECT_EQ(dvr::script::Asked()[0].text, "Resource file not found");
  // With both arguments null FindWindow matches any top-level window, so a null result means that
  // none is left.
  EXPECT_EQ(FindWindow(nullptr, nullptr), nullptr);
  // The report stays registered after InitInstance() has returned; the destructor takes it down.
  EXPECT_EQ(g_pErrorReport.load(), &app);
}

TEST(LyskorSkinText, TextsByNumberAndEmptyWithoutThem) {
  EXPECT_EQ(GetSkinText(7), "");  // no skin loaded
  // Text 8 is 600 characters long, more than the text buffer holds, to show where it is cut.
  std::ofstream(Host("c:\\DezAded.ini")) << "[Skin]\nName=DezAded\n[SYSTEM]\nAUTOLOGIN=1\n[Strings]\n7=Seven\n8=" << std::string(600, 'x')
                     << "\n";
  ASSERT_EQ(Vizedod_1("c:\\DezAded.ini", nullptr, kViewerSkinSet), 1) << vizedod::LastLoadError();
  EXPECT_EQ(GetSkinText(7), "Seven");
  EXPECT_EQ(GetSkinText(9), "");
  // One place of the buffer goes to the terminator.
  EXPECT_EQ(GetSkinText(8).GetLength(), vizedod::kTextBufferSize - 1);
  // The loaded skin is shared by the process. It is unloaded so that it does not reach tests that
  // expect none.
  vizedod::UnloadSkin();
}

// A window with the About item in its system menu, as the main window has.
class AboutHost : public CDialog {
 public:
  // Borrows the About box's template, because a dialog needs one; its content does not matter
  // here.
  AboutHost() : CDialog(kAboutTemplate) {}
  bool aboutShown = false;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    AddAboutItem(*this);
    return TRUE;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // A handled About command stops here. Other system commands must go on to the base class, or
    // moving and closing would no longer work.
    if (message == WM_SYSCOMMAND && HandleAboutCommand(static_cast<UINT>(wParam))) return 0;
    return CDialog::WindowProc(message, wParam, lParam);
  }
};

TEST(LyskorAbout, TheSystemMenuItemOpensTheAboutBox) {
  RegisterLyskorResources();
  dvr::testing::Scripted<AboutHost> host;
  HWND about = nullptr;
  host.steps = {
      [](auto& h) {
        // FALSE asks for the window's own menu, the one AddAboutItem() added to; TRUE would reset
        // it to the default.
        CMenu* menu = h.GetSystemMenu(FALSE);
        ASSERT_NE(menu, nullptr);
        CString text;
        menu->GetMenuString(kAboutCommand, text, MF_BYCOMMAND);
        EXPECT_EQ(text, "&About Lyskor...");
        // Posted, so that this step ends before the About box starts its modal loop, in which the
        // next step runs.
        h.PostMessage(WM_SYSCOMMAND, kAboutCommand, 0);
      },
      [&](auto& h) {
        // Runs inside the About box's modal loop.
        about = ::GetActiveWindow();
        // As long as the host itself is active, the About box is not up yet.
        if (about == h.m_hWnd) return h.RunAgainLater();
        char title[64] = {};
        ::GetWindowText(about, title, sizeof title);
        EXPECT_STREQ(title, "About Lyskor");
        ::PostMessage(about, WM_COMMAND, IDOK, 0);
      },
      [](auto& h) { h.EndDialog(IDOK); },
  };
  EXPECT_EQ(host.DoModal(), IDOK);
  EXPECT_NE(about, nullptr);
  EXPECT_FALSE(::IsWindow(about));
}

}  // namespace
