// The camera page opened as the launcher opens it, driven by clicks.
#include "setup/camera/dlg_camera.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "outside/vizedod/ordinals.h"
#include "outside/vizedod/vizedod.h"
#include "platform/display/input_injection.h"
#include "platform/files/host_path.h"
#include "platform/testing/dialog_test_support.h"
#include "setup/camera/camera_ids.h"
#include "setup/camera/preview_wnd.h"
#include "setup/controls/skin_button.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/settings/test_file.h"
#include "setup/core/windows/page_factory.h"

namespace {

using corvane::testing::FileText;
using corvane::testing::IniAsMap;
using corvane::testing::PutFile;
using dvr::testing::kStayedOpen;
using Page = dvr::testing::Scripted<CDlgCamera>;

constexpr char kSkin[] = "C:\\Program Files\\DVR\\skin\\Corvane.ini";

void Click(CWnd* w) {
  ASSERT_NE(w, nullptr);
  CRect r;
  w->GetWindowRect(&r);
  dvr::inject::Click(r.CenterPoint().x, r.CenterPoint().y);
}

std::string TextOf(CWnd* w) {
  CString s;
  if (w) w->GetWindowText(s);
  return s.GetString();
}

class CameraPage : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Vizedod_1(kSkin, nullptr, 0), 1) << vizedod::LastLoadError();
    theApp.m_nProgramMode = 0;
    theApp.m_nStartSection = 0;
  }
  void TearDown() override { theApp.m_nProgramMode = 0; }
  // Eight cameras: 0 a board camera, 1 a mega camera, 2 a remote one, 3 an
  // ordinary IP camera (classes of the shipped layout file).
  static void PutCameras(const char* system = "Hybrid_use=1\n") {
    PutFile(std::string("[SYSTEM]\nBD_CHANNEL=8\n") + system +
            "[Camera1]\nUSE=1\n[Camera2]\nUSE=1\nTYPE=8\n[CameraEx2]\nKEY1=10.0.0.2\n"
            "[Camera3]\nUSE=1\nTYPE=14\n[CameraEx3]\nKEY1=10.0.0.3\n[Camera4]\nUSE=1\nTYPE=1\n[CameraEx4]\nKEY1=10.0.0.4\n");
  }
};

TEST(CameraPageFactory, TheLauncherMakesTheCameraPage) {
  CDlgPage* page = CreatePage(kPageTypeCamera);
  EXPECT_NE(dynamic_cast<CDlgCamera*>(page), nullptr);
  delete page;
}

