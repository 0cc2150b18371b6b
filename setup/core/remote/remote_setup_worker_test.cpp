// Remote setup end to end: the main setup frame and the launcher, with the
// application state parsed from the viewer's command line, against the
// recorder simulator over loopback through the Quorvel library. The
// worker's waits (3 s at the start, a poll every 1.5 s or 2 s, 3 s after a
// users file, 8 s after a settings file) are the recorder's time to answer;
// most cases pass them in virtual time once the recorder has answered
// (RecorderPacedClock), one runs them in real time.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "outside/vizedod/ordinals.h"
#include "platform/base/clock.h"
#include "platform/net/winsock.h"
#include "platform/profile/profile.h"
#include "platform/ui/dialog/answer_script.h"
#include "setup/controls/skin_button.h"
#include "setup/core/app/corvane_app.h"
#include "platform/testing/dialog_test_support.h"
#include "setup/core/windows/dlg_launcher.h"
#include "setup/core/windows/dlg_setup_main.h"
#include "setup/core/remote/remote_setup_client.h"
#include "setup/core/remote/recorder_paced_clock_test_support.h"
#include "setup/core/remote/remote_setup_test_support.h"
#include "setup/core/windows/setup_window_test_support.h"
#include "tools/recorder-sim/recorder_sim.h"

namespace corvane::core::testing {
namespace {
namespace remote_setup_worker_test_local {

using dvr::testing::Scripted;
using recorder_sim::Port;
using namespace std::chrono_literals;

using Frame = Scripted<CDlgSetupMain>;
using Launcher = Scripted<CDlgLauncher>;

const std::string kSettingsText = "[SYSTEM]\r\nChannelCount=16\r\nSensorCount=4\r\n[BACKUP]\r\nLEN=0\r\n";

std::vector<BYTE> SettingsFile() { return std::vector<BYTE>(kSettingsText.begin(), kSettingsText.end()); }

// Binary, with zero bytes, longer than one piece of a send (2,048 bytes).
std::vector<BYTE> UsersFile() {
  std::vector<BYTE> users(3000);
  for (std::size_t i = 0; i < users.size(); ++i) users[i] = static_cast<BYTE>(i * 7);
  return users;
}

// A loopback port on which nobody listens.
unsigned RefusedPort() {
  const SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  int length = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &length);
  closesocket(s);
  return ntohs(a.sin_port);
}

std::string Str(const CString& text) { return text.GetString(); }
std::string Text(int id) { return Vizedod_54(id, 1); }

class RemoteSetupTest : public SetupWindowTest {
 protected:
  void StartRecorder(bool users32 = false) {
    recorder_sim::Options options;
    options.setup.settings = SettingsFile();
    options.setup.users = UsersFile();
    options.setup.users32 = users32;
    sim = std::make_unique<recorder_sim::RecorderSim>(options);
    ASSERT_TRUE(sim->Start());
  }
  // The viewer's command line for the simulator; `live` and `setup`
  // replace its ports where given.
  void ParseViewerLine(const char* password = "admin", unsigned live = 0, unsigned setup = 0) {
    const std::string line = ViewerCommandLine(
        password, live ? live : sim->port(Port::kLive), sim->port(Port::kTools), sim->port(Port::kSound),
        setup ? setup : sim->port(Port::kSetup), viewer.GetSafeHwnd());
    theApp.ParseCommandLine(line.c_str());
    ASSERT_EQ(theApp.m_nProgramMode, 2);
  }
  // The codes that reached the recorder's setup port, in order.
  std::vector<std::string> SetupCodes() const {
    std::vector<std::string> codes;
    for (const auto& m : sim->Messages())
      if (m.port == Port::kSetup) codes.push_back(m.code);
    return codes;
  }
  // The file a send carried: its size (4 bytes, little-endian) and bytes.
  std::vector<BYTE> Sent(const char* code) const {
    for (const auto& m : sim->Messages()) {
      if (m.port != Port::kSetup || m.code != code) continue;
      std::uint32_t size = 0;
      EXPECT_EQ(m.header.size(), 4u);
      std::memcpy(&size, m.header.data(), std::min<std::size_t>(4, m.header.size()));
      EXPECT_EQ(size, m.body.size());
      return m.body;
    }
    ADD_FAILURE() << "nothing sent with " << code;
    return {};
  }
  // What a settings page and the users page leave behind: a changed key in
  // the settings file, a changed user list.
  void ChangeFiles(bool users, bool settings) {
    if (settings) {
      ASSERT_TRUE(WritePrivateProfileString("SYSTEM", "RemoteNote", "changed", theApp.m_strConfigPath.GetString()));
      theApp.m_bSettingsChanged = 1;
    }
    if (users) {
      std::vector<BYTE> changed = UsersFile();
      changed[0] ^= 0xFF;
      changed.push_back(7);
      WriteBytes(HostOf(theApp.m_strUserTmpPath), changed);
      theApp.m_bUsersChanged = 1;
    }
  }
  void ExpectDownloaded(bool users32) {
    EXPECT_EQ(ReadBytes(HostOf(theApp.m_strConfigPath)), SettingsFile());
    EXPECT_EQ(ReadBytes(HostOf(theApp.m_strUserTmpPath)), UsersFile());
    EXPECT_EQ(theApp.m_nRemoteChannelMode, users32 ? 32 : 16);
  }

