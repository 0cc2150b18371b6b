// The camera folder's writers of the settings file that go around the
// settings model (the IP camera page's OK, the four-channel device's shared
// address, the preset tour's Save) over a file that refuses the write:
// read-only, or on a file system with no room left (a file size limit, in
// a child process). The operator is told, the dialog keeps what was
// entered, the file is whole and nothing is logged as saved.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/testing/child_process.h"
#include "platform/testing/dialog_test_support.h"
#include "platform/ui/dialog/answer_script.h"
#include "setup/camera/camera_ids.h"
#include "setup/camera/camera_popup_ids.h"
#include "setup/camera/dlg_camera.h"
#include "setup/camera/dlg_preset_tour.h"
#include "setup/camera/ip_camera_test_support.h"
#include "setup/controls/skin_button.h"
#include "setup/core/settings/refused_save_test_support.h"
#include "setup/core/settings/test_file.h"

namespace corvane::camera::testing {
namespace {
namespace refused_write_test_local {

namespace fs = std::filesystem;
using corvane::testing::ReadOnly;
using corvane::testing::WindowsFile;

constexpr UINT kInputTypeSettings = 5132;
constexpr int kIpAddressItem = 2;  // KEY1 of the generic layout

CDlgIpCamera* OpenIpPage() { return dynamic_cast<CDlgIpCamera*>(CWnd::FromHandle(::GetActiveWindow())); }

// One writer: `prepare` puts the file it starts from (the file is
// writable then); `run` opens the dialog, edits, confirms and sets `kept`
// to "" when the dialog still shows the edit afterwards.
struct Scenario {
  const char* name;
  std::function<void()> prepare;
  std::function<int(std::string* kept)> run;
};

int IpCameraPage(std::string* kept) {
  TestCamera camera(1);
  Scripted<CDlgIpCamera> page;
  page.SetCameraRecord(&camera.record);
  page.SetChannel(0);
  page.steps = {[](auto& p) { p.GetContentControl(kIpAddressItem)->SetWindowText("10.9.9.9"); },
                [](auto& p) { ClickOn(p.GetButton(CDlgIpCamera::kOkId)); },
                [kept](auto& p) {
                  *kept = TextOf(p.GetContentControl(kIpAddressItem)) == "10.9.9.9" ? "" : "the address was lost";
                }};
  return page.DoModal();
}

// The camera page opens camera 1's IP camera page, which is confirmed; what
// happens after it depends on `after`.
int FourChannelPage(std::function<void(Scripted<CDlgCamera>&)> after) {
  Scripted<CDlgCamera> page;
  page.steps = {[](auto& p) { p.PostMessage(WM_COMMAND, kInputTypeSettings); },
                [](auto& p) {
                  CDlgIpCamera* ip = OpenIpPage();
                  if (!ip) return p.RunAgainLater();
                  ClickOn(ip->GetButton(CDlgIpCamera::kOkId));
                },
                [](auto& p) {
                  if (OpenIpPage()) return p.RunAgainLater();
                },
                [after](auto& p) { after(p); }};
  return page.DoModal();
}

// Cameras 1 to 4 of the four-channel device. The IP camera page of camera
// 1 has been confirmed once already, so confirming it again changes nothing
// of camera 1; only camera 2's address differs from the shared one.
void PrepareFourChannel() {
  PutFile("[SYSTEM]\nBD_CHANNEL=4\nHybrid_use=1\n"
          "[Camera1]\nUSE=1\nTYPE=22\n[CameraEx1]\nKEY1=10.0.0.22\nCONNECT_MODE=1\n"
          "[Camera2]\nUSE=1\nTYPE=22\n[Camera3]\nUSE=1\nTYPE=22\n[Camera4]\nUSE=1\nTYPE=22\n");
  EXPECT_EQ(FourChannelPage([](auto&) {}), kStayedOpen);
  ASSERT_TRUE(WritePrivateProfileString("CameraEx2", "KEY1", "10.0.0.99", WindowsFile().c_str()));
  dvr::script::Reset();
}

int FourChannelShare(std::string* kept) {
  return FourChannelPage([kept](auto& p) {
    // The records take the address for the page's next save.
    const CAMERAREC& second = p.GetCameras()[1];
    *kept = second.pCameraEx && std::strcmp(second.pCameraEx->KEY1, "10.0.0.22") == 0 ? ""
                                                                                      : "the shared address was lost";
  });
}

int PresetTourSave(std::string* kept) {
  Scripted<CDlgPresetTour> tour;
  tour.SetCamera(1);
  tour.steps = {[](auto& t) {
                  t.GetDlgItem(camera_popup_ids::kTourPreset)->SetWindowText("12");
                  t.GetDlgItem(camera_popup_ids::kTourTerm)->SetWindowText("30");
                  ClickOn(t.GetDlgItem(camera_popup_ids::kTourInsert));
                },
                [](auto& t) { ClickOn(t.GetDlgItem(camera_popup_ids::kTourSave)); },
                [kept](auto& t) {
                  CListCtrl& list = t.GetList();
                  const bool shown = list.GetItemCount() == 1 && list.GetItemText(0, 0) == "12" &&
                                     list.GetItemText(0, 1) == "30";
                  *kept = shown ? "" : "the tour's row was lost";
                }};
  return tour.DoModal();
}

const Scenario kScenarios[] = {
    {"IP camera page OK", [] { PutFile("[Camera1]\nWeb_Resolution=2\n[CameraEx1]\nKEY1=10.0.0.1\nKEY7=admin\n"); },
     IpCameraPage},
    {"four-channel device's shared address", PrepareFourChannel, FourChannelShare},
    {"preset tour Save", [] { PutFile("[Camera2]\nPT_USE=1\n"); }, PresetTourSave},
};

size_t LogRecords() {
  const fs::path log = corvane::testing::HostPathOf("c:\\SettingLog.dat");
  return fs::exists(log) ? fs::file_size(log) / 404 : 0;
}

// Runs one scenario against the refusing file; "" when everything a
// refused write must leave behind is so, else what was not.
std::string RunRefused(const Scenario& s) {
  const std::string before = FileText();
  const size_t records = LogRecords();
  dvr::script::Reset();
  dvr::script::AnswerMessageBox(IDOK);
  std::string kept = "the dialog was not checked";
  const int result = s.run(&kept);
  std::string wrong;
  if (result != kStayedOpen) wrong += "closed with " + std::to_string(result) + "; ";
  if (!kept.empty()) wrong += kept + "; ";
  std::vector<std::string> told;
  for (const auto& asked : dvr::script::Asked()) told.push_back(asked.text);
  if (told != std::vector<std::string>{Vizedod_54(camera_ids::kTextSettingsNotSaved, kSkinSet)}) {
    wrong += "told " + std::to_string(told.size()) + " things; ";
  }
  if (FileText() != before) wrong += "the file changed; ";
  if (LogRecords() != records) wrong += "a change was logged; ";
  dvr::script::Reset();
  return wrong;
}

DVR_TEST_CHILD(CameraWriteWithoutRoom) {
  const Scenario& s = kScenarios[std::stoi(args.at(0))];
  if (Vizedod_1("C:\\Program Files\\DVR\\skin\\Corvane.ini", nullptr, kSkinSet) != 1) return 101;
  theApp.m_nProgramMode = 0;
  SetCurrentDirectory("C:\\Program Files\\DVR");
  if (!corvane::testing::LeaveNoRoom()) return 100;
  return corvane::testing::ChildVerdict(s.name, RunRefused(s));
}

using RefusedWrite = IpCameraTest;

TEST_F(RefusedWrite, AReadOnlyFileIsSaidAndTheDialogKeepsWhatWasEntered) {
  for (const Scenario& s : kScenarios) {
    SCOPED_TRACE(s.name);
    s.prepare();
    const ReadOnly locked = ReadOnly::At(WindowsFile());
    EXPECT_EQ(RunRefused(s), "");
  }
}

TEST_F(RefusedWrite, AFullFileSystemIsSaidAndTheDialogKeepsWhatWasEntered) {
  for (size_t i = 0; i < std::size(kScenarios); ++i) {
    SCOPED_TRACE(kScenarios[i].name);
    kScenarios[i].prepare();
    corvane::testing::ExpectChildLeavesTheFile("CameraWriteWithoutRoom", i, FileText());
  }
}

}  // namespace refused_write_test_local
}  // namespace
}  // namespace corvane::camera::testing
