// The camera page and each popup it saves through, opened on the full
// sample settings file and confirmed with OK without an edit: the file
// must hold what it held, key for key, but for the rewrites the settings
// model makes of every file it saves (named in each case). The page's OK
// logs the cameras that were shown, as it always does; of the popups only
// the VS sensor page logs its save.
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
#include "platform/ui/answer_script.h"
#include "setup/camera/camera_ids.h"
#include "setup/camera/camera_popup_ids.h"
#include "setup/camera/dlg_camera.h"
#include "setup/camera/ip_camera_test_support.h"
#include "setup/controls/skin_button.h"
#include "setup/core/settings/test_file.h"
#include "setup/core/windows/popup_chain_test_support.h"

namespace corvane::camera::testing {
namespace {

namespace fs = std::filesystem;
using Page = dvr::testing::Scripted<CDlgCamera>;

constexpr UINT kPageOk = 1202;
// The OK buttons of the event action and holiday popups (the system pages'
// popups the camera page opens).
constexpr UINT kActionOk = 9502;
constexpr UINT kHolidayOk = 5152;

std::string FullSample() {
  std::ifstream in(std::string(CORVANE_CORE_TESTDATA) + "/FullSize.dat", std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

using corvane::testing::WithKey;
using corvane::testing::KeyChanges;

size_t LogRecords() {
  fs::path log;
  if (!dvr::HostPath("c:\\SettingLog.dat", &log) || !fs::exists(log)) return 0;
  return fs::file_size(log) / 404 - 1;  // after the header record
}

using corvane::testing::ChainedPopup;

// A popup the window below opens with its control `id`.
ChainedPopup Button(UINT id, UINT ok, UINT close = 0) {
  return {[id](CWnd* below) {
            auto* page = dynamic_cast<CDlgCamera*>(below);
            CWnd* opener = page ? page->GetControl(id) : below->GetDlgItem(static_cast<int>(id));
            if (!opener) return ADD_FAILURE() << "no opener " << id;
            ClickOn(opener);
          },
          ok, close};
}

// A popup the IP camera page opens with its content item `item`.
ChainedPopup IpItem(int item, UINT ok) {
  return {[item](CWnd* below) {
            auto* ip = dynamic_cast<CDlgIpCamera*>(below);
            CWnd* opener = ip ? ip->GetContentControl(item) : nullptr;
            if (!opener) return ADD_FAILURE() << "no opener " << item;
            ClickOn(opener);
          },
          ok};
}

const ChainedPopup kIpPage = Button(5132, CDlgIpCamera::kOkId);
constexpr int kRemoteSensorsItem = 12;  // the remote layout's "$EVENTDLG$" button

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
int OpenAndConfirm(const Case& c, size_t* popupRecords) {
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

TEST_F(OkWithoutEdits, TheCameraPageAndItsPopupsWriteBackWhatTheFileHeld) {
  // The recorder set up for IP cameras (the sample's IP cameras keep their
  // kind only then), with the IP camera library beside the program.
  const std::string sample = WithKey(FullSample(), "SYSTEM", "Hybrid_use", "1");
  // Cameras 1 (shown first) and 2 are board cameras whose stored quality
  // lies above the page's range of 1 to 10: a camera shown keeps it at the
  // top.
  const std::string quality = "camera1/compress_rate: 41 -> 10";
  const std::string quality2 = "camera2/compress_rate: 42 -> 10";
  // The PTZ name follows the protocol list's name of the stored protocol.
  const std::string ptzName = "camera1/pt_name: Dome 1 -> Orvik-D";
  // Camera 1's preset tour as the tour popup stores it.
  std::string tour = WithKey(sample, "Camera1", "PT_PROTOURCNT", " 3");
  tour = WithKey(tour, "Camera1", "PT_PROTOURCMD1", " 12, 30");
  tour = WithKey(tour, "Camera1", "PT_PROTOURCMD2", " 7, 5");
  tour = WithKey(tour, "Camera1", "PT_PROTOURCMD3", " 101, 9999");
  const Case cases[] = {
      {"camera page", sample, 0, {}, {quality}},
      {"camera page on an IP camera", sample, 3, {}, {quality}},
      {"motion event popup", sample, 0, {Button(camera_ids::kMotionActions, kActionOk)}, {quality}},
      {"loss event popup", sample, 1, {Button(5058, kActionOk)}, {quality, quality2}},
      {"camera move event popup", sample, 1, {Button(5143, kActionOk)}, {quality, quality2}},
      {"holiday popup", sample, 3, {Button(5149, kHolidayOk)}, {quality}},
      {"PTZ popup", sample, 0, {Button(camera_ids::kPtzSettings, camera_popup_ids::kPtzOk)}, {quality, ptzName}},
      // Its Save stores the tour without closing; Close then ends it.
      {"preset tour popup", tour, 0,
       {Button(camera_ids::kPtzSettings, camera_popup_ids::kPtzOk),
        Button(camera_popup_ids::kPtzTourButton, camera_popup_ids::kTourSave, camera_popup_ids::kTourClose)},
       {quality, ptzName}},
      {"IP camera page", sample, 3, {kIpPage}, {quality}},
      {"file camera popup", WithKey(sample, "Camera8", "TYPE", "4"), 7,
       {Button(5132, camera_popup_ids::kFileOk)}, {quality}},
      // A remote camera's IP camera page opens its VS sensor page, which
      // saves its sensor (the sample has none: written with the defaults)
      // and logs it, as it does on every OK.
      {"VS sensor page", WithKey(sample, "Camera8", "TYPE", "14"), 7,
       {kIpPage, IpItem(kRemoteSensorsItem, camera_popup_ids::kVsOk)},
       {quality, "vs_sensor8/sensor_use: (none) -> 0"}, 1},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(OkWithoutEdits, WithoutTheIpSwitchTheCameraPageKeepsEveryCameraOnTheBoard) {
  // Not set up for IP cameras, the page counts every camera as a board
  // camera and saves it so.
  std::vector<std::string> rewrites = {"camera1/compress_rate: 41 -> 10"};
  for (int camera : {12, 16, 20, 24, 28, 32, 4, 8}) {
    rewrites.push_back("camera" + std::to_string(camera) + "/type: 1 -> 0");
  }
  Check({"camera page", FullSample(), 0, {}, rewrites});
}

}  // namespace
}  // namespace corvane::camera::testing
