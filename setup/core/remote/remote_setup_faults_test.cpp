// Remote setup where the recorder must misbehave in ways the simulator
// cannot be made to: a send refused by the client, a send-back session that
// closes before it connects, a recorder that never answers. A scripted
// client stands in for the Quorvel library here (and only here); it answers
// each call at once through the setup callback. The launcher owns the
// worker, and every wait passes in virtual time.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "outside/vizedod/ordinals.h"
#include "platform/base/clock.h"
#include "platform/testing/eventually.h"
#include "platform/ui/dialog/answer_script.h"
#include "setup/controls/skin_button.h"
#include "setup/core/app/corvane_app.h"
#include "platform/testing/dialog_test_support.h"
#include "setup/core/windows/dlg_launcher.h"
#include "setup/core/windows/dlg_setup_main.h"
#include "setup/core/remote/remote_setup_client.h"
#include "setup/core/remote/remote_setup_test_support.h"
#include "setup/core/remote/remote_setup_worker.h"
#include "setup/core/windows/setup_window_test_support.h"

namespace corvane::core::testing {
namespace {
namespace remote_setup_faults_test_local {

using dvr::testing::Scripted;

using Launcher = Scripted<CDlgLauncher>;

// What the scripted recorder does in one pass.
struct PassPlan {
  bool answers = true;      // StartSetup reports anything at all
  bool connects = true;     // 110; otherwise 111 (closed)
  bool takesSends = true;   // RequestSetupData of kinds 2 and 3 succeeds
  // The settings file arrives this long (clock time) after its request;
  // 0: at once.
  std::uint64_t settingsAfterMs = 0;
};

struct Record {
  std::mutex lock;
  std::vector<PassPlan> plan;  // by pass; later passes take the default
  int passes = 0;
  std::vector<std::pair<int, int>> sends;  // (pass, kind) of every send call
  std::uint64_t startedAt = 0, endedAt = 0;
};
Record g_record;

class ScriptedClient : public CRemoteSetupClient {
 public:
  ScriptedClient() {
    std::lock_guard lock(g_record.lock);
    m_nPass = ++g_record.passes;
    if (static_cast<std::size_t>(m_nPass) <= g_record.plan.size()) m_Plan = g_record.plan[m_nPass - 1];
  }
  void Initialize(CWnd* owner) override { m_pOwner = owner; }
  ~ScriptedClient() override { EndLateAnswer(); }
  void Uninitialize() override {
    EndLateAnswer();
    std::lock_guard lock(g_record.lock);
    g_record.endedAt = dvr::clock::MonotonicMs();
  }
  int AddSiteInfo(const char*, const char*, const char*, const char*, int, unsigned, unsigned, unsigned,
                  unsigned) override {
    return 0;
  }
  void SetSetupProc(SETUPPROC proc) override { m_pfnProc = proc; }
  int StartSetup(unsigned, const char*, const char*) override {
    {
      std::lock_guard lock(g_record.lock);
      g_record.startedAt = dvr::clock::MonotonicMs();
    }
    if (m_Plan.answers) Report(m_Plan.connects ? QST_CONNECTED : QST_CLOSED);
    return 1;
  }
  void StopSetup(unsigned) override {}
  int CheckSetupLogin(unsigned, const char*, const char*) override { return 1; }
  int RequestSetupData(unsigned, int kind, const char*) override {
    if (kind == 0 && m_Plan.settingsAfterMs > 0) {
      // The pass's polls move the clock on; the answer comes once it is due.
      const std::uint64_t due = dvr::clock::MonotonicMs() + m_Plan.settingsAfterMs;
      m_Late = std::thread([this, due] {
        dvr::testing::Eventually([&] { return m_bEnded || dvr::clock::MonotonicMs() >= due; }, 60);
        if (!m_bEnded) Report(QST_SETUP_SETTINGS);
      });
    } else if (kind == 0) {
      Report(QST_SETUP_SETTINGS);
    }
    if (kind == 1) Report(QST_SETUP_USERS16);
    if (kind < 2) return 1;
    std::lock_guard lock(g_record.lock);
    g_record.sends.emplace_back(m_nPass, kind);
    return m_Plan.takesSends ? 1 : 0;
  }

