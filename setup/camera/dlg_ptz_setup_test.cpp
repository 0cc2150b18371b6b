// The PTZ settings popup, opened from the camera page's button 5111 as the
// operator opens it, with the PTZ library Cordane and the stand-in of the
// PTZ test program Griskel beside the tests.
#include "setup/camera/dlg_ptz_setup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "outside/cordane/cordane.h"
#include "outside/vizedod/ordinals.h"
#include "outside/vizedod/vizedod.h"
#include "platform/kernel/test_support.h"
#include "platform/serial/sysfs_test_support.h"
#include "platform/testing/control_driver.h"
#include "platform/testing/dialog_test_support.h"
#include "platform/testing/eventually.h"
#include "platform/ui/dialog/answer_script.h"
#include "setup/camera/camera_ids.h"
#include "setup/camera/camera_popup_ids.h"
#include "setup/camera/camera_test_support.h"
#include "setup/camera/dlg_camera.h"
#include "setup/controls/skin_combo.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/settings/test_file.h"
#include "setup/core/windows/skin_text_format.h"

namespace corvane::camera::testing {
namespace {
namespace dlg_ptz_setup_test_local {

using namespace camera_popup_ids;
using Page = dvr::testing::Scripted<CDlgCamera>;
using PopupStep = std::function<void(Page&, CDlgPtzSetup&)>;

// The five serial lists and the test button form one group: a board camera has them enabled, an IP
// camera has them disabled together.
constexpr UINT kSerial[] = {kPtzPort, kPtzBaud, kPtzDataBits, kPtzParity, kPtzStopBits, kPtzTest};
// Controls that stay enabled whatever the camera's type. The second option's list is not among
// them, because the chosen protocol can disable it.
constexpr UINT kNotSerial[] = {kPtzProtocol, kPtzAddress, kPtzOption1, kPtzTourCheck};

// The cast is unchecked, so the id must be that of a list the popup has made.
CComboBox* Combo(CDlgPtzSetup& p, UINT id) { return static_cast<CComboBox*>(p.GetControl(id)); }

// Text of the selected item, or an empty string when the list has no selection. GetLBText needs a
// valid position, so -1 must not reach it.
std::string Selected(CDlgPtzSetup& p, UINT id) {
  CComboBox* combo = Combo(p, id);
  CString text;
  if (combo->GetCurSel() >= 0) combo->GetLBText(combo->GetCurSel(), text);
  return text.GetString();
}

// Finds the popup through the active window. The result is null while the page or a message box is
// active, which is how the steps below tell whether the popup can be driven yet. The pointer is
// good only within the step that fetched it, as the popup is deleted once it closes.
CDlgPtzSetup* OpenPopup() { return dynamic_cast<CDlgPtzSetup*>(CWnd::FromHandle(::GetActiveWindow())); }

class PtzPopup : public CameraPopupTest {
 protected:
  void SetUp() override {
    CameraPopupTest::SetUp();
    // COM1 and COM3 on the machine.
    sysfs_.AddTtyS(0, 4);
    // Port numbers in the settings count from 0, while the list and Griskel's arguments count from
    // 1: this one is stored as 2 and shown as "3". With COM2 absent its list position cannot be 2
    // either, so a mix-up of position and port number shows in the tests.
    sysfs_.AddTtyS(2, 4);
  }

  // Camera 1 (a board camera) with `ptz` keys, camera 2 an IP camera of
  // type 3; both use PTZ.
  static void PutCameras(const std::string& ptz) {
    // The keys in ptz must end with a line break, since the header of the next section follows
    // them directly.
    PutFile("[SYSTEM]\nBD_CHANNEL=2\nHybrid_use=1\n[Camera1]\nUSE=1\nPT_USE=1\n" + ptz +
            "[Camera2]\nUSE=1\nTYPE=3\nPT_USE=1\nPT_ID=4\nPT_NO=6\n[CameraEx2]\nKEY1=10.0.0.2\n");
  }