  ViewerWindow viewer;
  std::unique_ptr<recorder_sim::RecorderSim> sim;
};

// A pass in virtual time paced by the simulator.
class RemoteSetupPacedTest : public RemoteSetupTest {
 protected:
  RecorderPacedClock clock_{[this] { return SetupFilesTaken(sim.get()); }};
};

struct ChangeCase {
  const char* name;
  bool users, settings, users32;
};
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class FrameRemoteRun : public RemoteSetupPacedTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(FrameRemoteRun, DownloadsOpensTheSectionsAndSendsBackOnlyWhatChanged) {
  const ChangeCase c = GetParam();
  StartRecorder(c.users32);
  ParseViewerLine();
  theApp.m_nStartSection = 2;  // a frame that opens the system section
  std::vector<BYTE> users, settings;
  std::thread recorderCloses;
  Frame frame;
  frame.steps = {
      [&](Frame& f) {
        ASSERT_TRUE(PumpUntilDone([&] { return f.GetPage() != nullptr; }));
        ExpectDownloaded(c.users32);
        EXPECT_FALSE(f.GetStatusPopup().GetSafeHwnd());
        EXPECT_FALSE(f.GetButton(2002)->IsWindowEnabled());
        for (UINT id : {2003, 2004, 2005, 2006, 2007, 2011}) EXPECT_TRUE(f.GetButton(id)->IsWindowEnabled()) << id;
        EXPECT_TRUE(f.GetButton(kExitButtonId)->IsWindowEnabled());
        EXPECT_EQ(viewer.Count(kCallerMsgMainWindow), 1);
        ChangeFiles(c.users, c.settings);
        users = ReadBytes(HostOf(theApp.m_strUserTmpPath));
        settings = ReadBytes(HostOf(theApp.m_strConfigPath));
        // After a settings file alone the frame waits a while for the
        // recorder to end the session, as a recorder does once it has the
        // file; the client tells nothing of that close, so the wait ends.
        if (c.settings && !c.users) {
          recorderCloses = std::thread([&] {
            if (sim->WaitForMessage(Port::kSetup, "AA", 120s)) sim->DropConnections(Port::kSetup);
          });
        }
        Press(f, kExitButtonId);
      },
      WaitForTheExit<Frame>,
  };
  EXPECT_EQ(frame.DoModal(), IDCANCEL);
  if (recorderCloses.joinable()) recorderCloses.join();
  dvr::PumpFor(50);  // the viewer's posted messages

  std::vector<std::string> expected = {"CC", "DD"};
  if (c.users) expected.push_back("EE");
  if (c.settings) expected.push_back("AA");
  EXPECT_EQ(SetupCodes(), expected);
  if (c.users) {
    EXPECT_EQ(Sent("EE"), users);
  }
  if (c.settings) {
    EXPECT_EQ(Sent("AA"), settings);
    EXPECT_NE(std::string(settings.begin(), settings.end()).find("RemoteNote=changed"), std::string::npos);
  }
  EXPECT_EQ(viewer.Count(kCallerMsgSettingsSent), c.settings ? 1 : 0);
  if (!c.users && !c.settings) {
    EXPECT_EQ(sim->Accepted(Port::kSetup), 1) << "the recorder is not reached again";
  }
  EXPECT_EQ(frame.m_Remote.hThread, HANDLE());
}

INSTANTIATE_TEST_SUITE_P(Changes, FrameRemoteRun,
                         ::testing::Values(ChangeCase{"Nothing", false, false, false},
                                           ChangeCase{"Users", true, false, false},
                                           ChangeCase{"Settings", false, true, false},
                                           ChangeCase{"Both", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteSetupPacedTest, LauncherDownloadsAndSendsUsersThenSettings) {
  StartRecorder();
  ParseViewerLine();
  std::vector<BYTE> users, settings;
  Launcher launcher;
  launcher.steps = {
      [&](Launcher& l) {
        ASSERT_TRUE(PumpUntilDone([&] { return l.GetButton(2003)->IsWindowEnabled(); }));
        ExpectDownloaded(false);
        EXPECT_FALSE(l.GetStatusPopup().GetSafeHwnd());
        EXPECT_FALSE(l.GetButton(2011)->IsWindowEnabled()) << "off for the whole remote run";
        EXPECT_FALSE(l.GetButton(2019)->IsWindowEnabled());
        ChangeFiles(true, true);
        users = ReadBytes(HostOf(theApp.m_strUserTmpPath));
        settings = ReadBytes(HostOf(theApp.m_strConfigPath));
        Press(l, kExitButtonId);
      },
      WaitForTheExit<Launcher>,
  };
  EXPECT_EQ(launcher.DoModal(), IDCANCEL);
  dvr::PumpFor(50);
  EXPECT_EQ(SetupCodes(), (std::vector<std::string>{"CC", "DD", "EE", "AA"}));
  EXPECT_EQ(Sent("EE"), users);
  EXPECT_EQ(Sent("AA"), settings);
  EXPECT_EQ(viewer.Count(kCallerMsgSettingsSent), 1);
}

enum class Fault { kAddressTooLong, kLivePortRefused, kSetupPortRefused, kWrongPassword, kUsersFileNotWritable };
struct FaultCase {
  const char* name;
  Fault fault;
};

class FrameRemoteFailure : public RemoteSetupPacedTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FrameRemoteFailure, EndsTheDownloadWithText584AndKeepsTheSectionsShut) {
  const FaultCase c = GetParam();
  StartRecorder();
  switch (c.fault) {
    case Fault::kAddressTooLong:
      // Longer than a site name may be: the client refuses the site.
      ParseViewerLine();
      theApp.m_strRemoteAddress = std::string(64, '1').c_str();
      dvr::script::AnswerMessageBox(IDOK);
      break;
    case Fault::kLivePortRefused: ParseViewerLine("admin", RefusedPort()); break;
    case Fault::kSetupPortRefused: ParseViewerLine("admin", 0, RefusedPort()); break;
    case Fault::kWrongPassword: ParseViewerLine("wrong"); break;
    case Fault::kUsersFileNotWritable:
      ParseViewerLine();
      std::filesystem::create_directories(HostOf(theApp.m_strUserTmpPath));
      break;
  }
  theApp.m_nStartSection = 2;
  Frame frame;
  frame.steps = {
      [&](Frame& f) {
        ASSERT_TRUE(PumpUntilDone([&] { return Str(f.GetStatusPopup().GetText()) == Text(584); }));
        ASSERT_TRUE(PumpUntilDone([&] { return !f.m_Remote.bBusy; }));
        EXPECT_TRUE(f.GetStatusPopup().IsWindowVisible());
        EXPECT_EQ(f.GetPage(), nullptr);
        for (UINT id : kSectionButtonIds) EXPECT_FALSE(f.GetButton(id)->IsWindowEnabled()) << id;
        EXPECT_TRUE(f.GetButton(kExitButtonId)->IsWindowEnabled());
        EXPECT_EQ(f.m_Remote.bSuccess, 0);
        EXPECT_EQ(f.m_Remote.bDownloadDone, 0);
        Press(f, kExitButtonId);
      },
      WaitForTheExit<Frame>,
  };
  EXPECT_EQ(frame.DoModal(), IDCANCEL);
  EXPECT_EQ(MessageTexts(),
            c.fault == Fault::kAddressTooLong ? std::vector<std::string>{Text(581)} : std::vector<std::string>{});
  const std::vector<std::string> codes = SetupCodes();
  if (c.fault == Fault::kUsersFileNotWritable) {
    // The settings came, the user list could not be stored.
    EXPECT_EQ(codes, (std::vector<std::string>{"CC", "DD"}));
  } else {
    EXPECT_TRUE(codes.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, FrameRemoteFailure,
                         ::testing::Values(FaultCase{"AddressTooLong", Fault::kAddressTooLong},
                                           FaultCase{"LivePortRefused", Fault::kLivePortRefused},
                                           FaultCase{"SetupPortRefused", Fault::kSetupPortRefused},
                                           FaultCase{"WrongPassword", Fault::kWrongPassword},
                                           FaultCase{"UsersFileNotWritable", Fault::kUsersFileNotWritable}),
                         [](const auto& info) { return std::string(info.param.name); });

// In real time: the exit must come while the download still runs, which
// virtual time paced by the recorder would finish at once.
TEST_F(RemoteSetupTest, ExitDuringTheDownloadJoinsTheWorkerBeforeTheFrameGoes) {
  enum class When { kLoginChecked, kSetupConnected, kWindowEndsOtherwise };
  struct Case {
    const char* name;
    When when;
    int result;
  };
  const Case cases[] = {
      {"exit once the login check answered", When::kLoginChecked, IDCANCEL},
      {"exit once the setup session connected", When::kSetupConnected, IDCANCEL},
      {"the window ends without the exit", When::kWindowEndsOtherwise, dvr::testing::kStayedOpen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartRecorder();
    ParseViewerLine();
    theApp.m_nStartSection = 2;
    // On the heap, so that the sanitizer sees any use of it after it went.
    auto frame = std::make_unique<Frame>();
    frame->steps = {
        [&](Frame& f) {
          EXPECT_EQ(f.m_Remote.bBusy, 1);
          if (c.when == When::kWindowEndsOtherwise) return;
          // The worker shuts the exit at its start and opens it at the
          // recorder's first answer. The frame's download timer wakes these
          // waits every 100 ms.
          CSkinButton* exit = f.GetButton(kExitButtonId);
          ASSERT_TRUE(PumpUntilDone([&] { return !exit->IsWindowEnabled(); }));
          if (c.when == When::kSetupConnected) {
            ASSERT_TRUE(PumpUntilDone([&] { return sim->Accepted(Port::kSetup) >= 1; }));
          }
          ASSERT_TRUE(PumpUntilDone([&] { return exit->IsWindowEnabled(); }));
          EXPECT_EQ(f.m_Remote.bBusy, 1) << "the download is still running";
          Press(f, kExitButtonId);
        },
        WaitForTheExit<Frame>,
    };
    EXPECT_EQ(frame->DoModal(), c.result);
    EXPECT_EQ(frame->m_Remote.hThread, HANDLE()) << "joined";
    EXPECT_EQ(frame->m_Remote.bBusy, 0) << "the pass has ended";
    EXPECT_EQ(frame->m_Remote.bKeepRunning, 0);
    EXPECT_EQ(frame->m_Remote.bDownloadDone, 0);
    frame.reset();
    for (const auto& code : SetupCodes()) EXPECT_TRUE(code == "CC" || code == "DD") << "nothing sent: " << code;
    sim.reset();
  }
}

}  // namespace remote_setup_worker_test_local
}  // namespace
}  // namespace corvane::core::testing