 private:
  void Report(int code) { m_pfnProc(m_pOwner, 0, code, nullptr, 0); }
  // A pass that ended without it takes no late answer.
  void EndLateAnswer() {
    m_bEnded = true;
    if (m_Late.joinable()) m_Late.join();
  }
  int m_nPass = 0;
  PassPlan m_Plan;
  std::thread m_Late;
  std::atomic<bool> m_bEnded{false};
  CWnd* m_pOwner = nullptr;
  SETUPPROC m_pfnProc = nullptr;
};

class RemoteSetupFaultTest : public SetupWindowTest {
 protected:
  void SetUp() override {
    SetupWindowTest::SetUp();
    {
      std::lock_guard lock(g_record.lock);
      g_record.plan.clear();
      g_record.passes = 0;
      g_record.sends.clear();
    }
    saved_ = SetRemoteSetupClientMaker([] { return std::make_unique<ScriptedClient>(); });
    const std::string line = ViewerCommandLine("admin", 1, 2, 3, 4, viewer.GetSafeHwnd());
    theApp.ParseCommandLine(line.c_str());
  }
  void TearDown() override {
    SetRemoteSetupClientMaker(saved_);
    SetupWindowTest::TearDown();
  }
  static void Plan(std::vector<PassPlan> plan) {
    std::lock_guard lock(g_record.lock);
    g_record.plan = std::move(plan);
  }
  static std::vector<std::pair<int, int>> Sends() {
    std::lock_guard lock(g_record.lock);
    return g_record.sends;
  }
  static int Passes() {
    std::lock_guard lock(g_record.lock);
    return g_record.passes;
  }
  static bool Shows(CDlgLauncher& l, int text) { return std::string(l.GetStatusPopup().GetText()) == Vizedod_54(text, 1); }

