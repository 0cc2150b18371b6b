// The camera page opened as the launcher opens it, driven by clicks.
#include "setup/camera/dlg_camera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "outside/tessik/tessik.h"
#include "outside/vizedod/ordinals.h"
#include "outside/vizedod/vizedod.h"
#include "platform/display/input_injection.h"
#include "platform/files/host_path.h"
#include "platform/testing/dialog_test_support.h"
#include "platform/ui/ui_test_support.h"
#include "setup/camera/camera_ids.h"
#include "setup/camera/camera_page_test_support.h"
#include "setup/camera/ploverin_dll.h"
#include "setup/camera/preview_wnd.h"
#include "setup/controls/skin_slider.h"
#include "platform/ui/dialog/answer_script.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_static.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/settings/test_file.h"
#include "setup/core/skin_ids.h"
#include "setup/core/windows/page_factory.h"
#include "tools/recorder-sim/media_encode.h"

namespace corvane::camera::testing {
// The pages make the program folder current and write there (IpDevMap.ini,
// views beside the skins, DV\ of the port list): every case has a program
// folder of its own, without what an earlier run left there.
extern "C" bool DvrTestSharesProgramFolderEntry(const char* name) {
  // False for exactly two names, IpDevMap.ini and DV, so those entries are not shared between
  // cases and any other name is. strcmp is case-sensitive: "dv" would count as shared.
  return std::strcmp(name, "IpDevMap.ini") != 0 && std::strcmp(name, "DV") != 0;
}

namespace {
namespace dlg_camera_test_local {

using Page = dvr::testing::Scripted<CDlgCamera>;

using corvane::camera::testing::RecordByte;

class CameraPage : public corvane::camera::testing::CameraPageTest {
 protected:
  // Eight cameras: 0 a board camera, 1 a mega camera, 2 a remote one, 3 an
  // ordinary IP camera (classes of the shipped layout file).
  static void PutCameras(const char* system = "Hybrid_use=1\n") {
    // The sections count from one while records and buttons count from zero, so [Camera2] with
    // [CameraEx2] is camera 1 in the tests. `system` lands inside the still open [SYSTEM] section:
    // it must end with a newline and must not open a section of its own.
    PutFile(std::string("[SYSTEM]\nBD_CHANNEL=8\n") + system +
            "[Camera1]\nUSE=1\n[Camera2]\nUSE=1\nTYPE=8\n[CameraEx2]\nKEY1=10.0.0.2\n"
            "[Camera3]\nUSE=1\nTYPE=14\n[CameraEx3]\nKEY1=10.0.0.3\n[Camera4]\nUSE=1\nTYPE=1\n[CameraEx4]\nKEY1=10.0.0.4\n");
  }
};

// No dialog is opened here; the cast checks the concrete class behind the CDlgPage pointer. The
// caller owns the page it gets, and since EXPECT does not leave the test, the delete is reached
// even when the cast fails.
TEST(CameraPageFactory, TheLauncherMakesTheCameraPage) {
  CDlgPage* page = CreatePage(kPageTypeCamera);
  EXPECT_NE(dynamic_cast<CDlgCamera*>(page), nullptr);
  delete page;
}

// The steps share one open page: a step clicks, and the following step checks what the click did.
// A check placed in the same step as its click could look before the click was handled.
TEST_F(CameraPage, OnlyTheCamerasOfTheCountHaveButtonsAndAClickTitlesThePage) {
  PutCameras();
  Page page;
  int changes = 0;
  page.steps = {
      [](Page& p) {
        // The limit of 8 comes from BD_CHANNEL, not from the number of camera sections, of which
        // PutCameras writes four.
        for (int i = 0; i < 32; ++i) EXPECT_EQ(p.GetCameraButton(i) != nullptr, i < 8) << i;
        EXPECT_EQ(TextOf(p.GetControl(camera_ids::kTitle)), "Camera 1");
        // The page's own title, a skinned static that draws the text it keeps.
        ASSERT_NE(p.GetTitle(), nullptr);
        CString title;
        p.GetTitle()->GetText(title);
        EXPECT_STREQ(title.GetString(), Vizedod_54(camera_ids::kTextPageTitle, kSkinSet));
        EXPECT_TRUE(p.IsVisited(0));
        EXPECT_FALSE(p.IsVisited(7));
        // Hybrid_use 1 and the IP camera library beside the program: the
        // camera type list is offered.
        EXPECT_NE(p.GetControl(camera_ids::kInputSource), nullptr);
        EXPECT_NE(p.GetControl(5059), nullptr);
        EXPECT_NE(p.GetPreview(), nullptr);
        // The fixed lists: save frames 1..30 and MAX, post-save 0..199.
        auto* frames = static_cast<CComboBox*>(p.GetControl(5063));
        // Item data is ten times the frames per second: item 29 stands for 30 frames and holds
        // 300. The last item, MAX, breaks the pattern with 990.
        ASSERT_EQ(frames->GetCount(), 31);
        EXPECT_EQ(frames->GetItemData(29), 300u);
        EXPECT_EQ(frames->GetItemData(30), 990u);
        EXPECT_EQ(static_cast<CComboBox*>(p.GetControl(5066))->GetCount(), 200);
        // Item data is unsigned, so the -1 has to be cast before the two can be compared.
        EXPECT_EQ(static_cast<CComboBox*>(p.GetControl(5061))->GetItemData(0), static_cast<DWORD_PTR>(-1));
        // Button 7 belongs to the last of the eight cameras, one that has no section in the file,
        // so the page must also cope with a camera made of defaults.
        ClickOn(p.GetCameraButton(7));
      },
      [&](Page& p) {
        EXPECT_EQ(p.GetCurrentCamera(), 7);
        EXPECT_EQ(TextOf(p.GetControl(camera_ids::kTitle)), "Camera 8");
        EXPECT_TRUE(p.IsVisited(7));
        // The image radios show the view and the camera shown.
        EXPECT_EQ(static_cast<CButton*>(p.GetControl(camera_ids::kView1))->GetCheck(), BST_CHECKED);
        EXPECT_EQ(static_cast<CButton*>(p.GetControl(camera_ids::kView3))->GetCheck(), BST_UNCHECKED);
        EXPECT_EQ(static_cast<CButton*>(p.GetCameraButton(7))->GetCheck(), BST_CHECKED);
        EXPECT_EQ(static_cast<CButton*>(p.GetCameraButton(0))->GetCheck(), BST_UNCHECKED);
        // A marker the page itself would never write. If the click on the shown camera filled the
        // page again, the title would return to "Camera 8" and the next step would not find
        // "marked".
        p.GetControl(camera_ids::kTitle)->SetWindowText("marked");
        ClickOn(p.GetCameraButton(7));  // the camera shown: nothing happens
      },
      [&](Page& p) {
        EXPECT_EQ(TextOf(p.GetControl(camera_ids::kTitle)), "marked");
        ++changes;
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
  // Shows that the last step really ran; without it, a script that ended early would pass with its
  // final check never made.
  EXPECT_EQ(changes, 1);
}

// Two pages are opened because the second one ends itself: the first must survive both keys, the
// second must return 2, which is IDCANCEL, from its close button.
TEST_F(CameraPage, EnterAndEscapeDoNotEndThePageButItsCloseButtonDoes) {
  PutCameras();
  Page kept;
  // The focus goes to the name edit first, so the keys arrive at a child control as they would
  // while an operator types. The empty third step leaves room for Return to take effect before the
  // script ends.
  kept.steps = {[](Page& p) { p.GetControl(5059)->SetFocus(); dvr::inject::PressKey(VK_ESCAPE); },
                [](Page&) { dvr::inject::PressKey(VK_RETURN); },
                [](Page&) {}};
  EXPECT_EQ(kept.DoModal(), kStayedOpen);
  Page closed;
  closed.steps = {[](Page& p) { ClickOn(p.GetCloseButton()); }, [](Page&) {}};
  EXPECT_EQ(closed.DoModal(), 2);
}

// Each row opens a page of its own in view 3 and compares the enabled state of the control groups
// with the row. The mode is set before the page is made, because the page reads it while it
// starts.
TEST_F(CameraPage, ViewThreeEnablesByCameraKindAndMode) {
  struct Case {
    int mode;
    int camera;
    bool colours;  // sliders 5099..5102 and default colours 5113 enabled
    bool motion;   // sliders 5103 and 5104
    int compare;   // 5105 and 5106: 1 enabled, 0 disabled, -1 as the pictures say
    bool masks;    // 5098
  };
  // A remote camera after a mega one keeps the mega camera's disabling.
  const Case cases[] = {{0, 0, true, true, -1, true},    {0, 1, false, false, 0, false},
                        {0, 2, false, false, 0, false},  {2, 0, false, false, -1, true},
                        {3, 0, false, true, 0, true},    {3, 1, false, false, 0, false}};
  // The loop writes the settings again for each row, so nothing a former row's page changed can
  // reach the next one.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " camera " << c.camera);
    PutCameras();
    theApp.m_nProgramMode = c.mode;
    Page page;
    page.steps = {
        [](Page& p) { ClickOn(p.GetControl(camera_ids::kView3)); },
        [&](Page& p) {
          EXPECT_EQ(p.GetView(), 3);
          // Only the rows for camera 2 pass through camera 1 first, which gives them the disabled
          // controls they are expected to keep. For the other rows this step does nothing.
          if (c.camera == 2) ClickOn(p.GetCameraButton(1));
        },
        [&](Page& p) {
          // Checked at once: the preview worker later enables what the
          // pictures allow.
          if (c.camera != 0) p.SendMessage(WM_COMMAND, camera_ids::kFirstCameraButton + static_cast<UINT>(c.camera));
          EXPECT_EQ(p.GetCurrentCamera(), c.camera);
          for (UINT id : {camera_ids::kBright, camera_ids::kContrast, camera_ids::kSaturation, camera_ids::kHue,
                          camera_ids::kDefaultColours}) {
            EXPECT_EQ(p.GetControl(id)->IsWindowEnabled() != 0, c.colours) << id;
          }
          for (UINT id : {camera_ids::kSensitivity, camera_ids::kPercent}) {
            EXPECT_EQ(p.GetControl(id)->IsWindowEnabled() != 0, c.motion) << id;
          }
          if (c.compare >= 0) {
            for (UINT id : {camera_ids::kCompareWhole, camera_ids::kCompareAreas}) {
              EXPECT_EQ(p.GetControl(id)->IsWindowEnabled() != 0, c.compare == 1) << id;
            }
          }
          EXPECT_EQ(p.GetControl(camera_ids::kShowMasks)->IsWindowEnabled() != 0, c.masks);
          // The use box depends on the mode alone: enabled for the rows in mode 0, disabled for
          // those in modes 2 and 3, whichever camera is shown.
          EXPECT_EQ(p.GetControl(camera_ids::kUse)->IsWindowEnabled() != 0, c.mode < 2);
        },
    };
    EXPECT_EQ(page.DoModal(), kStayedOpen);
  }
}

// Covers two ways out of a camera's motion editing: choosing another camera inside view 3, and
// leaving view 3. Both must move the preview's areas into the record of the camera they were drawn
// on, not of the one shown next.
TEST_F(CameraPage, DrawnAreasGoToTheCameraTheyWereDrawnOn) {
  PutCameras();
  Page page;
  page.steps = {
      [](Page& p) { ClickOn(p.GetControl(camera_ids::kView3)); },
      [](Page& p) {
        const RECT areas[2] = {{8, 8, 40, 40}, {60, 60, 80, 90}};
        // Sets the areas directly in the preview, in its client pixels. The camera record does not
        // have them yet; the click that follows is what makes the page fetch them.
        p.GetPreview()->SetMotionRegions(FALSE, 2, areas, TRUE);
        ClickOn(p.GetCameraButton(3));  // a camera click in view 3
      },
      [](Page& p) {
        // Drawn in the preview, kept in the camera's own picture (352 x 240).
        CRect client;
        p.GetPreview()->GetClientRect(&client);
        const CAMERAREC& first = p.GetCameras()[0];
        EXPECT_EQ(first.MD_Count, 2);
        // MD_Base is the picture size that the coordinates in MD_POS refer to; the two must be
        // stored together, or the areas could not be scaled back.
        EXPECT_EQ(first.MD_Base[0], 352);
        EXPECT_EQ(first.MD_Base[1], 240);
        // Preview pixels are scaled by 352 over the client width and rounded. In a preview 704
        // pixels wide, a right edge at 40 would be stored as 20.
        EXPECT_EQ(first.MD_POS[0].right, std::lround(40.0 * 352 / client.Width()));
        EXPECT_EQ(first.MD_POS[1].bottom, std::lround(90.0 * 240 / client.Height()));
        // Camera 3 became the shown camera in the same click, so this catches areas written after
        // the selection had already moved on.
        EXPECT_EQ(p.GetCameras()[3].MD_Count, 0);
        const RECT one = {4, 4, 20, 20};
        p.GetPreview()->SetMotionRegions(FALSE, 1, &one, TRUE);
        ClickOn(p.GetControl(camera_ids::kView1));  // leaving view 3
      },
      [](Page& p) {
        CRect client;
        p.GetPreview()->GetClientRect(&client);
        EXPECT_EQ(p.GetCameras()[3].MD_Count, 1);
        EXPECT_EQ(p.GetCameras()[3].MD_POS[0].right, std::lround(20.0 * 352 / client.Width()));
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

// Guards against loss through conversion: the areas go from the stored picture to preview pixels
// and possibly back, and the rounding on that way must not alter the file when nobody drew
// anything. Overlapping areas are included because the preview could hold them in another form.
TEST_F(CameraPage, ViewThreeAndOkWithoutDrawingKeepTheStoredAreas) {
  struct Case {
    const char* what;
    const char* motion;  // the camera's motion keys
  };
  const Case cases[] = {
      {"one area", "MD_Count=1\nMD_POS1=10,10,100,80\nMD_Base=352, 240\n"},
      {"areas that overlap", "MD_Count=2\nMD_POS1=10,10,100,80\nMD_POS2=50,40,200,150\nMD_Base=352, 240\n"},
      {"the whole picture compared",
       "MD_Compare=1\nMD_Count=2\nMD_POS1=10,10,100,80\nMD_POS2=120,90,130,100\nMD_Base=704, 480\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PutFile(std::string("[SYSTEM]\nBD_CHANNEL=4\n[Camera1]\nUSE=1\n") + c.motion);
    // Taken before the page opens. IniAsMap gives section and key names in lower case, hence
    // "camera1" here and the "md_" prefix below.
    const auto before = IniAsMap(FileText())["camera1"];
    Page page;
    page.steps = {
        [](Page& p) { ClickOn(p.GetControl(camera_ids::kView3)); },
        [](Page& p) {
          const CAMERAREC& cam = p.GetCameras()[0];
          // When the whole picture is compared, the stored areas are not looked for in the
          // preview; that row only checks that OK leaves its keys alone.
          if (cam.MD_Compare != 0) return;
          // The preview shows the first area where it lies in the picture.
          CRect client;
          p.GetPreview()->GetClientRect(&client);
          RECT held[50];
          // At least one rather than an exact count: the position of the first area is what is
          // checked, and its index must exist before held[0] is read.
          ASSERT_GE(p.GetPreview()->GetMotionRects(50, held, 0), 1);
          // The way from stored to shown is the inverse of saving: with a client 704 wide, sx is 2
          // and the stored left edge 10 appears at 20.
          const double sx = client.Width() / 352.0, sy = client.Height() / 240.0;
          EXPECT_EQ(held[0].left, std::lround(10 * sx));
          EXPECT_EQ(held[0].top, std::lround(10 * sy));
          EXPECT_EQ(held[0].right, std::lround(100 * sx));
        },
        [](Page& p) { ClickOn(p.GetControl(1202)); },  // OK
    };
    EXPECT_EQ(page.DoModal(), IDOK);
    // Not const, because operator[] adds an empty string for a key that is gone. A motion key that
    // OK dropped therefore shows up as a mismatch instead of being passed over.
    auto after = IniAsMap(FileText())["camera1"];
    for (const auto& [key, value] : before) {
      // rfind with position 0 is a test for the prefix. The loop goes over the keys present
      // before, so keys that OK adds are not compared.
      if (key.rfind("md_", 0) == 0) EXPECT_EQ(after[key], value) << key;
    }
  }
}

// Loads a second skin while the page is open, then changes the view to make the page lay itself
// out from it. Control 5059 must disappear, and 5060, present in both skins, must stay the same
// object.
TEST_F(CameraPage, ARelayoutDropsWhatTheSkinNoLongerHasAndKeepsTheRest) {
  PutCameras();
  // The default skin without the camera name edit.
  std::filesystem::path host;
  ASSERT_TRUE(dvr::HostPath(kSkin, &host));
  std::ifstream in(host);
  std::string skin((std::istreambuf_iterator<char>(in)), {});
  const size_t at = skin.find("[Set0.5059]");
  ASSERT_NE(at, std::string::npos);
  // Renaming the section is enough: its keys stay in the file under 9059, and the skin no longer
  // describes a control 5059.
  skin.replace(at, std::string("[Set0.5059]").size(), "[Set0.9059]");
  PutFile(skin, "stripped.ini");
  Page page;
  CWnd* kept = nullptr;
  page.steps = {
      [&](Page& p) {
        ASSERT_NE(p.GetControl(5059), nullptr);
        // The pointer is remembered, not the text or position, so the later comparison can tell a
        // kept control from one that was destroyed and made again.
        kept = p.GetControl(5060);
        ASSERT_EQ(Vizedod_1("C:\\Windows\\stripped.ini", nullptr, 0), 1) << vizedod::LastLoadError();
        p.OnViewButton(2);
      },
      [&](Page& p) {
        EXPECT_EQ(p.GetControl(5059), nullptr);
        EXPECT_EQ(p.GetControl(5060), kept);
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

// Replaces the whole text. An edit control tells its parent about the change during SetWindowText,
// so the page's handler has run, and shown its message box if it has one, by the time this
// returns. The control must exist.
void Type(Page& p, UINT id, const char* text) { p.GetControl(id)->SetWindowText(text); }

class CameraHandlers : public corvane::camera::testing::CameraPageTest {
 protected:
  // Camera 0 is a board camera with stored values for the handlers to change; camera 3 is an IP
  // camera. `system` continues the [SYSTEM] section, so its lines must each end with a newline.
  static void Put(const std::string& system = "") {
    PutFile("[SYSTEM]\nBD_CHANNEL=8\nHybrid_use=1\n" + system +
            "[Camera1]\nUSE=1\nCAMERA_NAME=Gate\nMD_Value=150\nNormalSaveFrame=150\nSaveSpeedCtrl=1\n"
            "[Camera4]\nUSE=1\nTYPE=1\n[CameraEx4]\nKEY1=10.0.0.4\n");
  }
};

TEST(CameraSaveFrames, StoredValuesSelectTheirItems) {
  // From 10 up the value is ten times the frame rate, so 150 gives 150 / 10 - 1 = 14. Below 10 it
  // is taken as the rate itself, so 5 gives item 4. 990 is the MAX item, and zero or a negative
  // value selects nothing.
  const std::pair<int, int> cases[] = {{150, 14}, {990, 30}, {5, 4}, {10, 0}, {300, 29}, {0, -1}, {-3, -1}};
  for (auto [value, item] : cases) EXPECT_EQ(corvane::camera::CameraViews::SaveFrameItem(value), item) << value;
}

// One page goes through the quality field, the name, an IP camera's quality, the motion value and
// the colours. The order matters: the later steps rely on the camera and view chosen by the
// earlier ones.
TEST_F(CameraHandlers, QualityNameAndFills) {
  Put();
  Page page;
  page.steps = {
      [](Page& p) {
        EXPECT_EQ(static_cast<CComboBox*>(p.GetControl(5063))->GetCurSel(), 14);  // 150: 15 a second
        Type(p, 5060, "15");
        // A board camera's quality ends at 10, so 15 is stored as 10. The slider counts from zero
        // and shows the quality less one, here 9.
        EXPECT_EQ(p.GetCameras()[0].COMPRESS_RATE, 10);
        EXPECT_EQ(static_cast<CSkinSlider*>(p.GetControl(5069))->GetPos(), 9);  // the tenth step
        // The answer has to be waiting before the text is set, because the message box opens
        // inside Type and would otherwise find none.
        dvr::script::AnswerMessageBox(IDOK);
        Type(p, 5059, std::string(49, 'n').c_str());
        // The refused name must not reach the record, not even shortened: the name from the file
        // stays.
        EXPECT_STREQ(p.GetCameras()[0].CAMERA_NAME, "Gate");
        const auto asked = dvr::script::Asked();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].text, "The length of camera name is limited to 49 characters");
        Type(p, 5059, "Yard");
        EXPECT_STREQ(p.GetCameras()[0].CAMERA_NAME, "Yard");
        ClickOn(p.GetCameraButton(3));
      },
      [](Page& p) {
        Type(p, 5060, "120");
        // An IP camera keeps its quality in a field of its own, WEB_COMPRESS_RATE, with a limit of
        // 90 instead of the board camera's 10.
        EXPECT_EQ(p.GetCameras()[3].WEB_COMPRESS_RATE, 90);
        ClickOn(p.GetCameraButton(0));
      },
      [](Page& p) { ClickOn(p.GetControl(camera_ids::kView3)); },
      [](Page& p) {
        // The slider can show another value than the record holds. Filling the view must not count
        // as a move, or merely looking at view 3 would change the stored 150.
        EXPECT_EQ(static_cast<CSkinSlider*>(p.GetControl(5103))->GetPos(), 90);
        EXPECT_EQ(p.GetCameras()[0].MD_Value, 150) << "kept until the slider moves";
        // A colour slider moved, then the default colours restored.
        auto* bright = static_cast<CSkinSlider*>(p.GetControl(camera_ids::kBright));
        bright->SetFocus();
        // Home takes the slider to its lowest position, 0. This goes through the keyboard, so the
        // page gets the notice an operator's move would give.
        dvr::inject::PressKey(VK_HOME);
      },
      [](Page& p) {
        EXPECT_EQ(p.GetCameras()[0].Bright, 0);
        EXPECT_STREQ(TextOf(p.GetControl(5115)).c_str(), "0");
        ClickOn(p.GetControl(camera_ids::kDefaultColours));
      },
      [](Page& p) {
        // Restoring the defaults must reach three places together: the record, the slider and the
        // text that shows the slider's value.
        EXPECT_EQ(p.GetCameras()[0].Bright, 110);
        EXPECT_EQ(static_cast<CSkinSlider*>(p.GetControl(camera_ids::kBright))->GetPos(), 110);
        EXPECT_EQ(TextOf(p.GetControl(5115)), "110");
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

// A quality beyond the slider's range (on a fresh store the record's
// default, 60, against the board camera's 1 to 10) is shown as stored and
// written back as stored when the operator changed something else; only a
// move of the slider (or an edit of the field) stores another.
TEST_F(CameraHandlers, AQualityBeyondTheSliderIsKeptUntilTheOperatorMovesIt) {
  PutFile("[SYSTEM]\nBD_CHANNEL=8\n[Camera1]\nUSE=1\nCAMERA_NAME=Gate\n");
  // Looks the slider up at each call, so the same helper serves both pages and no control pointer
  // outlives its page.
  auto quality = [](Page& p) { return static_cast<CSkinSlider*>(p.GetControl(camera_ids::kCompressSlider)); };
  Page renamed;
  renamed.steps = {
      [&](Page& p) {
        EXPECT_EQ(TextOf(p.GetControl(camera_ids::kCompressEdit)), "60");
        EXPECT_EQ(quality(p)->GetPos(), 9);  // the top step
        // Another field is changed on purpose, so that OK has something to write for this camera
        // and the quality passes through saving.
        Type(p, camera_ids::kName, "Yard");
        ClickOn(p.GetControl(camera_ids::kOk));
      },
  };
  EXPECT_EQ(renamed.DoModal(), IDOK);
  // The fallback 0 tells a missing key from a stored one: the 60 must really have been written to
  // the file.
  EXPECT_EQ(GetPrivateProfileInt("Camera1", "COMPRESS_RATE", 0, "Tobrin.dat"), 60);
  char name[32] = {};
  GetPrivateProfileString("Camera1", "CAMERA_NAME", "", name, sizeof name, "Tobrin.dat");
  EXPECT_STREQ(name, "Yard");

  Page moved;
  moved.steps = {
      [&](Page& p) {
        EXPECT_EQ(TextOf(p.GetControl(camera_ids::kCompressEdit)), "60") << "reopened";
        quality(p)->SetFocus();
        // The slider stood at its top step while the field said 60. Home moves it to position 0,
        // which is quality 1, and from then on the field and the record follow the slider.
        dvr::inject::PressKey(VK_HOME);
      },
      [&](Page& p) {
        EXPECT_EQ(quality(p)->GetPos(), 0);
        EXPECT_EQ(TextOf(p.GetControl(camera_ids::kCompressEdit)), "1");
        ClickOn(p.GetControl(camera_ids::kOk));
      },
  };
  EXPECT_EQ(moved.DoModal(), IDOK);
  EXPECT_EQ(GetPrivateProfileInt("Camera1", "COMPRESS_RATE", 0, "Tobrin.dat"), 1);
}

// Some boards share a resolution between channels. Camera 5 gets a new one, and the row lists
// which records must follow: type 2 also changes camera 1, four channels lower; type 4 with
// sub-type 1 changes the odd indexes, with sub-type 0 all eight; with type 5 not even camera 5
// changes.
TEST_F(CameraHandlers, ResolutionGoesToTheBoardsGroup) {
  struct Case {
    const char* board;
    std::vector<int> changed;  // camera indexes given resolution 1
  };
  const Case cases[] = {
      {"BD_TYPE=2\n", {1, 5}},
      {"BD_TYPE=5\n", {}},
      {"BD_TYPE=4\nBD_TYPE_SUB=1\n", {1, 3, 5, 7}},
      {"BD_TYPE=4\nBD_TYPE_SUB=0\n", {0, 1, 2, 3, 4, 5, 6, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.board);
    Put(c.board);
    Page page;
    page.steps = {
        [](Page& p) { ClickOn(p.GetCameraButton(5)); },
        [&](Page& p) {
          auto* combo = static_cast<CComboBox*>(p.GetControl(5062));
          // An item of value 1 beside the standard's own (none of them 1).
          const int item = combo->AddString("704 x 240");
          combo->SetItemData(item, 1);
          Choose(p, 5062, item);
          for (int i = 0; i < 8; ++i) {
            const bool expected = std::find(c.changed.begin(), c.changed.end(), i) != c.changed.end();
            // The other records must still hold 0, so a change that spreads too far fails as
            // surely as one that does not reach its group.
            EXPECT_EQ(p.GetCameras()[i].Image_Resolution, expected ? 1 : 0) << i;
          }
        },
    };
    EXPECT_EQ(page.DoModal(), kStayedOpen);
  }
}

// Follows a painted block from the mouse to the file: choose a kind, drag over cells, look at the
// record, press Apply and read the key that was written.
TEST_F(CameraHandlers, PaintedScheduleBlocksReachTheFile) {
  Put();
  Page page;
  page.steps = {
      [](Page& p) { ClickOn(p.GetControl(5002)); },
      [](Page& p) {
        ClickOn(p.GetControl(5083));  // paint kind 3
      },
      [](Page& p) {
        CWnd* grid = p.GetControl(5079);
        ASSERT_NE(grid->m_hWnd, HWND());
        CRect r;
        grid->GetClientRect(&r);
        // 40 x 18 pixels of headings, then 24 columns and 7 rows of cells.
        const double cw = (r.Width() - 40) / 24.0, ch = (r.Height() - 18) / 7.0;
        // The half cells aim at the middle of a cell, so that cutting to whole pixels cannot slip
        // into a neighbour. With cells 20 wide, 40 + 2.5 * 20 = 90 is the middle of hour 2, and
        // 1.5 rows down is the middle of day 1.
        POINT from{static_cast<LONG>(40 + 2.5 * cw), static_cast<LONG>(18 + 1.5 * ch)};
        POINT to{static_cast<LONG>(40 + 4.5 * cw), static_cast<LONG>(18 + 2.5 * ch)};
        // Injected mouse input works in screen coordinates, while the cells were computed in the
        // grid's client area.
        grid->ClientToScreen(&from);
        grid->ClientToScreen(&to);
        dvr::inject::Drag(from, to);
      },
      [](Page& p) {
        for (int day : {1, 2}) {
          for (int hour = 0; hour < 24; ++hour) {
            // Both ends of the drag are included: hours 2 to 4 on days 1 and 2 get kind 3, and the
            // other hours keep kind 1.
            EXPECT_EQ(p.GetCameras()[0].ScheduleDay[day][hour], hour >= 2 && hour <= 4 ? 3 : 1) << day << " " << hour;
          }
        }
        ClickOn(p.GetControl(1204));  // Apply
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
  auto ini = IniAsMap(FileText());
  // The day in the key counts from zero although the camera's section counts from one:
  // scheduleday1 is ScheduleDay[1], a painted row. Day 0 was not painted and would read as ones
  // throughout.
  EXPECT_EQ(ini["camera1"]["scheduleday1"], "1,1,3,3,3,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1");
}

// What is copied depends on the view: the schedule in view 2, the loss action in view 1. Answering
// No must leave the other cameras and the copied flag as they were.
TEST_F(CameraHandlers, CopyToAllByViewAndAnswer) {
  Put();
  Page page;
  page.steps = {
      [](Page& p) {
        // Written straight into the record, so the value to look for in the other cameras does not
        // depend on painting the grid.
        p.GetCameras()[0].ScheduleDay[3][3] = 5;
        ClickOn(p.GetControl(5002));
      },
      [](Page& p) {
        dvr::script::AnswerMessageBox(IDNO);
        ClickOn(p.GetControl(5004));
      },
      [](Page& p) {
        EXPECT_FALSE(p.IsCopiedToAll());
        EXPECT_EQ(p.GetCameras()[4].ScheduleDay[3][3], 1);
        dvr::script::AnswerMessageBox(IDYES);
        ClickOn(p.GetControl(5004));
      },
      [](Page& p) {
        EXPECT_TRUE(p.IsCopiedToAll());
        for (int i = 0; i < 8; ++i) EXPECT_EQ(p.GetCameras()[i].ScheduleDay[3][3], 5) << i;
        // View 1: the loss action record is copied deeply.
        CAMERAREC& first = p.GetCameras()[0];
        first.Loss_Event = 1;
        // The relay part of a loss action may be absent. The test adds one where needed and leaves
        // it to the record, so that there is something behind a pointer to copy.
        if (!first.pLossAction->pRelay) first.pLossAction->pRelay = new RELAYACTION{};
        first.pLossAction->pRelay->RelayValue = 5;
        ClickOn(p.GetControl(5001));
      },
      [](Page& p) {
        dvr::script::AnswerMessageBox(IDYES);
        ClickOn(p.GetControl(5004));
      },
      [](Page& p) {
        CAMERAREC* cams = p.GetCameras();
        ASSERT_NE(cams[2].pLossAction->pRelay, nullptr);
        // Equal values would not prove a deep copy. The pointers must differ, and the 9 written
        // through camera 2 below must not show in camera 0 or camera 5.
        EXPECT_NE(cams[2].pLossAction->pRelay, cams[0].pLossAction->pRelay);
        cams[2].pLossAction->pRelay->RelayValue = 9;
        EXPECT_EQ(cams[0].pLossAction->pRelay->RelayValue, 5);
        EXPECT_EQ(cams[5].pLossAction->pRelay->RelayValue, 5);
        EXPECT_EQ(cams[5].Loss_Event, 1);
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

// The file starts with 404 bytes that are not a record, followed by records of 404 bytes: 1212
// bytes make (1212 - 404) / 404 = 2. No file counts as 0. An existing file must hold at least its
// first 404 bytes, as the subtraction is unsigned.
size_t LogRecords() {
  std::filesystem::path host;
  if (!dvr::HostPath("c:\\SettingLog.dat", &host) || !std::filesystem::exists(host)) return 0;
  return (std::filesystem::file_size(host) - 404) / 404;
}

TEST_F(CameraHandlers, TheChangeLogIsWrittenByOkAlwaysAndByCancelAfterApply) {
  struct Case {
    const char* what;
    std::vector<UINT> clicks;
    int end;
    size_t records;  // one camera was looked at
  };
  const Case cases[] = {
      {"Cancel alone", {1201}, 2, 0},
      {"Apply, Apply, Cancel", {1204, 1204, 1201}, 2, 1},
      {"OK", {1202}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Put();
    // The log grows from case to case, so the number of records is compared as a difference.
    // Applying twice before Cancel must still add one record, not two.
    const size_t before = LogRecords();
    Page page;
    for (UINT id : c.clicks) {
      // The id is captured by value, because the steps run in DoModal after this loop has ended.
      // Cancel is reached through GetCloseButton, the other buttons by their id.
      page.steps.push_back([id](Page& p) { ClickOn(id == 1201 ? static_cast<CWnd*>(p.GetCloseButton()) : p.GetControl(id)); });
    }
    // An empty step after the last click, so that the click is handled before the script runs out.
    page.steps.push_back([](Page&) {});
    EXPECT_EQ(page.DoModal(), c.end);
    EXPECT_EQ(LogRecords() - before, c.records);
  }
}

// The library's kind for a camera type decides the PTZ state: -2 means no use, -1 use with the
// settings button, 0 use without it. The row of type 1 goes on to check that in mode 1 the colour
// sliders act on the camera itself.
TEST_F(CameraHandlers, IpCameraPtzFollowsTheLibrarysKind) {
  struct Case {
    int type;  // the stand-in's kinds: 4 -> -2, 1 -> -1, 8 -> 0
    int use;
    bool settings;
  };
  for (const Case& c : {Case{4, 0, false}, Case{1, 1, true}, Case{8, 1, false}}) {
    SCOPED_TRACE(c.type);
    Put();
    Page page;
    page.steps = {
        [&](Page& p) {
          // View 3 opens the camera's channel with this type.
          ASSERT_NE(p.Sources().Ip().Library(), nullptr);
          // Set before view 3 opens the channel, and through SetCameraType rather than into the
          // record, since the preview reads the type under the selection's lock.
          p.SetCameraType(3, c.type);
          ClickOn(p.GetControl(camera_ids::kView3));
        },
        [](Page& p) { ClickOn(p.GetCameraButton(3)); },
        [&](Page& p) {
          EXPECT_EQ(p.m_ConfigData.GetPtzData()[3].PT_USE, c.use);
          EXPECT_EQ(static_cast<CButton*>(p.GetControl(camera_ids::kPtzUse))->GetCheck() == BST_CHECKED, c.use == 1);
          // The box is disabled in each of the three rows: for an IP camera it shows what the kind
          // allows and is not the operator's choice.
          EXPECT_FALSE(p.GetControl(camera_ids::kPtzUse)->IsWindowEnabled());
          EXPECT_EQ(p.GetControl(camera_ids::kPtzSettings)->IsWindowEnabled() != 0, c.settings);
          if (c.type == 1) {
            // In mode 1 the sliders show the camera's colours; a move goes to it.
            // (The preview's worker reads the mode for the camera's kind.)
            p.UnderSelectionLock([] { theApp.m_nProgramMode = 1; });
            // Going to camera 0 and back in the next step makes the page show camera 3 anew, now
            // in mode 1; changing the mode alone would not fill the sliders again.
            ClickOn(p.GetCameraButton(0));
          }
        },
        [&](Page& p) {
          if (c.type == 1) ClickOn(p.GetCameraButton(3));
        },
        [&](Page& p) {
          if (c.type == 1) {
            auto* bright = static_cast<CSkinSlider*>(p.GetControl(camera_ids::kBright));
            // The record's colours went to the camera first (110 by default),
            // and the slider shows what the camera then reports.
            EXPECT_EQ(bright->GetPos(), 110);
            EXPECT_TRUE(bright->IsWindowEnabled());
            bright->SetFocus();
            dvr::inject::PressKey(VK_RIGHT);
          }
        },
        [&](Page& p) {
          if (c.type == 1) {
            // Read from the library and not from the record: one step to the right of 110 must
            // have arrived at the camera as 111.
            EXPECT_EQ(p.Sources().Ip().Library()->GetBright(3), 111);
          }
        },
    };
    EXPECT_EQ(page.DoModal(), kStayedOpen);
  }
}

// In mode 3 the kind comes from Web_PT_TYPE in the file. Each row stores a kind that differs from
// the one the library gives for the type, so the result shows which was used: type 4 is -2 to the
// library, yet the stored -1 gives use and settings.
TEST_F(CameraHandlers, ModeThreeIpCameraPtzFollowsTheStoredKind) {
  struct Case {
    int type;             // the library's kinds: 1 -> -1, 4 -> -2
    const char* stored;   // Web_PT_TYPE
    int use;
    bool settings;
  };
  for (const Case& c : {Case{1, "-2", 0, false}, Case{1, "0", 1, false}, Case{4, "-1", 1, true}}) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << " stored " << c.stored);
    PutFile(std::string("[SYSTEM]\nBD_CHANNEL=8\nHybrid_use=1\n[Camera1]\nUSE=1\n[Camera4]\nUSE=1\nTYPE=") +
            std::to_string(c.type) + "\nWeb_PT_TYPE=" + c.stored + "\n[CameraEx4]\nKEY1=10.0.0.4\n");
    theApp.m_nProgramMode = 3;
    Page page;
    page.steps = {
        [](Page& p) {
          ASSERT_NE(p.Sources().Ip().Library(), nullptr);
          p.SendMessage(WM_COMMAND, camera_ids::kView3);
        },
        [](Page& p) {
          ASSERT_EQ(p.GetView(), 3);
          p.SendMessage(WM_COMMAND, camera_ids::kFirstCameraButton + 3);
        },
        [&](Page& p) {
          ASSERT_EQ(p.GetCurrentCamera(), 3);
          EXPECT_EQ(p.m_ConfigData.GetPtzData()[3].PT_USE, c.use);
          EXPECT_EQ(static_cast<CButton*>(p.GetControl(camera_ids::kPtzUse))->GetCheck() == BST_CHECKED, c.use == 1);
          EXPECT_FALSE(p.GetControl(camera_ids::kPtzUse)->IsWindowEnabled());
          EXPECT_EQ(p.GetControl(camera_ids::kPtzSettings)->IsWindowEnabled() != 0, c.settings);
        },
    };
    EXPECT_EQ(page.DoModal(), kStayedOpen);
  }
}

// The window of the program that started the setup (switch /H): what it
// was sent, in order.
struct CallerMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD kind;  // WM_COPYDATA's
  std::vector<BYTE> data;
};
// A window procedure gets no object of the test, so it finds the log through this pointer.
// CallerWindow sets and clears it, which allows one such window at a time.
std::vector<CallerMessage>* g_callerLog = nullptr;

LRESULT CALLBACK CallerProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (g_callerLog && (message == WM_COPYDATA || message == 0xFC9)) {
    CallerMessage m{message, wParam, lParam, 0, {}};
    if (message == WM_COPYDATA) {
      const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      m.kind = static_cast<DWORD>(copy->dwData);
      const auto* bytes = static_cast<const BYTE*>(copy->lpData);
      // The data of WM_COPYDATA is valid only while the message is being handled, so the bytes are
      // copied and not the pointer.
      m.data.assign(bytes, bytes + copy->cbData);
    }
    g_callerLog->push_back(std::move(m));
    // A nonzero result tells the sender that the message was processed; the two recorded messages
    // never reach DefWindowProc.
    return TRUE;
  }
  return DefWindowProc(hWnd, message, wParam, lParam);
}

// Stands in for the program that started the setup for as long as it lives. It has to be declared
// before the page, so that it is destroyed after it and still receives what the page sends on
// closing.
class CallerWindow {
 public:
  CallerWindow() {
    // Set before the window exists, so that no message can arrive without a log to go to.
    g_callerLog = &log;
    const std::string cls = dvr::testing::RegisterTestClass("CameraCaller", CallerProc);
    hWnd = CreateWindowEx(0, cls.c_str(), "caller", WS_POPUP, 0, 0, 10, 10, HWND(), nullptr, nullptr, nullptr);
    theApp.m_hCallerWnd = hWnd;
  }
  ~CallerWindow() {
    // The page sends to whatever handle stands here, so the handle is withdrawn before the window
    // it names is destroyed.
    theApp.m_hCallerWnd = HWND();
    DestroyWindow(hWnd);
    g_callerLog = nullptr;
  }
  HWND hWnd{};
  std::vector<CallerMessage> log;
};

// Reads four bytes, lowest first: 96, 1, 0, 0 give 96 + 256 = 352. The vector must reach to at +
// 3. The top byte is made unsigned before the shift, so a value of 128 or more does not overflow
// an int.
std::int32_t I32At(const std::vector<BYTE>& d, size_t at) {
  return static_cast<std::int32_t>(d[at] | d[at + 1] << 8 | d[at + 2] << 16 | static_cast<std::uint32_t>(d[at + 3]) << 24);
}

// Checks the records the page sends in mode 3 byte by byte, as the receiving program depends on
// their layout: kind 28 for the motion test, kind 2 for the colours.
TEST_F(CameraHandlers, ModeThreeSendsTheMotionTestAndColoursToTheStarter) {
  Put();
  PutFile("[SYSTEM]\nBD_CHANNEL=8\n[Camera1]\nUSE=1\nBright=90\nContrast=91\nSaturationU=92\nHue=93\nMD_Value=30\n"
          "MD_Percent=40\nMD_Base=352, 240\n");
  theApp.m_nProgramMode = 3;
  CallerWindow caller;
  Page page;
  page.steps = {
      [](Page& p) { ClickOn(p.GetControl(camera_ids::kView3)); },
      [&](Page& p) {
        // Opening the page and view 3 has already sent messages; clearing the log lets the next
        // step expect exactly one.
        caller.log.clear();
        ClickOn(p.GetControl(camera_ids::kMotionTest));
      },
      [&](Page& p) {
        EXPECT_TRUE(p.Sources().Sink().IsBoardMotionTest());
        ASSERT_EQ(caller.log.size(), 1u);
        const CallerMessage& on = caller.log[0];
        EXPECT_EQ(on.message, static_cast<UINT>(WM_COPYDATA));
        EXPECT_EQ(on.kind, 28u);
        // 28 bytes of head and room for 50 rectangles of 16 bytes: 28 + 800 = 828. The size is the
        // same however many areas are used.
        ASSERT_EQ(on.data.size(), 828u);
        EXPECT_EQ(on.data[0], 0);                  // camera
        EXPECT_EQ(I32At(on.data, 4), 1);           // test on
        EXPECT_EQ(on.data[8], 30);                 // sensitivity as stored
        EXPECT_EQ(on.data[9], 40);                 // percent
        EXPECT_EQ(I32At(on.data, 12), 0);          // areas, not the whole picture
        EXPECT_EQ(I32At(on.data, 16), 352);
        EXPECT_EQ(I32At(on.data, 20), 240);
        // While the test runs the area controls stay still.
        EXPECT_FALSE(p.GetControl(camera_ids::kEditAreas)->IsWindowEnabled());
        caller.log.clear();
        ClickOn(p.GetControl(camera_ids::kMotionTest));
      },
      [&](Page& p) {
        EXPECT_FALSE(p.Sources().Sink().IsBoardMotionTest());
        ASSERT_EQ(caller.log.size(), 1u);
        const std::vector<BYTE>& off = caller.log[0].data;
        // Turning the test off sends a full record too, with the switch at 0, and the area
        // controls come back to life.
        EXPECT_EQ(I32At(off, 4), 0);
        EXPECT_EQ(I32At(off, 12), 1);  // test off: the whole picture, no size
        EXPECT_EQ(I32At(off, 16), 0);
        EXPECT_TRUE(p.GetControl(camera_ids::kEditAreas)->IsWindowEnabled());
        caller.log.clear();
        EXPECT_TRUE(p.SendImageSettingsToCaller());
        ASSERT_EQ(caller.log.size(), 1u);
        EXPECT_EQ(caller.log[0].kind, 2u);
        // Four zero bytes in front, for camera 0, then one byte each for brightness, contrast,
        // saturation and hue, in the order of the keys in the file.
        EXPECT_EQ(caller.log[0].data, (std::vector<BYTE>{0, 0, 0, 0, 90, 91, 92, 93}));
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

// The motion test of the fourth camera with two areas and the sliders at 60
// and 80, as the capture board (mode 0) or the starter's window (mode 3)
// received it, with the preview's areas it should carry.
struct SentMotionRecord {
  std::vector<BYTE> bytes;
  std::vector<RECT> areas;
};

// Opens the page on the fourth camera, moves both sliders, starts the test and returns the 828
// bytes as they arrived. If the board was never called, the bytes stay empty and the caller's size
// check fails.
SentMotionRecord StartMotionTest(int mode, bool whole) {
  PutFile(std::string("[SYSTEM]\nBD_CHANNEL=4\n[Camera1]\nUSE=1\n[Camera4]\nUSE=1\nMD_Compare=") + (whole ? "1" : "0") +
          "\nMD_Count=2\nMD_POS1=10,20,110,90\nMD_POS2=150,100,300,200\nMD_Base=352, 240\n");
  theApp.m_nProgramMode = mode;
  corvane::camera::testing::BoardFake board;
  CallerWindow caller;
  SentMotionRecord sent;
  Page page;
  page.steps = {
      [](Page& p) { ClickOn(p.GetControl(camera_ids::kView3)); },
      [](Page& p) { p.SendMessage(WM_COMMAND, camera_ids::kFirstCameraButton + 3); },
      [&](Page& p) {
        for (auto [id, pos] : {std::pair{camera_ids::kSensitivity, 60}, std::pair{camera_ids::kPercent, 80}}) {
          auto* slider = static_cast<CSkinSlider*>(p.GetControl(id));
          slider->SetPos(pos);
          // Setting the position alone does not stand for an operator's move. The scroll message
          // with the slider's handle makes the page take the value over.
          p.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, pos),
                        static_cast<LPARAM>(static_cast<std::uint32_t>(slider->m_hWnd)));
        }
        caller.log.clear();
        ClickOn(p.GetControl(camera_ids::kMotionTest));
      },
      [&](Page& p) {
        RECT areas[50];
        const int count = p.GetPreview()->GetMotionRects(50, areas, 0);
        // A negative count would make the end of the range lie before its start, so it is treated
        // as no areas.
        sent.areas.assign(areas, areas + std::max(count, 0));
        if (mode == 3) {
          for (const CallerMessage& m : caller.log) {
            // If several motion records came, the last one is kept, just as the mode 0 branch
            // takes the board's last call.
            if (m.message == WM_COPYDATA && m.kind == 28) sent.bytes = m.data;
          }
          return;
        }
        const std::vector<std::string> calls = board.Calls("Tezzo_SetupMotionInfo");
        ASSERT_FALSE(calls.empty());
        // The board fake keeps its calls as text, so the record is put together again byte by byte
        // to compare it with the one from mode 3.
        for (size_t at = 0; at < 828; ++at) sent.bytes.push_back(static_cast<BYTE>(RecordByte(calls.back(), at)));
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
  return sent;
}

// The same expectations run for both modes: the board and the starting program must receive an
// identical record for the same settings.
TEST_F(CameraHandlers, TheMotionTestRecordCarriesTheAreasOrTheWholePicture) {
  for (const int mode : {0, 3}) {
    for (const bool whole : {false, true}) {
      SCOPED_TRACE("mode " + std::to_string(mode) + (whole ? ", whole picture" : ", areas"));
      const SentMotionRecord sent = StartMotionTest(mode, whole);
      ASSERT_EQ(sent.bytes.size(), 828u);
      const std::vector<BYTE>& b = sent.bytes;
      EXPECT_EQ(b[0], 3);                   // the fourth camera
      EXPECT_EQ(I32At(b, 4), 1);            // test on
      // The sliders run opposite to the record: position 60 is sent as 100 - 60 = 40, and 80 as
      // 20.
      EXPECT_EQ(b[8], 40);                  // 100 - 60
      EXPECT_EQ(b[9], 20);                  // 100 - 80
      EXPECT_EQ(I32At(b, 12), whole ? 1 : 0);
      // With the whole picture compared there are no areas to scale, so the size goes out as zero
      // together with a count of zero.
      EXPECT_EQ(I32At(b, 16), whole ? 0 : 352);
      EXPECT_EQ(I32At(b, 20), whole ? 0 : 240);
      const size_t count = whole ? 0 : 2;
      EXPECT_EQ(b[24], count);
      if (!whole) {
        // The preview shows both areas; the record carries them in the
        // 352 x 240 picture its size names, as stored.
        ASSERT_EQ(sent.areas.size(), 2u);
        const RECT stored[2] = {{10, 20, 110, 90}, {150, 100, 300, 200}};
        for (size_t i = 0; i < count; ++i) {
          const RECT& r = stored[i];
          // Rectangles start at byte 28 and take 16 bytes each, so the second begins at 44. The
          // values must equal the stored ones exactly, although the preview holds them scaled to
          // its own size.
          EXPECT_EQ(I32At(b, 28 + 16 * i), r.left);
          EXPECT_EQ(I32At(b, 32 + 16 * i), r.top);
          EXPECT_EQ(I32At(b, 36 + 16 * i), r.right);
          EXPECT_EQ(I32At(b, 40 + 16 * i), r.bottom);
          EXPECT_LT(sent.areas[i].left, sent.areas[i].right);
          EXPECT_LT(sent.areas[i].top, sent.areas[i].bottom);
        }
      }
      // The reserved bytes and the unused rectangles stay zero.
      for (size_t at : {1, 2, 3, 10, 11, 25, 26, 27}) EXPECT_EQ(b[at], 0) << at;
      // With two areas the tail starts at 28 + 32 = 60; with the whole picture it starts at 28.
      // Leftovers from an earlier record would show here.
      EXPECT_TRUE(std::all_of(b.begin() + 28 + 16 * count, b.end(), [](BYTE v) { return v == 0; }));
    }
  }
}

// The preview has one editing state that areas and masks share, so switching one kind on must
// switch the other off, and ending mask editing must end editing altogether.
TEST_F(CameraHandlers, MaskEraseAndMaskEditing) {
  Put();
  Page page;
  page.steps = {
      [](Page& p) { ClickOn(p.GetControl(camera_ids::kView3)); },
      [](Page& p) {
        ClickOn(p.GetControl(5145));
        ClickOn(p.GetControl(camera_ids::kEditAreas));
      },
      [](Page& p) {
        EXPECT_EQ(p.GetCameras()[0].Mask_Erase, 1);
        EXPECT_EQ(static_cast<CButton*>(p.GetControl(camera_ids::kEditAreas))->GetCheck(), BST_CHECKED);
        ClickOn(p.GetControl(camera_ids::kMaskEditing));
      },
      [](Page& p) {
        // Mask editing takes over from area editing.
        EXPECT_EQ(static_cast<CButton*>(p.GetControl(camera_ids::kEditAreas))->GetCheck(), BST_UNCHECKED);
        EXPECT_TRUE(p.GetPreview()->GetDisplayFlags() & kPreviewEditing);
        ClickOn(p.GetControl(camera_ids::kMaskEditing));
      },
      [](Page& p) { EXPECT_FALSE(p.GetPreview()->GetDisplayFlags() & kPreviewEditing); },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

// SendStreamCommand refuses a camera outside the records and a command above 2 before it sends
// anything, so the log must stay empty for the three bad calls.
TEST_F(CameraHandlers, ModeThreeAsksTheStarterForStreamsOfCamerasAndCommandsItKnows) {
  Put();
  theApp.m_nProgramMode = 3;
  CallerWindow caller;
  Page page;
  page.steps = {[&](Page& p) {
    // The page's start asked for camera 1's small stream.
    ASSERT_FALSE(caller.log.empty());
    EXPECT_EQ(caller.log[0].message, 0xFC9u);
    EXPECT_EQ(caller.log[0].wParam, 0u);
    EXPECT_EQ(caller.log[0].lParam, 1);
    caller.log.clear();
    EXPECT_FALSE(p.Sources().SharedMemory().SendStreamCommand(32, 1));
    EXPECT_FALSE(p.Sources().SharedMemory().SendStreamCommand(0, 3));
    EXPECT_FALSE(p.Sources().SharedMemory().SendStreamCommand(-1, 1));
    EXPECT_TRUE(caller.log.empty());
    EXPECT_TRUE(p.Sources().SharedMemory().SendStreamCommand(2, 1));
    ASSERT_EQ(caller.log.size(), 1u);
    EXPECT_EQ(caller.log[0].wParam, 2u);
    EXPECT_EQ(caller.log[0].lParam, 1);
    // Emptied at the end of the step, so that what is found after DoModal was sent while the page
    // closed.
    caller.log.clear();
  }};
  EXPECT_EQ(page.DoModal(), kStayedOpen);
  // Closing asks the stream to stop.
  ASSERT_EQ(caller.log.size(), 1u);
  EXPECT_EQ(caller.log[0].lParam, 0);
}

// Runs the real reader thread against a frame in shared memory. Since the thread works at its own
// pace, the steps repeat until the expected state or read count is reached, at most 500 times,
// instead of waiting a fixed time.
TEST_F(CameraHandlers, ModeThreeDrawsTheRecordersFrameAndRefusesADamagedRecord) {
  Put();
  theApp.m_nProgramMode = 3;
  // Two encoded frames: the first is shown, the second is written with a false length and must not
  // be.
  const auto mpeg4 = recorder_sim::EncodeMpeg4(352, 240, 2);
  ASSERT_FALSE(mpeg4.empty());
  // Written before the page opens, so the frame is already there when the thread starts; a
  // starting thread reads the current frame even if it is old.
  ASSERT_EQ(Tesk_WriteCurrentFrame(0, 0, 6, 352, 240, mpeg4[0].data(), static_cast<int>(mpeg4[0].size()),
                                   static_cast<int>(mpeg4[0].size())),
            1);
  const int readsBefore = Tesk_ReadCount();
  int tries = 0;
  Page page;
  page.steps = {
      [](Page& p) {
        // Fills the preview with a colour, so that a paint state of 1 can come only from a decoded
        // frame drawn later.
        p.GetPreview()->ShowColour(RGB(0, 255, 0));
        p.SendMessage(WM_COMMAND, camera_ids::kView3);
      },
      [&](Page& p) {
        if (p.GetPreview()->GetPaintState() != 1 && ++tries < 500) {
          p.RunAgainLater();
          return;
        }
        EXPECT_EQ(p.GetPreview()->GetPaintState(), 1);
        // The first MPEG-4 frame, read once more before it was drawn.
        EXPECT_EQ(Tesk_ReadCount() - readsBefore, 2);
        p.GetPreview()->ShowColour(RGB(0, 255, 0));
        // A record whose length exceeds the shared frame buffer.
        Tesk_WriteCurrentFrame(0, 0, 6, 352, 240, mpeg4[1].data(), static_cast<int>(mpeg4[1].size()), 2000000);
        tries = 0;
      },
      [&](Page& p) {
        // The third read is the damaged record. Its 2000000 bytes exceed the buffer, so the thread
        // gives it up before decoding; waiting for the read proves that it was seen at all.
        if (Tesk_ReadCount() - readsBefore < 3 && ++tries < 500) {
          p.RunAgainLater();
          return;
        }
        // Leaving view 3 joins the preview thread: whatever it drew is drawn.
        p.SendMessage(WM_COMMAND, camera_ids::kView1);
        EXPECT_FALSE(p.Sources().SharedMemory().IsReaderRunning());
        // State 2 is the colour fill from the step before: nothing was drawn over it.
        EXPECT_EQ(p.GetPreview()->GetPaintState(), 2);
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
  // The frame lies in shared memory and outlives the page, so it is removed to keep later tests
  // from finding it.
  Tesk_RemoveCamera(0);
}

}  // namespace dlg_camera_test_local
}  // namespace
}  // namespace corvane::camera::testing