TEST_F(CameraPage, OnlyTheCamerasOfTheCountHaveButtonsAndAClickTitlesThePage) {
  PutCameras();
  Page page;
  int changes = 0;
  page.steps = {
      [](Page& p) {
        for (int i = 0; i < 32; ++i) EXPECT_EQ(p.GetCameraButton(i) != nullptr, i < 8) << i;
        EXPECT_EQ(TextOf(p.GetControl(camera_ids::kTitle)), "Camera 1");
        EXPECT_TRUE(p.IsVisited(0));
        EXPECT_FALSE(p.IsVisited(7));
        // No IP camera library: no camera type list.
        EXPECT_EQ(p.GetControl(camera_ids::kInputSource), nullptr);
        EXPECT_NE(p.GetControl(5059), nullptr);
        EXPECT_NE(p.GetPreview(), nullptr);
        // The fixed lists: save frames 1..30 and MAX, post-save 0..199.
        auto* frames = static_cast<CComboBox*>(p.GetControl(5063));
        ASSERT_EQ(frames->GetCount(), 31);
        EXPECT_EQ(frames->GetItemData(29), 300u);
        EXPECT_EQ(frames->GetItemData(30), 990u);
        EXPECT_EQ(static_cast<CComboBox*>(p.GetControl(5066))->GetCount(), 200);
        EXPECT_EQ(static_cast<CComboBox*>(p.GetControl(5061))->GetItemData(0), static_cast<DWORD_PTR>(-1));
        Click(p.GetCameraButton(7));
      },
      [&](Page& p) {
        EXPECT_EQ(p.GetCurrentCamera(), 7);
        EXPECT_EQ(TextOf(p.GetControl(camera_ids::kTitle)), "Camera 8");
        EXPECT_TRUE(p.IsVisited(7));
        p.GetControl(camera_ids::kTitle)->SetWindowText("marked");
        Click(p.GetCameraButton(7));  // the camera shown: nothing happens
      },
      [&](Page& p) {
        EXPECT_EQ(TextOf(p.GetControl(camera_ids::kTitle)), "marked");
        ++changes;
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
  EXPECT_EQ(changes, 1);
}

TEST_F(CameraPage, EnterAndEscapeDoNotEndThePageButItsCloseButtonDoes) {
  PutCameras();
  Page kept;
  kept.steps = {[](Page& p) { p.GetControl(5059)->SetFocus(); dvr::inject::PressKey(VK_ESCAPE); },
                [](Page&) { dvr::inject::PressKey(VK_RETURN); },
                [](Page&) {}};
  EXPECT_EQ(kept.DoModal(), kStayedOpen);
  Page closed;
  closed.steps = {[](Page& p) { Click(p.GetCloseButton()); }, [](Page&) {}};
  EXPECT_EQ(closed.DoModal(), 2);
}

TEST_F(CameraPage, ViewThreeEnablesByCameraKindAndMode) {
  struct Case {
    int mode;
    int camera;
    bool colours;  // sliders 5099..5104 enabled
    bool masks;    // 5098
  };
  // A remote camera after a mega one keeps the mega camera's disabling.
  const Case cases[] = {{0, 0, true, true}, {0, 1, false, false}, {0, 2, false, false}, {2, 0, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " camera " << c.camera);
    PutCameras();
    theApp.m_nProgramMode = c.mode;
    Page page;
    page.steps = {
        [](Page& p) { Click(p.GetControl(camera_ids::kView3)); },
        [&](Page& p) {
          EXPECT_EQ(p.GetView(), 3);
          if (c.camera == 2) Click(p.GetCameraButton(1));
        },
        [&](Page& p) {
          if (c.camera != 0) Click(p.GetCameraButton(c.camera));
        },
        [&](Page& p) {
          EXPECT_EQ(p.GetCurrentCamera(), c.camera);
          for (UINT id = camera_ids::kBright; id <= camera_ids::kPercent; ++id) {
            EXPECT_EQ(p.GetControl(id)->IsWindowEnabled() != 0, c.colours) << id;
          }
          EXPECT_EQ(p.GetControl(camera_ids::kShowMasks)->IsWindowEnabled() != 0, c.masks);
          EXPECT_EQ(p.GetControl(camera_ids::kUse)->IsWindowEnabled() != 0, c.mode != 2);
        },
    };
    EXPECT_EQ(page.DoModal(), kStayedOpen);
  }
}

TEST_F(CameraPage, DrawnAreasGoToTheCameraTheyWereDrawnOn) {
  PutCameras();
  Page page;
  page.steps = {
      [](Page& p) { Click(p.GetControl(camera_ids::kView3)); },
      [](Page& p) {
        const RECT areas[2] = {{8, 8, 40, 40}, {60, 60, 80, 90}};
        p.GetPreview()->SetMotionRegions(FALSE, 2, areas, TRUE);
        Click(p.GetCameraButton(3));  // a camera click in view 3
      },
      [](Page& p) {
        const CAMERAREC& first = p.GetCameras()[0];
        EXPECT_EQ(first.MD_Count, 2);
        EXPECT_EQ(first.MD_POS[0].right, 40);
        EXPECT_EQ(first.MD_POS[1].bottom, 90);
        EXPECT_EQ(p.GetCameras()[3].MD_Count, 0);
        const RECT one = {4, 4, 20, 20};
        p.GetPreview()->SetMotionRegions(FALSE, 1, &one, TRUE);
        Click(p.GetControl(camera_ids::kView1));  // leaving view 3
      },
      [](Page& p) {
        EXPECT_EQ(p.GetCameras()[3].MD_Count, 1);
        EXPECT_EQ(p.GetCameras()[3].MD_POS[0].right, 20);
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

TEST_F(CameraPage, IpCamerasKeepTheirRecordsWhenTheLibraryIsMissing) {
  struct Case {
    const char* system;
    int type;
  };
  for (const Case& c : {Case{"Hybrid_use=1\n", 8}, Case{"Hybrid_use=0\n", 0}}) {
    SCOPED_TRACE(c.system);
    PutCameras(c.system);
    theApp.m_nProgramMode = 1;
    Page page;
    page.steps = {
        [](Page& p) { Click(p.GetCameraButton(1)); },
        [&](Page& p) {
          EXPECT_EQ(p.GetCameras()[1].TYPE, c.type);
          // What Apply writes: every camera as the page holds it.
          for (int i = 0; i < p.GetCameraCount(); ++i) p.m_ConfigData.SaveCamera(i);
        },
    };
    EXPECT_EQ(page.DoModal(), kStayedOpen);
    auto ini = IniAsMap(FileText());
    EXPECT_EQ(ini["camera2"]["type"], std::to_string(c.type));
    if (c.type != 0) EXPECT_EQ(ini["cameraex2"]["key1"], "10.0.0.2");
  }
}

TEST_F(CameraPage, ARelayoutDropsWhatTheSkinNoLongerHasAndKeepsTheRest) {
  PutCameras();
  // The default skin without the camera name edit.
  std::filesystem::path host;
  ASSERT_TRUE(dvr::HostPath(kSkin, &host));
  std::ifstream in(host);
  std::string skin((std::istreambuf_iterator<char>(in)), {});
  const size_t at = skin.find("[Set0.5059]");
  ASSERT_NE(at, std::string::npos);
  skin.replace(at, std::string("[Set0.5059]").size(), "[Set0.9059]");
  PutFile(skin, "stripped.ini");
  Page page;
  CWnd* kept = nullptr;
  page.steps = {
      [&](Page& p) {
        ASSERT_NE(p.GetControl(5059), nullptr);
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

}  // namespace