  ViewerWindow viewer;
  RemoteSetupClientMaker saved_;
  // Every wait up to a minute passes at once; the pumping waits of the
  // tests (ten minutes) stand still.
  LongWaitsPass time_{0};
};

constexpr PassPlan kGood{};
constexpr PassPlan kRefusesSends{true, true, false};
constexpr PassPlan kClosesAtOnce{true, false, true};
constexpr PassPlan kSilent{false, false, true};
constexpr PassPlan kSettingsLate{true, true, true, 5000};

TEST_F(RemoteSetupFaultTest, AFailedSendBackKeepsTheWindowOpenUntilTheOperatorRetriesOrQuits) {
  struct Case {
    const char* name;
    PassPlan sendBack;
    int answer;
    std::vector<std::pair<int, int>> failedSends, allSends;
    int passes, settingsSent;
  };
  const Case cases[] = {
      // The users file is refused: the settings are not tried after it.
      {"refused, then retried", kRefusesSends, IDRETRY, {{2, 3}}, {{2, 3}, {3, 3}, {3, 2}}, 3, 1},
      {"refused, then given up", kRefusesSends, IDCANCEL, {{2, 3}}, {{2, 3}}, 2, 0},
      // The session closes before it is up: nothing went, which is no
      // success, whatever the download pass had achieved.
      {"never connected, then given up", kClosesAtOnce, IDCANCEL, {}, {}, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dvr::script::Reset();
    dvr::script::AnswerMessageBox(c.answer);
    {
      std::lock_guard lock(g_record.lock);
      g_record.passes = 0;
      g_record.sends.clear();
    }
    Plan({kGood, c.sendBack, kGood});
    theApp.m_bSettingsChanged = 0;
    theApp.m_bUsersChanged = 0;
    viewer.got.clear();
    Launcher launcher;
    launcher.steps = {
        [](Launcher& l) {
          ASSERT_TRUE(PumpUntilDone([&] { return l.GetButton(2003)->IsWindowEnabled(); }));
          theApp.m_bUsersChanged = 1;
          theApp.m_bSettingsChanged = 1;
          Press(l, kExitButtonId);
        },
        [&](Launcher& l) {
          if (StillEnding(l)) return;
          ASSERT_TRUE(PumpUntilDone([&] { return Shows(l, 584); }));
          EXPECT_TRUE(l.IsWindowVisible()) << "the changes are not lost silently";
          EXPECT_TRUE(l.GetButton(kExitButtonId)->IsWindowEnabled());
          EXPECT_EQ(l.m_Remote.bSuccess, 0);
          EXPECT_EQ(Sends(), c.failedSends);
          EXPECT_EQ(viewer.Count(kCallerMsgSettingsSent), 0);
          EXPECT_TRUE(MessageTexts().empty()) << "asked only at the next exit";
          Press(l, kExitButtonId);
        },
        WaitForTheExit<Launcher>,
    };
    EXPECT_EQ(launcher.DoModal(), IDCANCEL);
    dvr::PumpUntil([] { return false; }, dvr::clock::MonotonicMs());
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{Vizedod_54(584, 1)});
    EXPECT_EQ(Passes(), c.passes);
    EXPECT_EQ(Sends(), c.allSends);
    EXPECT_EQ(viewer.Count(kCallerMsgSettingsSent), c.settingsSent);
  }
}

TEST_F(RemoteSetupFaultTest, ARecorderThatNeverAnswersFailsAfterThirtyPolls) {
  Plan({kSilent});
  Launcher launcher;
  launcher.steps = {
      [](Launcher& l) {
        ASSERT_TRUE(PumpUntilDone([&] { return Shows(l, 584) && !l.m_Remote.bBusy; }));
        for (UINT id : {2003, 2004, 2008}) EXPECT_FALSE(l.GetButton(id)->IsWindowEnabled()) << id;
        EXPECT_TRUE(l.GetButton(kExitButtonId)->IsWindowEnabled());
        Press(l, kExitButtonId);
      },
      WaitForTheExit<Launcher>,
  };
  EXPECT_EQ(launcher.DoModal(), IDCANCEL);
  std::lock_guard lock(g_record.lock);
  // The start wait and 30 polls of the launcher.
  const std::uint64_t elapsed = g_record.endedAt - g_record.startedAt;
  EXPECT_GE(elapsed, 3000u + 30u * 2000u);
  EXPECT_LT(elapsed, 3000u + 31u * 2000u);
  EXPECT_TRUE(g_record.sends.empty());
}

// The last report stands until the next one comes: polls that still see
// the connect while the settings file is on its way go on waiting.
TEST_F(RemoteSetupFaultTest, ADownloadWaitsForASettingsFileThatTakesSeveralPolls) {
  Plan({kSettingsLate});
  Launcher launcher;
  launcher.steps = {
      [](Launcher& l) {
        ASSERT_TRUE(PumpUntilDone([&] { return !l.m_Remote.bBusy; }));
        EXPECT_EQ(l.m_Remote.bSuccess, 1);
        // The sections open when the launcher takes the pass's last post,
        // which follows the clearing of busy.
        EXPECT_TRUE(PumpUntilDone([&] { return l.GetButton(kSectionButton2)->IsWindowEnabled(); }));
        Press(l, kExitButtonId);
      },
      WaitForTheExit<Launcher>,
  };
  EXPECT_EQ(launcher.DoModal(), IDCANCEL);
  EXPECT_EQ(theApp.m_nRemoteChannelMode, 16);
}

// After a settings file alone the frame waits for the recorder to end the
// session; one that never does is given six polls after the send.
TEST_F(RemoteSetupFaultTest, TheFrameGivesARecorderThatKeepsTheSessionSixPollsAfterASettingsFile) {
  Plan({kGood});
  theApp.m_bSettingsChanged = 1;
  theApp.m_bUsersChanged = 0;
  static RemoteSetupState state;  // the setup callback's, as a window's state is
  state.bSendBackPass = 1;
  CRemoteSetupWorker worker(state, RemoteOwnerKind::kFrame);
  const auto proc = [](CWnd*, unsigned site, int code, unsigned char*, unsigned long) {
    state.Report(code, static_cast<int>(site));
  };
  ASSERT_TRUE(worker.Start(&viewer, proc));
  worker.Join();
  EXPECT_EQ(state.bSuccess, 1);
  EXPECT_EQ(Sends(), (std::vector<std::pair<int, int>>{{1, 2}}));
  std::lock_guard lock(g_record.lock);
  // The start wait, the poll that sends, five more polls at least. No upper
  // bound: the scripted recorder answers from a thread of its own while the
  // virtual clock moves on whenever every waiter sleeps, so on a loaded
  // machine an answer can fall one poll later.
  const std::uint64_t elapsed = g_record.endedAt - g_record.startedAt;
  EXPECT_GE(elapsed, 3000u + 6u * 1500u);
}

TEST_F(RemoteSetupFaultTest, NoSecondPassStartsWhileAWorkerLives) {
  Plan({kSilent, kGood});
  RemoteSetupState state;
  CRemoteSetupWorker worker(state, RemoteOwnerKind::kFrame);
  const auto proc = [](CWnd*, unsigned, int, unsigned char*, unsigned long) {};
  ASSERT_TRUE(worker.Start(&viewer, proc));
  EXPECT_TRUE(worker.IsRunning());
  EXPECT_FALSE(worker.Start(&viewer, proc));
  worker.Stop();
  EXPECT_FALSE(worker.IsRunning());
  EXPECT_EQ(state.hThread, HANDLE());
  EXPECT_EQ(state.bBusy, 0);
  EXPECT_EQ(state.bSuccess, 0) << "a pass told to stop has not succeeded";
  EXPECT_EQ(Passes(), 1);
  // Once it has ended, the next pass may start.
  ASSERT_TRUE(worker.Start(&viewer, proc));
  worker.Stop();
  EXPECT_EQ(Passes(), 2);
}

}  // namespace remote_setup_faults_test_local
}  // namespace
}  // namespace corvane::core::testing