  // Opens the popup from the page's 5111 on `camera` and runs `steps` in
  // it; the page then runs `after` (Apply, say) and stays open.
  static void RunFromPage(int camera, std::vector<PopupStep> steps, std::vector<std::function<void(Page&)>> after = {}) {
    // The steps are queued first and run in order inside DoModal: pick the camera, open the popup,
    // drive it, wait until it has gone, then go on with the page.
    Page page;
    // The camera index counts from 0. The page starts on the first camera, so index 0 needs no
    // click.
    page.steps.push_back([camera](Page& p) {
      if (camera != 0) ClickOn(p.GetCameraButton(camera));
    });
    // Posted, as a click would be, so the step ends before the popup runs.
    page.steps.push_back([](Page& p) {
      p.PostMessage(WM_COMMAND, MAKEWPARAM(camera_ids::kPtzSettings, BN_CLICKED),
                    static_cast<LPARAM>(static_cast<std::uint32_t>(p.GetControl(camera_ids::kPtzSettings)->m_hWnd)));
    });
    // Each popup step is run by the page's script and puts itself off until the popup is the
    // active window. A step that closes the popup must therefore be the last one, or the next
    // would wait for a popup that does not come back.
    for (PopupStep& step : steps) {
      page.steps.push_back([step](Page& p) {
        CDlgPtzSetup* popup = OpenPopup();
        if (!popup) return p.RunAgainLater();
        step(p, *popup);
      });
    }
    // Holds back the page's own steps until the popup has closed, so that an Apply among them
    // meets the record as OK or close left it.
    page.steps.push_back([](Page& p) {
      if (OpenPopup()) p.RunAgainLater();
    });
    for (auto& step : after) page.steps.push_back(step);
    // kStayedOpen means the script ran out with the page still open, so no step closed the page
    // along with the popup.
    EXPECT_EQ(page.DoModal(), kStayedOpen);
  }

