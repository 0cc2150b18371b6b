// The pages and popups of this folder over a settings file that refuses
// the save: read-only, or on a file system with no room left (a file size
// limit, in a child process). The operator is told, the page stays open
// with what was typed, the file is whole, and nothing is logged as saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "outside/vizedod/ordinals.h"
#include "outside/vizedod/vizedod.h"
#include "platform/files/host_path.h"
#include "platform/testing/child_process.h"
#include "platform/testing/dialog_test_support.h"
#include "platform/testing/eventually.h"
#include "platform/ui/dialog/answer_script.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/app/small_utils.h"
#include "setup/core/settings/refused_save_test_support.h"
#include "setup/core/settings/test_file.h"
#include "setup/system/dlg_backup.h"
#include "setup/system/dlg_relay.h"
#include "setup/system/dlg_sensor.h"
#include "setup/system/dlg_system.h"
#include "setup/system/system_ids.h"
#include "setup/system/system_test_support.h"
#include "setup/system/tarvisk_command.h"

namespace corvane::system::testing {
namespace {
namespace save_refused_test_local {

namespace fs = std::filesystem;
using corvane::testing::ReadOnly;
using corvane::testing::WindowsFile;

constexpr UINT kOk = 1202;
constexpr UINT kApply = 1204;

std::string FullSample() {
  std::ifstream in(std::string(CORVANE_CORE_TESTDATA) + "/FullSize.dat", std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// One page or popup: opened, edited, confirmed with `button`; `kept` tells
// whether the page still shows the edit afterwards ("" when it does).
struct Scenario {
  const char* name;
  UINT button;
  std::function<int(UINT button, std::string* kept)> run;
};

template <class Dialog>
int RunPage(std::function<void(dvr::testing::Scripted<Dialog>&)> edit, std::function<std::string(Dialog&)> check,
            UINT button, std::string* kept) {
  dvr::testing::Scripted<Dialog> page;
  page.steps = {[&](auto& p) { edit(p); }, [&](auto& p) { ClickOn(p.GetControl(button)); },
                [&](auto& p) { *kept = check(p); }};
  return page.DoModal();
}

// The system page talks to the recorder's service program, which it starts
// when it does not run: a stand-in is started first and ended afterwards.
// One already running (the parent's, for a child that may not start
// programs) is used and left running.
struct TarviskStandIn {
  TarviskStandIn() {
    if (Window()) {
      started = true;
      return;
    }
    owned = true;
    SHELLEXECUTEINFO info{};
    info.cbSize = sizeof info;
    info.lpFile = "Tarvisk.exe";
    info.nShow = SW_SHOWNORMAL;
    started = ShellExecuteEx(&info) && dvr::testing::Eventually([] { return Window() != HWND(); });
  }
  ~TarviskStandIn() {
    if (!owned) return;
    if (HWND window = Window()) PostMessage(window, WM_CLOSE, 0, 0);
    dvr::testing::Eventually([] { return Window() == HWND(); });
  }
  static HWND Window() { return FindWindow(nullptr, kTarviskTitle); }
  bool started = false;
  bool owned = false;
};

int SystemPage(UINT button, std::string* kept) {
  TarviskStandIn tarvisk;
  if (!tarvisk.started) {
    *kept = "no Tarvisk stand-in";
    return -1;
  }
  return RunPage<CDlgSystem>([](auto& p) { p.GetControl(kSysNameId)->SetWindowText("Changed"); },
                             [](CDlgSystem& p) {
                               return TextOf(p.GetControl(kSysNameId)) == "Changed" ? "" : "the name was lost";
                             },
                             button, kept);
}

int SensorPage(UINT button, std::string* kept) {
  return RunPage<CDlgSensor>([](auto& p) { p.GetControl(kSensorNameId)->SetWindowText("Changed"); },
                             [](CDlgSensor& p) {
                               return TextOf(p.GetControl(kSensorNameId)) == "Changed" ? "" : "the name was lost";
                             },
                             button, kept);
}

int BackupPage(UINT button, std::string* kept) {
  BOOL before = FALSE;
  return RunPage<CDlgBackup>(
      [&](auto& p) {
        before = Ticked(p.GetControl(kBackupOverwriteId));
        ClickOn(p.GetControl(kBackupOverwriteId));
      },
      [&](CDlgBackup& p) {
        return Ticked(p.GetControl(kBackupOverwriteId)) != before ? "" : "the overwrite box was lost";
      },
      button, kept);
}

// The sensor page's relay popup saves the relays on its OK.
int RelayPopup(UINT, std::string* kept) {
  dvr::testing::Scripted<CDlgSensor> page;
  page.steps = {[](auto& p) { ClickOn(p.GetControl(kSensorRelayId)); },
                [](auto& p) {
                  auto* popup = Nested<CDlgRelay>();
                  if (!popup) return p.RunAgainLater();
                  ClickOn(popup->GetControl(kRelayUseId));
                },
                [](auto&) { ClickOn(Nested<CDlgRelay>()->GetControl(kRelayOkId)); },
                [&](auto& p) {
                  if (Nested<CDlgRelay>()) return p.RunAgainLater();
                  *kept = "";
                }};
  *kept = "the popup did not close";
  return page.DoModal();
}

const Scenario kScenarios[] = {
    {"system page OK", kOk, SystemPage},         {"system page Apply", kApply, SystemPage},
    {"sensor page OK", kOk, SensorPage},         {"sensor page Apply", kApply, SensorPage},
    {"backup page OK", kOk, BackupPage},         {"backup page Apply", kApply, BackupPage},
    {"sensor page's relay popup OK", 0, RelayPopup},
};

void OpenSkin() {
  dvr::script::Reset();
  Vizedod_1(kSkin, nullptr, 1);
  theApp.m_nProgramMode = 0;
  theApp.m_nStartSection = 0;
  theApp.m_strUserId = "admin";
  theApp.m_strConfigFileName = "Tobrin.dat";
  theApp.m_bSettingsChanged = 0;
}

// Runs one scenario against the refusing file; "" when everything a refused
// save must leave behind is so, else what was not.
std::string RunRefused(const Scenario& s, const std::string& before) {
  OpenSkin();
  dvr::script::AnswerMessageBox(IDOK);
  std::string kept = "the page was not checked";
  const int result = s.run(s.button, &kept);
  std::string wrong;
  if (result != kStayedOpen) wrong += "closed with " + std::to_string(result) + "; ";
  if (!kept.empty()) wrong += kept + "; ";
  if (MessageTexts() != std::vector<std::string>{SkinText(kTextSettingsNotSaved)}) wrong += "not told; ";
  if (FileText() != before) wrong += "the file changed; ";
  if (!LogRecords().empty()) wrong += "a change was logged; ";
  if (theApp.m_bSettingsChanged != 0) wrong += "settings marked changed; ";
  dvr::script::Reset();
  vizedod::UnloadSkin();
  CWnd::DeleteTempMap();
  return wrong;
}

DVR_TEST_CHILD(PageSaveWithoutRoom) {
  const Scenario& s = kScenarios[std::stoi(args.at(0))];
  const std::string before = FileText();
  if (!corvane::testing::LeaveNoRoom()) return 100;
  return corvane::testing::ChildVerdict(s.name, RunRefused(s, before));
}

class RefusedSave : public ::testing::Test {
 protected:
  void SetUp() override { SetCurrentDirToProgramFolder(); }
  void TearDown() override { theApp.m_bSettingsChanged = 0; }
};

TEST_F(RefusedSave, AReadOnlyFileKeepsThePageOpenWithItsValuesAndLogsNothing) {
  for (const Scenario& s : kScenarios) {
    SCOPED_TRACE(s.name);
    fs::path log;
    ASSERT_TRUE(dvr::HostPath("c:\\SettingLog.dat", &log));
    fs::remove(log);
    PutFile(FullSample());
    const ReadOnly locked = ReadOnly::At(WindowsFile());
    EXPECT_EQ(RunRefused(s, FileText()), "");
  }
}

// The audio input choice is kept beside the settings file: a read-only
// AudioCtrl.ini refuses the system page's save as the settings file does.
TEST_F(RefusedSave, AReadOnlyAudioInputFileKeepsTheSystemPageOpenAndLogsNothing) {
  for (const UINT button : {kOk, kApply}) {
    SCOPED_TRACE(button);
    fs::path log;
    ASSERT_TRUE(dvr::HostPath("c:\\SettingLog.dat", &log));
    fs::remove(log);
    PutFile(FullSample());
    // Without its second device number, which the page's save adds: a
    // save that writes nothing new would need no file.
    PutFile("[SOUND_IN]\nNUMOFDEVICE=1\nIDS_00=3\n", "AudioCtrl.ini");
    const std::string before = FileText("AudioCtrl.ini");
    const ReadOnly locked = ReadOnly::At(WindowsFile("AudioCtrl.ini"));
    OpenSkin();
    dvr::script::AnswerMessageBox(IDOK);
    std::string kept = "the page was not checked";
    EXPECT_EQ(SystemPage(button, &kept), kStayedOpen);
    EXPECT_EQ(kept, "");
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{SkinText(kTextSettingsNotSaved)});
    EXPECT_EQ(FileText("AudioCtrl.ini"), before);
    EXPECT_TRUE(LogRecords().empty());
    EXPECT_EQ(theApp.m_bSettingsChanged, 0);
    dvr::script::Reset();
    vizedod::UnloadSkin();
    CWnd::DeleteTempMap();
  }
}

TEST_F(RefusedSave, AFullFileSystemKeepsThePageOpenWithItsValuesAndLogsNothing) {
  for (size_t i = 0; i < std::size(kScenarios); ++i) {
    SCOPED_TRACE(kScenarios[i].name);
    PutFile(FullSample());
    const std::string before = FileText();
    // The child's file size limit would stop the stand-in's own files.
    TarviskStandIn tarvisk;
    ASSERT_TRUE(tarvisk.started);
    corvane::testing::ExpectChildLeavesTheFile("PageSaveWithoutRoom", i, before);
  }
}

}  // namespace save_refused_test_local
}  // namespace
}  // namespace corvane::system::testing
