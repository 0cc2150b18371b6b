// Test support for the tests that open the camera page and the popups it
// saves through on the full sample settings file and confirm them with OK
// without an edit: the file must hold what it held, key for key, but for
// the rewrites the settings model makes of every file it saves (named in
// each case).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files/host_path.h"
#include "platform/serial/sysfs_test_support.h"
#include "platform/testing/dialog_test_support.h"
#include "platform/ui/dialog/answer_script.h"
#include "setup/camera/camera_ids.h"
#include "setup/camera/camera_popup_ids.h"
#include "setup/camera/dlg_camera.h"
#include "setup/camera/ip_camera_test_support.h"
#include "setup/controls/skin_button.h"
#include "setup/core/settings/test_file.h"
#include "setup/core/windows/popup_chain_test_support.h"

namespace corvane::camera::testing {

namespace fs = std::filesystem;
using Page = dvr::testing::Scripted<CDlgCamera>;

inline constexpr UINT kPageOk = 1202;

inline std::string FullSample() {
  std::ifstream in(std::string(CORVANE_CORE_TESTDATA) + "/FullSize.dat", std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

using corvane::testing::WithKey;
using corvane::testing::KeyChanges;

inline size_t LogRecords() {
  fs::path log;
  if (!dvr::HostPath("c:\\SettingLog.dat", &log) || !fs::exists(log)) return 0;
  return fs::file_size(log) / 404 - 1;  // after the header record
}

using corvane::testing::ChainedPopup;

// A popup the window below opens with its control `id`.
inline ChainedPopup Button(UINT id, UINT ok, UINT close = 0) {
  return {[id](CWnd* below) {
            auto* page = dynamic_cast<CDlgCamera*>(below);
            CWnd* opener = page ? page->GetControl(id) : below->GetDlgItem(static_cast<int>(id));
            if (!opener) return ADD_FAILURE() << "no opener " << id;
            ClickOn(opener);
          },
          ok, close};
}

// A popup the IP camera page opens with its content item `item`.
inline ChainedPopup IpItem(int item, UINT ok) {
  return {[item](CWnd* below) {
            auto* ip = dynamic_cast<CDlgIpCamera*>(below);
            CWnd* opener = ip ? ip->GetContentControl(item) : nullptr;
            if (!opener) return ADD_FAILURE() << "no opener " << item;
            ClickOn(opener);
          },
          ok};
}

inline const ChainedPopup kIpPage = Button(5132, CDlgIpCamera::kOkId);
inline constexpr int kRemoteSensorsItem = 12;  // the remote layout's "$EVENTDLG$" button

struct Case {
  const char* name;
  std::string file;                  // the settings file the page opens on
  int camera;                        // the camera shown before the popups open
  std::vector<ChainedPopup> popups;  // opened one over the other, confirmed top down
  std::vector<std::string> rewrites;
  size_t popupRecords = 0;           // change-log records the popups write
};

// Opens the chain on the page, confirms it from the top, then confirms the
// page. Bounded: a popup that does not come up or does not close fails the
// case instead of holding the test.
inline int OpenAndConfirm(const Case& c, size_t* popupRecords) {
  Page page;
  if (c.camera > 0) {
    page.steps.push_back([&c](Page& p) { ClickOn(p.GetCameraButton(c.camera)); });
  }
  corvane::testing::AddPopupChain(page, c.popups);
  page.steps.push_back([popupRecords](Page& p) {
    *popupRecords = LogRecords();
    ClickOn(p.GetControl(kPageOk));
  });
  return page.DoModal();
}

class OkWithoutEdits : public IpCameraTest {
 protected:
  void SetUp() override {
    IpCameraTest::SetUp();
    // COM1 and COM3: the PTZ camera's stored port is on this machine.
    sysfs_.AddTtyS(0, 4);
    sysfs_.AddTtyS(2, 4);
  }
  void Check(const Case& c) {
    SCOPED_TRACE(c.name);
    dvr::script::Reset();
    fs::path log;
    ASSERT_TRUE(dvr::HostPath("c:\\SettingLog.dat", &log));
    fs::remove(log);
    PutFile(c.file);
    const std::string before = FileText();
    // The PTZ library keeps camera 1's tour switched on and the options of
    // its protocol (Orvik-D) in a file of its own.
    PutFile("[Tour]\nCamera1=1\n[Protocol1]\nOption1=5\nOption2=3\nOption3=2\n", "Cordane.ini");
    const std::string ptzBefore = FileText("Cordane.ini");
    size_t popupRecords = 0;
    EXPECT_EQ(OpenAndConfirm(c, &popupRecords), IDOK);
    EXPECT_EQ(dvr::script::Asked().size(), 0u) << dvr::script::Asked().front().text;
    EXPECT_EQ(KeyChanges(before, FileText()), c.rewrites);
    EXPECT_EQ(FileText("Cordane.ini"), ptzBefore);
    EXPECT_EQ(popupRecords, c.popupRecords);
    // Camera 1 is shown first; the page's OK logs each camera shown.
    EXPECT_EQ(LogRecords() - popupRecords, c.camera > 0 ? 2u : 1u);
    CWnd::DeleteTempMap();
  }

  dvr::serial::testing::FakeSysfs sysfs_;
};

}  // namespace corvane::camera::testing
