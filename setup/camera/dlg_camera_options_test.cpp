// The camera page's kind-dependent options, its view change and its
// popups, driven by clicks on the running page.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "outside/vizedod/ordinals.h"
#include "platform/display/input_injection.h"
#include "platform/files/host_path.h"
#include "platform/testing/dialog_test_support.h"
#include "platform/ui/dialog/answer_script.h"
#include "setup/camera/camera_ids.h"
#include "setup/camera/camera_page_test_support.h"
#include "setup/camera/dlg_camera.h"
#include "setup/camera/dlg_camera_file.h"
#include "setup/camera/dlg_ip_camera.h"
#include "setup/controls/skin_button.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/settings/test_file.h"
#include "setup/core/windows/dlg_setup_main.h"
#include "setup/core/windows/skin_text_format.h"

namespace corvane::camera::testing {
namespace {
namespace dlg_camera_options_test_local {

using Page = dvr::testing::Scripted<CDlgCamera>;

// Gives each list entry as its text and item data, in list order. A missing control gives an empty
// list, so the comparison in the test fails instead of the helper crashing.
std::vector<std::pair<std::string, int>> Items(CWnd* w) {
  std::vector<std::pair<std::string, int>> items;
  auto* combo = static_cast<CComboBox*>(w);
  if (!combo) return items;
  for (int i = 0; i < combo->GetCount(); ++i) {
    CString text;
    combo->GetLBText(i, text);
    items.emplace_back(text.GetString(), static_cast<int>(combo->GetItemData(i)));
  }
  return items;
}

// A missing control counts as unchecked, so a test that expects an unchecked box should first make
// sure the control exists.
bool Checked(CWnd* w) { return w && static_cast<CButton*>(w)->GetCheck() == BST_CHECKED; }

// The check is an EXPECT because the ASSERT macros return without a value and so can't be used in
// a function that returns a path.
std::filesystem::path Host(const char* windowsPath) {
  std::filesystem::path host;
  EXPECT_TRUE(dvr::HostPath(windowsPath, &host));
  return host;
}

// Binary mode keeps the line ends as they are on disk, which the exact text search in the skin
// test depends on. A file that can't be opened gives an empty string.
std::string FileBytes(const char* windowsPath) {
  std::ifstream in(Host(windowsPath), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole file. The unnamed stream closes at the end of the statement, so the bytes are
// written before the caller's next line reads the file.
void PutFileBytes(const char* windowsPath, const std::string& bytes) {
  std::ofstream(Host(windowsPath), std::ios::binary | std::ios::trunc) << bytes;
}

using CameraOptions = corvane::camera::testing::CameraPageTest;

// Each case writes its own settings and opens a new page on them, so no list or selection carries
// over from the case before.
TEST_F(CameraOptions, ResolutionListsByKindAndStandard) {
  using Items_ = std::vector<std::pair<std::string, int>>;
  struct Case {
    const char* file;
    Items_ items;
    // The index in the list, not the stored resolution: Image_Resolution=2 among the values 0, 2
    // and 4 is index 1. It is -1 when no item has the stored value.
    int selected;
  };
  const Case cases[] = {
      // Board camera, standard 0 and standard 1 with the default sets.
      {"[SYSTEM]\nBD_CHANNEL=2\nVideoSort=0\n[Camera1]\nUSE=1\nImage_Resolution=2\n",
       {{"320*240", 0}, {"640*240", 2}, {"640*480", 4}}, 1},
      {"[SYSTEM]\nBD_CHANNEL=2\nVideoSort=1\n[Camera1]\nUSE=1\nImage_Resolution=5\n",
       {{"352*288", 1}, {"704*288", 3}, {"704*576", 5}}, 2},
      // A text id above 0 gives the skin's text; the list ends at the
      // first number outside the table.
      {"[SYSTEM]\nBD_CHANNEL=2\nVideoSort=0\nEnableResolutions1=4,30,0\nEnableResolutionStrings1=893,0,0\n"
       "[Camera1]\nUSE=1\n",
       {{SkinText(893), 4}}, -1},
      // An IP camera: the library's list; an index without a value is left
      // out and no other item changes.
      {"[SYSTEM]\nBD_CHANNEL=2\nHybrid_use=1\n[Camera1]\nUSE=1\nTYPE=23\nWeb_Resolution=2\n"
       "[CameraEx1]\nKEY1=10.0.0.9\n",
       {{"704*480", 0}, {"352*240", 2}}, 1},
  };
  // The step holds the case by reference. That works because DoModal runs the step before the loop
  // moves on.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    PutFile(c.file);
    Page page;
    page.steps = {[&](Page& p) {
      EXPECT_EQ(Items(p.GetControl(5062)), c.items);
      EXPECT_EQ(static_cast<CComboBox*>(p.GetControl(5062))->GetCurSel(), c.selected);
    }};
    EXPECT_EQ(page.DoModal(), kStayedOpen);
  }
}

// Follows IVA_LIVE through a refused claim, a release and a claim that succeeds. Each click is
// checked in the step after it, once the page has handled it.
TEST_F(CameraOptions, OnlyOneCameraHoldsIvaLive) {
  PutFile("[SYSTEM]\nBD_CHANNEL=4\n[Camera1]\nUSE=1\nIVA_LIVE=1\n[Camera2]\nUSE=1\n");
  Page page;
  page.steps = {
      [](Page& p) {
        ASSERT_NE(p.GetControl(5176), nullptr) << "the default skin has the IVA options";
        EXPECT_TRUE(Checked(p.GetControl(5176)));
        EXPECT_TRUE(p.GetControl(5178)->IsWindowEnabled());
        ClickOn(p.GetCameraButton(1));
      },
      [](Page& p) {
        EXPECT_FALSE(Checked(p.GetControl(5176)));
        EXPECT_FALSE(p.GetControl(5178)->IsWindowEnabled());
        // The click checks the box, but SetIvaLive finds IVA_LIVE on the first camera and stores
        // nothing. The box is then set again from the record, which unchecks it.
        ClickOn(p.GetControl(5176));
      },
      [](Page& p) {
        // Camera 1 holds it: the second camera's box stays unchecked.
        EXPECT_FALSE(Checked(p.GetControl(5176)));
        EXPECT_EQ(p.GetCameras()[1].IVA_LIVE, 0);
        EXPECT_EQ(p.GetCameras()[0].IVA_LIVE, 1);
        EXPECT_FALSE(p.GetControl(5178)->IsWindowEnabled());
        ClickOn(p.GetCameraButton(0));
      },
      [](Page& p) { ClickOn(p.GetControl(5176)); },
      [](Page& p) {
        // With the first camera's IVA_LIVE at 0 no camera holds it, so the same click on the
        // second camera, refused before, is now accepted.
        EXPECT_EQ(p.GetCameras()[0].IVA_LIVE, 0);
        ClickOn(p.GetCameraButton(1));
      },
      [](Page& p) { ClickOn(p.GetControl(5176)); },
      [](Page& p) {
        EXPECT_TRUE(Checked(p.GetControl(5176)));
        EXPECT_EQ(p.GetCameras()[1].IVA_LIVE, 1);
        EXPECT_TRUE(p.GetControl(5178)->IsWindowEnabled());
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

// Cameras 2 and 3 have TYPE 1, which makes two IP cameras against a limit of 2, so the limit is
// reached exactly. Camera 1 is locked as a board camera, while camera 2 may still change its
// source.
TEST_F(CameraOptions, TheIpCameraLimitLocksOnlyBoardCameras) {
  PutFile("[SYSTEM]\nBD_CHANNEL=4\nHybrid_use=1\nWEBCAMERA_ALLOW_COUNT=2\n[Camera1]\nUSE=1\n"
          "[Camera2]\nUSE=1\nTYPE=1\n[CameraEx2]\nKEY1=10.0.0.2\n[Camera3]\nUSE=1\nTYPE=1\n[CameraEx3]\nKEY1=10.0.0.3\n");
  Page page;
  page.steps = {
      [](Page& p) {
        EXPECT_EQ(p.GetWebcamAllowCount(), 2);
        EXPECT_FALSE(p.GetControl(camera_ids::kInputSource)->IsWindowEnabled());
        ClickOn(p.GetCameraButton(1));
      },
      [](Page& p) {
        EXPECT_TRUE(p.GetControl(camera_ids::kInputSource)->IsWindowEnabled());
        // Index 3 is the fourth camera, which has no section in the file. It counts as a board
        // camera and is locked like the first.
        ClickOn(p.GetCameraButton(3));
      },
      [](Page& p) { EXPECT_FALSE(p.GetControl(camera_ids::kInputSource)->IsWindowEnabled()); },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

// Works on a changed copy of the skin in a file of its own, so the default skin file stays as it
// is. The refusal must leave view 1 shown and checked, and must not stop a later change to view 2.
TEST_F(CameraOptions, ARefusedViewShowsTheMessageAndKeepsTheView) {
  PutFile("[SYSTEM]\nBD_CHANNEL=2\n[Camera1]\nUSE=1\n");
  // A skin whose picture view belongs to a module its table does not have.
  std::string ini = FileBytes("C:\\Program Files\\DVR\\skin\\Corvane.ini");
  const std::string view3 = "[Set0.5003]\nLook=button\nCaption=Picture\nModule=3\n";
  const auto at = ini.find(view3);
  // Ends the test here if the skin's text has changed, since replace would throw on a position of
  // npos.
  ASSERT_NE(at, std::string::npos);
  ini.replace(at, view3.size(), "[Set0.5003]\nLook=button\nCaption=Picture\nModule=42\n");
  PutFileBytes("C:\\Program Files\\DVR\\skin\\CorvaneViews.ini", ini);
  // The skin in use is unloaded first, so that the page is built from the changed copy loaded on
  // the next line.
  vizedod::UnloadSkin();
  ASSERT_EQ(Vizedod_1("C:\\Program Files\\DVR\\skin\\CorvaneViews.ini", nullptr, 0), 1);
  // The answer has to be in place before the page runs, because the message box comes up in the
  // middle of a step's click.
  dvr::script::AnswerMessageBox(IDOK);
  Page page;
  page.steps = {
      [](Page& p) { ClickOn(p.GetControl(camera_ids::kView3)); },
      [](Page& p) {
        EXPECT_EQ(p.GetView(), 1);
        const auto asked = dvr::script::Asked();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].text, SkinText(588));
        // The click went to the view 3 button, so the page has to put the check back on view 1 as
        // well as keep the view.
        EXPECT_TRUE(Checked(p.GetControl(camera_ids::kView1)));
        EXPECT_FALSE(Checked(p.GetControl(camera_ids::kView3)));
        ClickOn(p.GetControl(5002));
      },
      [](Page& p) {
        EXPECT_EQ(p.GetView(), 2);
        EXPECT_EQ(theApp.m_nCameraHintState, 1);
        // The loop relies on the three view ids being consecutive. All three buttons must be
        // usable again after the change.
        for (UINT id = camera_ids::kView1; id <= camera_ids::kView3; ++id) {
          EXPECT_TRUE(p.GetControl(id)->IsWindowEnabled()) << id;
        }
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

// Hosted by the setup frame, the page keeps the frame's section and program
// buttons away while the preview runs in view 3 and gives them back after.
TEST_F(CameraOptions, TheSetupFramesButtonsRestWhileViewThreeRuns) {
  PutFile("[SYSTEM]\nBD_CHANNEL=2\n[Camera1]\nUSE=1\n");
  constexpr int kCameraModule = 3;
  // This is state of the whole program and outlives the frame, so the last line of the test sets
  // it back to 0 for the tests that follow.
  theApp.m_nStartSection = kCameraModule;
  using Frame = dvr::testing::Scripted<CDlgSetupMain>;
  Frame frame;
  // Gives 1 for an enabled button, 0 for a disabled one and -1 for a missing one. A missing button
  // therefore matches neither of the two expected lists.
  auto enabled = [](Frame& f) {
    std::vector<int> states;
    for (UINT id : {2002, 2003, 2004, 2005, 2006, 2007, 2010, 2011}) {
      CWnd* button = f.GetButton(id);
      states.push_back(button ? (button->IsWindowEnabled() ? 1 : 0) : -1);
    }
    return states;
  };
  // Eight entries each, one for every id in the list above. An id added there needs both sizes
  // changed too.
  const std::vector<int> all(8, 1), none(8, 0);
  int tries = 0;
  frame.steps = {
      [](Frame& f) { f.OpenSection(kCameraModule); },
      [&](Frame& f) {
        // The dynamic_cast proves once that the open section is the camera page, so the later
        // steps can use static_cast.
        auto* page = dynamic_cast<CDlgCamera*>(f.GetPage());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(enabled(f), all);
        ClickOn(page->GetControl(camera_ids::kView3));
      },
      [&](Frame& f) {
        EXPECT_EQ(enabled(f), none);
        ClickOn(static_cast<CDlgCamera*>(f.GetPage())->GetControl(camera_ids::kView1 + 1));
      },
      // Leaving view 3 waits for the preview worker with messages pumped:
      // the step may come back while that wait runs.
      [&](Frame& f) {
        // Tries are counted only while the buttons are not all enabled. After 500 the step goes on
        // to the checks and fails there, so a preview that never stops can't hang the test.
        if (enabled(f) != all && ++tries < 500) return f.RunAgainLater();
        EXPECT_EQ(static_cast<CDlgCamera*>(f.GetPage())->GetView(), 2);
        EXPECT_EQ(enabled(f), all);
      },
  };
  EXPECT_EQ(frame.DoModal(), kStayedOpen);
  theApp.m_nStartSection = 0;
}

// The source is the second camera, which shows that any of the four can pass its address on, not
// just the first. The others start with another address or with no CameraEx section at all.
TEST_F(CameraOptions, TheFourChannelDevicesAddressIsSharedWhole) {
  const std::string address = "rtsp://" + std::string(193, 'a');  // 200 characters
  PutFile("[SYSTEM]\nBD_CHANNEL=6\nHybrid_use=1\n"
          "[Camera1]\nUSE=1\nTYPE=22\n[CameraEx1]\nKEY1=old\n"
          "[Camera2]\nUSE=1\nTYPE=22\n[CameraEx2]\nKEY1=" + address + "\nCONNECT_MODE=2\n"
          "[Camera3]\nUSE=1\nTYPE=22\n[CameraEx3]\nKEY1=old\n[Camera4]\nUSE=1\nTYPE=22\n"
          "[Camera5]\nUSE=1\nTYPE=1\n[CameraEx5]\nKEY1=10.0.0.5\n");
  Page page;
  page.steps = {[&](Page& p) {
    p.ShareFirstCamerasAddress(1, 22);
    auto ini = IniAsMap(FileText());
    // Index 1 is left out because it is the source. Index 3 has no CameraEx4 section in the file
    // written above, so its section and record values must come from the sharing.
    for (int i : {0, 2, 3}) {
      SCOPED_TRACE(i);
      const std::string section = "cameraex" + std::to_string(i + 1);
      EXPECT_EQ(ini[section]["key1"], address);
      EXPECT_EQ(ini[section]["connect_mode"], "2");
      // The record is a pointer that may be null, so the test has to stop here before the next
      // lines read through it.
      ASSERT_NE(p.GetCameras()[i].pCameraEx, nullptr);
      EXPECT_EQ(std::string(p.GetCameras()[i].pCameraEx->KEY1), address);
      EXPECT_EQ(p.GetCameras()[i].pCameraEx->CONNECT_MODE, 2);
    }
    // The fifth camera lies outside the group of four and keeps its own address.
    EXPECT_EQ(ini["cameraex5"]["key1"], "10.0.0.5");
    // Only the first four cameras of the four-channel type share.
    p.ShareFirstCamerasAddress(4, 22);
    p.ShareFirstCamerasAddress(1, 1);
    // Had the call for index 4 been accepted, camera 1 would now hold 10.0.0.5.
    EXPECT_EQ(IniAsMap(FileText())["cameraex1"]["key1"], address);
  }};
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

// The camera starts as TYPE 4 with an empty KEY1, and the popup is closed without entering one.
// The list, the TYPE and the subtype must all return to the board's values.
TEST_F(CameraOptions, ClosingTheFileSourcesSettingsWithoutAPathPutsTheCameraBackOnTheBoard) {
  PutFile("[SYSTEM]\nBD_CHANNEL=2\nHybrid_use=1\n[Camera1]\nUSE=1\nTYPE=4\n[CameraEx1]\nKEY1=\n");
  Page page;
  page.steps = {
      [](Page& p) {
        EXPECT_EQ(p.GetCameras()[0].TYPE, 4);
        ClickOn(p.GetControl(5132));
      },
      [](Page& p) {
        auto* popup = Nested<CDlgCameraFile>();
        // The popup may not be up yet when this step runs, so the step repeats until it is found.
        // The next step waits in the same way until it has gone.
        if (!popup) return p.RunAgainLater();
        ClickOn(popup->GetControl(10200));  // close
      },
      [](Page& p) {
        if (Nested<CDlgCameraFile>()) return p.RunAgainLater();
        auto* combo = static_cast<CComboBox*>(p.GetControl(camera_ids::kInputSource));
        EXPECT_EQ(combo->GetCurSel(), 0);
        CString shown;
        combo->GetLBText(0, shown);
        EXPECT_STREQ(shown.GetString(), "Board");
        EXPECT_EQ(p.GetCameras()[0].TYPE, 0);
        EXPECT_EQ(p.GetCameras()[0].WEBCAMERA_SUBTYPE, 0);
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

// Follows one value through three places: the popup's list, the camera's record and the file. It
// starts at 0 and becomes 1, so an old value written back by the page would show.
TEST_F(CameraOptions, TheIpCameraPagesResolutionSurvivesThePagesApply) {
  PutFile("[SYSTEM]\nBD_CHANNEL=2\nHybrid_use=1\n[Camera1]\nUSE=1\nTYPE=1\nWeb_Resolution=0\n"
          "[CameraEx1]\nKEY1=10.0.0.1\n");
  Page page;
  page.steps = {
      [](Page& p) { ClickOn(p.GetControl(5132)); },
      [](Page& p) {
        auto* popup = Nested<CDlgIpCamera>();
        if (!popup) return p.RunAgainLater();
        auto* list = static_cast<CComboBox*>(popup->GetContentControl(8));  // the resolution list
        ASSERT_NE(list, nullptr);
        list->SetCurSel(1);
        ClickOn(popup->GetButton(CDlgIpCamera::kOkId));
      },
      [](Page& p) {
        if (Nested<CDlgIpCamera>()) return p.RunAgainLater();
        // The record is checked before the click on 1204, so a failure tells whether the value was
        // lost in the popup or while saving.
        EXPECT_EQ(p.GetCameras()[0].Web_Resolution, 1);
        EXPECT_EQ(p.GetCameras()[0].TYPE, 1);
        ClickOn(p.GetControl(1204));
      },
      [](Page&) { EXPECT_EQ(IniAsMap(FileText())["camera1"]["web_resolution"], "1"); },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

}  // namespace dlg_camera_options_test_local
}  // namespace
}  // namespace corvane::camera::testing
