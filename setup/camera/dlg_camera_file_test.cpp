// The camera source file popup, opened as the camera page opens it for its
// current camera, driven by clicks, keys and scripted file dialogs.
#include "setup/camera/dlg_camera_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "outside/vizedod/ordinals.h"
#include "outside/vizedod/vizedod.h"
#include "platform/display/input_injection.h"
#include "platform/testing/control_driver.h"
#include "platform/testing/dialog_test_support.h"
#include "platform/ui/dialog/answer_script.h"
#include "setup/camera/camera_popup_ids.h"
#include "setup/camera/camera_test_support.h"
#include "setup/camera/dlg_camera.h"
#include "setup/controls/skin_h_scroll_bar.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/settings/test_file.h"

namespace corvane::camera::testing {
namespace {
namespace dlg_camera_file_test_local {

using namespace camera_popup_ids;
using Page = dvr::testing::Scripted<CDlgCamera>;
using Popup = dvr::testing::Scripted<CDlgCameraFile>;
using PopupSteps = std::vector<std::function<void(Popup&)>>;

// Every test writes its settings anew through SetUp, but the runs inside one test share that file.
// A case that runs the popup twice therefore starts the second run from the stored values, not
// from what the first run left in memory.
class CameraFilePopup : public CameraPopupTest {
 protected:
  void SetUp() override {
    CameraPopupTest::SetUp();
    // Camera 1 has no connection record; camera 2 is of type 4 with a file.
    PutFile("[SYSTEM]\nBD_CHANNEL=2\nHybrid_use=1\n[Camera1]\nUSE=1\n"
            "[Camera2]\nUSE=1\nTYPE=4\n[CameraEx2]\nKEY1=C:\\clips\\gate.avi\nKEY2=40\n");
  }