  // A fixture member, so each test starts with a new set of ports.
  dvr::serial::testing::FakeSysfs sysfs_;
};

// PT_ID is also the protocol's position in the list, and PT_NO the position in the address list:
// these keys select items 2 and 0. The line values come back in Griskel's arguments as 9600,e,8,1.
constexpr char kBoardPtz[] =
    "PT_ID=2\nPT_NO=0\nPT_PORT=2\nPT_SPEED=9600\nPT_DATABIT=8\nPT_PARITY=E\nPT_STOPBIT=1\nPT_NAME=Orvik-P\n";

// Runs the same checks on both cameras of the file. Only the state of the serial group and the
// selected protocol and address may differ between them.
TEST_F(PtzPopup, TheButtonOpensItAndAnIpCameraHasNoSerialLine) {
  PutCameras(kBoardPtz);
  struct Case {
    int camera;
    bool serial;
  };
  for (const Case& c : {Case{0, true}, Case{1, false}}) {
    SCOPED_TRACE(c.camera);
    RunFromPage(c.camera, {[&](Page&, CDlgPtzSetup& p) {
                  CRect r;
                  p.GetWindowRect(&r);
                  // Left 300 and top 190 with a size of 413 by 382, so the right edge is 713 and
                  // the bottom 572.
                  EXPECT_EQ(r, CRect(300, 190, 300 + 413, 190 + 382));
                  for (UINT id : kSerial) EXPECT_EQ(p.GetControl(id)->IsWindowEnabled(), c.serial) << id;
                  for (UINT id : kNotSerial) EXPECT_TRUE(p.GetControl(id)->IsWindowEnabled()) << id;
                  EXPECT_EQ(Combo(p, kPtzProtocol)->GetCurSel(), c.camera == 0 ? 2 : 4);
                  EXPECT_EQ(Combo(p, kPtzAddress)->GetCurSel(), c.camera == 0 ? 0 : 6);
                  // 999 items are positions 0 to 998, which makes 999 the first PT_NO without an
                  // item. The tests below use it as an address that cannot be selected.
                  EXPECT_EQ(Combo(p, kPtzAddress)->GetCount(), 999);
                  ClickOn(p.GetControl(kPtzClose));
                }});
  }
}

TEST_F(PtzPopup, TheStoredSerialLineIsShownAndValuesThatFitNoItemAreKeptByOk) {
  // Parity given in capitals, an address beyond the list, a rate not
  // offered: the first two are matched or kept, the rate falls back to the
  // list's first, as the popup has always done.
  PutCameras("PT_ID=1\nPT_NO=999\nPT_PORT=2\nPT_SPEED=38400\nPT_DATABIT=7\nPT_PARITY=E\nPT_STOPBIT=2\n");
  // OK only commits into the page's record. The click on 1204 afterwards makes the page write that
  // record to the file, so the file can be checked only in the step after it.
  RunFromPage(0,
              {[](Page&, CDlgPtzSetup& p) {
                 EXPECT_EQ(Combo(p, kPtzPort)->GetCount(), 2);
                 EXPECT_EQ(Selected(p, kPtzPort), "3");
                 // The item's data holds the port number as stored, 2, although its text is "3".
                 EXPECT_EQ(Combo(p, kPtzPort)->GetItemData(Combo(p, kPtzPort)->GetCurSel()), 2u);
                 EXPECT_EQ(Selected(p, kPtzParity), "even");
                 EXPECT_EQ(Combo(p, kPtzAddress)->GetCurSel(), -1);
                 EXPECT_EQ(Selected(p, kPtzBaud), "2400");
                 EXPECT_EQ(Selected(p, kPtzDataBits), "7");
                 EXPECT_EQ(Selected(p, kPtzStopBits), "2");
                 ClickOn(p.GetControl(kPtzOk));
               }},
              {[](Page& p) { ClickOn(p.GetControl(1204)); },
               [](Page&) {
                // The map is read with section and key names in lower case, but the values keep
                // their case, as pt_name shows. The small "e" is therefore what was written for
                // the capital E in the file.
                auto camera = IniAsMap(FileText())["camera1"];
                EXPECT_EQ(camera["pt_no"], "999");
                // The fallback to 2400 is a real selection, so OK stores it and 38400 is lost. The
                // address list had no selection, so its 999 survives.
                EXPECT_EQ(camera["pt_speed"], "2400");
                EXPECT_EQ(camera["pt_parity"], "e");
                EXPECT_EQ(camera["pt_port"], "2");
                EXPECT_EQ(camera["pt_databit"], "7");
                EXPECT_EQ(camera["pt_stopbit"], "2");
                // The file gave no PT_NAME: OK stores the name of the selected protocol, number 1,
                // along with its number.
                EXPECT_EQ(camera["pt_name"], "Orvik-D");
              }});
}

// The same choices are made twice, first dropped with close and then taken with OK. The first run
// also applies the page, which shows that close left the page's record untouched and not merely
// unsaved.
TEST_F(PtzPopup, OkWritesTheRecordThroughApplyAndTheOptionsToTheLibraryWhileCloseDiscards) {
  PutCameras(kBoardPtz);
  RunFromPage(0,
              {[](Page&, CDlgPtzSetup& p) {
                 Choose(p, kPtzProtocol, 6);  // Parisk: options of 8, 4 and 2 values
                 Choose(p, kPtzAddress, 41);
                 Choose(p, kPtzOption1, 4);
                 Choose(p, kPtzOption1 + 2, 1);
                 ClickOn(p.GetControl(kPtzClose));
               }},
              {[](Page& p) { ClickOn(p.GetControl(1204)); },
               [](Page&) {
                auto camera = IniAsMap(FileText())["camera1"];
                EXPECT_EQ(camera["pt_id"], "2");
                EXPECT_EQ(camera["pt_no"], "0");
                // The arguments are the option's index and the protocol. The value is still 1
                // although item 4 was chosen before the close.
                EXPECT_EQ(Cordane_10(0, 6), 1);
              }});
  RunFromPage(0,
              {[](Page&, CDlgPtzSetup& p) {
                 Choose(p, kPtzProtocol, 6);
                 Choose(p, kPtzAddress, 41);
                 Choose(p, kPtzOption1, 4);
                 Choose(p, kPtzOption1 + 2, 1);
                 Choose(p, kPtzBaud, 3);
                 ClickOn(p.GetControl(kPtzOk));
               }},
              {[](Page& p) { ClickOn(p.GetControl(1204)); },
               [](Page&) {
                auto camera = IniAsMap(FileText())["camera1"];
                EXPECT_EQ(camera["pt_id"], "6");
                EXPECT_EQ(camera["pt_name"], "Parisk");
                EXPECT_EQ(camera["pt_no"], "41");
                EXPECT_EQ(camera["pt_speed"], "19200");
                // Option values count from 1 and list positions from 0: item 4 is stored as 5 and
                // item 1 of the third option as 2. The second option was not touched and stays at
                // 1.
                EXPECT_EQ(Cordane_10(0, 6), 5);
                EXPECT_EQ(Cordane_10(1, 6), 1);
                EXPECT_EQ(Cordane_10(2, 6), 2);
              }});
}

// Switches from a protocol without the second option to one that has it and back, so both
// directions of the refill are covered and not only the state at opening.
TEST_F(PtzPopup, AProtocolWithoutASecondOptionEmptiesAndDisablesItsList) {
  PutCameras("PT_ID=3\n");  // Tessaly: no second option
  // Stores value 3 for the second option (index 1) of protocol 1, before the popup opens. Choosing
  // that protocol must then select "3" instead of the first value.
  Cordane_15(1, 3, 1);
  RunFromPage(0, {[](Page&, CDlgPtzSetup& p) {
                    EXPECT_EQ(Combo(p, kPtzOption1 + 1)->GetCount(), 0);
                    EXPECT_FALSE(p.GetControl(kPtzOption1 + 1)->IsWindowEnabled());
                    EXPECT_EQ(Combo(p, kPtzOption1)->GetCount(), 4);
                    Choose(p, kPtzProtocol, 1);  // Orvik-D: four values, 3 stored
                    EXPECT_TRUE(p.GetControl(kPtzOption1 + 1)->IsWindowEnabled());
                    EXPECT_EQ(Combo(p, kPtzOption1 + 1)->GetCount(), 4);
                    EXPECT_EQ(Selected(p, kPtzOption1 + 1), "3");
                    Choose(p, kPtzProtocol, 3);
                    EXPECT_EQ(Combo(p, kPtzOption1 + 1)->GetCount(), 0);
                    EXPECT_FALSE(p.GetControl(kPtzOption1 + 1)->IsWindowEnabled());
                    ClickOn(p.GetControl(kPtzClose));
                  }});
}

// The list shows all 60 characters of the name and only the stored copy is cut. The first 49 end
// with "Protocol-".
TEST_F(PtzPopup, ALongProtocolNameIsStoredCutToWhatTheRecordKeeps) {
  PutCameras(kBoardPtz);
  RunFromPage(0,
              {[](Page&, CDlgPtzSetup& p) {
                 Choose(p, kPtzProtocol, 17);
                 EXPECT_EQ(Selected(p, kPtzProtocol).size(), 60u);
                 ClickOn(p.GetControl(kPtzOk));
               }},
              {[](Page& p) { ClickOn(p.GetControl(1204)); },
               [](Page&) {
                EXPECT_EQ(IniAsMap(FileText())["camera1"]["pt_name"],
                          std::string("Cordane Long-Range Serial Pan-Tilt-Zoom Protocol-Family-2-XL").substr(0, 49));
              }});
}

// The first half has every choice made and starts the program. The second lacks an address, so a
// message takes the place of the start.
TEST_F(PtzPopup, TheTestStartsGriskelWithTheChosenLineOrAsksForTheMissingChoice) {
  PutCameras(kBoardPtz);
  RunFromPage(0, {[](Page&, CDlgPtzSetup& p) { ClickOn(p.GetControl(kPtzTest)); },
                  [](Page&, CDlgPtzSetup& p) { ClickOn(p.GetControl(kPtzClose)); }});
  // Griskel runs as a process of its own and may write its line after the popup has closed, so the
  // test waits for the file to have content before comparing it.
  ASSERT_TRUE(dvr::testing::Eventually(
      [] { return !dvr::testing::ReadLines(dvr::testing::RootFile("started.txt")).empty(); }));
  // Protocol 2, address 0, then the line: stored port 2 is passed as 3, followed by rate, parity,
  // data bits and stop bits.
  EXPECT_EQ(dvr::testing::ReadLines(dvr::testing::RootFile("started.txt")),
            std::vector<std::string>{"Griskel [/r2] [/n0] [/c3,9600,e,8,1]"});

  // The first start must be wiped out, or the check at the end would find its file.
  std::filesystem::remove(dvr::testing::RootFile("started.txt"));
  std::string noAddress = kBoardPtz;
  // 7 is the length of "PT_NO=0", so the line break after it stays. Address 999 fits no item and
  // leaves the address list without a selection.
  noAddress.replace(noAddress.find("PT_NO=0"), 7, "PT_NO=999");
  PutCameras(noAddress);
  // The answer has to be ready before the run, because the message box is modal and opens inside
  // the click on the test button.
  dvr::script::AnswerMessageBox(IDOK);
  RunFromPage(0, {[](Page&, CDlgPtzSetup& p) { ClickOn(p.GetControl(kPtzTest)); },
                  [](Page&, CDlgPtzSetup& p) { ClickOn(p.GetControl(kPtzClose)); }});
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{SkinText(567)});
  EXPECT_FALSE(std::filesystem::exists(dvr::testing::RootFile("started.txt")));
}

TEST_F(PtzPopup, TheTourFlagGoesToTheLibraryAtOnceEvenWhenThePopupIsClosed) {
  PutCameras(kBoardPtz);
  // Sets the flag of camera index 0 before the popup opens, so the check box starts ticked and the
  // click can only clear it.
  Cordane_26(0, 1);
  RunFromPage(0, {[](Page&, CDlgPtzSetup& p) {
                    EXPECT_TRUE(Ticked(p.GetControl(kPtzTourCheck)));
                    EXPECT_TRUE(p.GetControl(kPtzTourButton)->IsWindowEnabled());
                    ClickOn(p.GetControl(kPtzTourCheck));
                  },
                  [](Page&, CDlgPtzSetup& p) {
                    EXPECT_FALSE(p.GetControl(kPtzTourButton)->IsWindowEnabled());
                    ClickOn(p.GetControl(kPtzClose));
                  }});
  // The popup was closed without OK and the page was not applied, yet the library holds the
  // cleared flag.
  EXPECT_EQ(Cordane_25(0), 0);
}

}  // namespace dlg_ptz_setup_test_local
}  // namespace
}  // namespace corvane::camera::testing