  // Runs the popup from the camera page for `camera`, as the page does:
  // on the heap, no parent, context and record set, modal, deleted. The
  // page's record of the camera after the run goes to `check`.
  struct Run {
    // Stays -1 if the popup's step never runs, so a comparison with IDOK or IDCANCEL then fails.
    int result = -1;
  };
  // `camera` is a zero-based index, so 0 is [Camera1]. The popup runs nested inside the page's
  // first step, and the second step ends the page with IDCANCEL. The lambdas capture the
  // parameters and `run` by reference, which holds because page.DoModal returns before this
  // function does.
  static Run RunFromPage(int camera, PopupSteps steps, const std::function<void(const CAMERAREC&)>& check) {
    Run run;
    Page page;
    page.steps = {[&](Page& p) {
                    CAMERAREC* cam = &p.GetCameras()[camera];
                    auto* popup = new Popup;
                    popup->SetContext(p.GetCameraCount(), theApp.m_nProgramMode);
                    popup->SetCameraRecord(cam);
                    popup->steps = std::move(steps);
                    run.result = static_cast<int>(popup->DoModal());
                    delete popup;
                    // The check comes after the delete and while the page still lives, so it sees
                    // what the record keeps once the popup is gone.
                    check(*cam);
                  },
                  [](Page& p) { p.EndDialog(IDCANCEL); }};
    page.DoModal();
    return run;
  }
};

// Drags the slider's thumb onto its right arrow.
void DragSliderToTheEnd(Popup& p) {
  auto* slider = static_cast<CSkinHScrollBar*>(p.GetControl(kFileSlider));
  // A failed ASSERT leaves only this helper, not the test that called it; the missing drag then
  // shows in the caller's own expectations.
  ASSERT_NE(slider, nullptr);
  CRect thumb = slider->GetThumbRect();
  slider->ClientToScreen(&thumb);
  CRect bar;
  slider->GetWindowRect(&bar);
  // The end point lies 3 pixels inside the bar's right edge at the thumb's own height, so the drag
  // is purely horizontal. Both points are in screen coordinates.
  dvr::inject::Drag(thumb.CenterPoint(), CPoint(bar.right - 3, thumb.CenterPoint().y));
}

// Index 0 is the camera without a [CameraEx1] section. The popup is closed without OK, yet the
// record must exist with an empty path and a value of 0.
TEST_F(CameraFilePopup, ACameraWithoutAConnectionRecordGetsOneThatOutlivesTheClose) {
  Run run = RunFromPage(0,
                        {[](Popup& p) {
                           EXPECT_EQ(TextOf(p.GetControl(kFilePath)), "");
                           EXPECT_EQ(TextOf(p.GetControl(kFileValue)), "0");
                           CRect r;
                           p.GetWindowRect(&r);
                           EXPECT_EQ(r.Width(), 340);
                           EXPECT_EQ(r.Height(), 187);
                           ClickOn(p.GetControl(kFileClose));
                         }},
                        [](const CAMERAREC& cam) {
                          ASSERT_NE(cam.pCameraEx, nullptr);
                          EXPECT_STREQ(cam.pCameraEx->KEY1, "");
                          EXPECT_EQ(cam.pCameraEx->KEY2, 0);
                        });
  EXPECT_EQ(run.result, IDCANCEL);
}

// Both runs begin by expecting 40, although the first one stores 100. That holds because the 100
// goes only into the first page's record, and the second run opens a new page.
TEST_F(CameraFilePopup, TheSliderAtItsEndShowsOneHundredWhichOnlyOkStores) {
  struct Case {
    UINT button;
    int result;
    int stored;
  };
  for (const Case& c : {Case{kFileOk, IDOK, 100}, Case{kFileClose, IDCANCEL, 40}}) {
    SCOPED_TRACE(c.button);
    Run run = RunFromPage(1,
                          {[](Popup& p) {
                             EXPECT_EQ(TextOf(p.GetControl(kFilePath)), "C:\\clips\\gate.avi");
                             EXPECT_EQ(TextOf(p.GetControl(kFileValue)), "40");
                             DragSliderToTheEnd(p);
                           },
                           [&](Popup& p) {
                             EXPECT_EQ(TextOf(p.GetControl(kFileValue)), "100");
                             ClickOn(p.GetControl(c.button));
                           }},
                          [&](const CAMERAREC& cam) {
                            EXPECT_EQ(cam.pCameraEx->KEY2, c.stored);
                            // The path is checked in both cases: OK writes the path together with
                            // the value, so an untouched path has to come back unchanged.
                            EXPECT_STREQ(cam.pCameraEx->KEY1, "C:\\clips\\gate.avi");
                          });
    EXPECT_EQ(run.result, c.result);
  }
}

// Camera index 0 starts without a path, so a stored path can only come from the file dialog's
// scripted answer. KEY2 stays 0 because the slider is not moved.
TEST_F(CameraFilePopup, TheChosenFileIsStoredByOkAndByEnter) {
  struct Case {
    const char* how;
    std::function<void(Popup&)> confirm;
  };
  const Case cases[] = {
      {"OK", [](Popup& p) { ClickOn(p.GetControl(kFileOk)); }},
      // Enter used to end the popup without storing, so a type-4 camera
      // could be saved without a path.
      {"Enter", [](Popup& p) {
         // The focus is put in the path edit first, so that Enter is pressed where an operator
         // would be typing.
         p.GetControl(kFilePath)->SetFocus();
         dvr::inject::PressKey(VK_RETURN);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // The script is cleared for each case; otherwise the dialogs asked for in the first case would
    // still count in the second and the size check of 1 would fail.
    dvr::script::Reset();
    dvr::script::AnswerFile(dvr::script::Kind::kOpenFile, "D:\\video\\lobby clip.mp4");
    Run run = RunFromPage(0, {[](Popup& p) { ClickOn(p.GetControl(kFileSelect)); },
                              [](Popup& p) { EXPECT_EQ(TextOf(p.GetControl(kFilePath)), "D:\\video\\lobby clip.mp4"); },
                              c.confirm},
                          [](const CAMERAREC& cam) {
                            ASSERT_NE(cam.pCameraEx, nullptr);
                            EXPECT_STREQ(cam.pCameraEx->KEY1, "D:\\video\\lobby clip.mp4");
                            EXPECT_EQ(cam.pCameraEx->KEY2, 0);
                          });
    EXPECT_EQ(run.result, IDOK);
    const auto asked = dvr::script::Asked();
    // Has to be an ASSERT, since the next lines read asked[0].
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Select File");
    EXPECT_TRUE(asked[0].flags & OFN_FILEMUSTEXIST);
  }
}

// The slider is moved before Escape so that a wrong store would be seen: KEY2 would read 100
// instead of 40.
TEST_F(CameraFilePopup, ACancelledFileDialogAndEscapeLeaveTheRecordAsItWas) {
  dvr::script::CancelNext(dvr::script::Kind::kOpenFile);
  Run run = RunFromPage(1, {[](Popup& p) { ClickOn(p.GetControl(kFileSelect)); },
                            [](Popup& p) {
                              EXPECT_EQ(TextOf(p.GetControl(kFilePath)), "C:\\clips\\gate.avi");
                              DragSliderToTheEnd(p);
                            },
                            [](Popup& p) {
                              p.GetControl(kFilePath)->SetFocus();
                              dvr::inject::PressKey(VK_ESCAPE);
                            }},
                        [](const CAMERAREC& cam) {
                          EXPECT_STREQ(cam.pCameraEx->KEY1, "C:\\clips\\gate.avi");
                          EXPECT_EQ(cam.pCameraEx->KEY2, 40);
                        });
  EXPECT_EQ(run.result, IDCANCEL);
}

}  // namespace dlg_camera_file_test_local
}  // namespace
}  // namespace corvane::camera::testing
