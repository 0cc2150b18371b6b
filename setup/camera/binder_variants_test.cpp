// The binders when a library is missing or lacks names. Built once per
// variant, each in a program folder of its own holding that variant's
// libraries (see CMakeLists.txt):
//   CAMERA_LIBRARIES_MISSING  no library at all;
//   CAMERA_LIBRARIES_LACKING  each library lacks one name the page never
//                             calls (Tezzo_SpotOut_Stop, VSAPI_SendIoData,
//                             ONVIF_GetProfile);
//   CAMERA_LIBRARIES_NO_NETWORK_PROC  Ploverin lacks only
//                             VSAPI_SetNetworkDataProc.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/errors.h"
#include "platform/ui/dialog/answer_script.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/mfc.h"
#include "platform/ui/ui_test_support.h"
#include "setup/camera/corribex_dll.h"
#include "setup/camera/preview_wnd.h"
#include "setup/camera/ploverin_dll.h"
#include "setup/camera/sirrahn_dll.h"

#ifdef CAMERA_LIBRARIES_MISSING
#include "outside/vizedod/ordinals.h"
#include "platform/testing/dialog_test_support.h"
#include "setup/camera/camera_ids.h"
#include "setup/camera/dlg_camera.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/settings/test_file.h"
#endif

namespace {

std::string LastQuestion() {
  const auto asked = dvr::script::Asked();
  return asked.empty() ? std::string() : asked.back().text;
}

#if defined(CAMERA_LIBRARIES_MISSING) || defined(CAMERA_LIBRARIES_LACKING)

TEST(RefusedLibraries, TheBoardLibraryIsRefusedWithItsMessageAndForwardsNothing) {
  dvr::script::AnswerMessageBox(IDOK);
  CCorribexDll board;
  EXPECT_EQ(board.Bind(nullptr), 0);
#ifdef CAMERA_LIBRARIES_MISSING
  EXPECT_EQ(LastQuestion(), "Corribex.dll LoadLibrary FAIL [ERROR CODE : " + std::to_string(ERROR_MOD_NOT_FOUND) + "]");
#else
  EXPECT_EQ(LastQuestion(), "************* Corribex.dll Load GetProcAddress Error ************* \n");
#endif
  CorribexChannelInfo info;
  BYTE motion[828] = {};
  // The library (when present) would answer 1 and 16: nothing reaches it.
  EXPECT_EQ(board.SetupParentWnd(&board), 0);
  EXPECT_EQ(board.OpenDevice(), 0);
  EXPECT_EQ(board.GetTotalBoard(), 0);
  EXPECT_EQ(board.GetTotalCamera(), 0);
  EXPECT_EQ(board.SetupChannelInfo(&info), 0);
  EXPECT_EQ(board.SetupVideoStandard(1), 0);
  EXPECT_EQ(board.SetVideoAdjustment(0, info.Bytes() + 1), 0);
  EXPECT_EQ(board.StartCapture(), 0);
  EXPECT_EQ(board.SetVideoHue(0, 3), 0);
  EXPECT_EQ(board.SetupMotionInfo(motion), 0);
  EXPECT_EQ(board.StopCapture(), 0);
  EXPECT_EQ(board.CloseDevice(), 0);
}

TEST(RefusedLibraries, TheIpCameraLibraryIsRefusedSilently) {
  CPloverinDll ip;
  EXPECT_EQ(ip.Bind(), 0);
  EXPECT_EQ(ip.GetModule(), nullptr);
  EXPECT_TRUE(dvr::script::Asked().empty());
  IpChannelRecord record;
  EXPECT_EQ(ip.Initialize(&ip), 0);
  EXPECT_EQ(ip.InitializeChannel(&record), 0);
  EXPECT_EQ(ip.GetDefaultOutputFormat(8), 0);
  EXPECT_EQ(ip.GetResolutionRangeByType(50, -1), 0);
  EXPECT_EQ(ip.GetPtzUseType(0), 0);
  EXPECT_EQ(ip.StartCapture(0), 0);
}

TEST(RefusedLibraries, TheDiscoveryLibraryIsRefusedWithItsMessage) {
  dvr::script::AnswerMessageBox(IDOK);
  CSirrahnDll onvif;
  onvif.Clear();
  EXPECT_EQ(onvif.Bind(nullptr), 0);
  OnvifProfileRecord records[4];
  for (auto& r : records) r.Clear();
#ifdef CAMERA_LIBRARIES_MISSING
  EXPECT_EQ(LastQuestion(), "Sirrahn.dll LoadLibrary FAIL [ERROR CODE : " + std::to_string(ERROR_MOD_NOT_FOUND) + "]");
  EXPECT_EQ(onvif.SetConnectionInfo("http://127.0.0.1:1/", "u", "p"), 0);
#else
  EXPECT_EQ(LastQuestion(), "************* Sirrahn.dll Load GetProcAddress Error ************* \n");
  // The module stays until Free, and each forwarder tests only its own
  // entry point: the ones present still reach the library.
  EXPECT_NE(onvif.m_hModule, nullptr);
  EXPECT_EQ(onvif.SetConnectionInfo("http://127.0.0.1:1/", "u", "p"), 1);
#endif
  EXPECT_EQ(onvif.GetStreamURI(records, 4), 0);
  for (auto& r : records) EXPECT_TRUE(r.IsEmpty());
  onvif.Free();
  EXPECT_EQ(onvif.m_hModule, nullptr);
}

#endif

#ifdef CAMERA_LIBRARIES_MISSING
TEST(RefusedLibraries, WithoutTheDisplayLibraryThePreviewShowsColoursButNoPictures) {
  CWnd parent;
  parent.CreateEx(0, AfxRegisterWndClass(0, nullptr, nullptr), "page", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, HWND(),
                  nullptr);
  CPreviewWnd preview;
  EXPECT_FALSE(preview.Create(RECT{10, 10, 110, 110}, &parent, 1242, 16, 1, 0, 0, nullptr, RGB(0, 0, 255)));
  preview.ShowWindow(SW_SHOW);
  preview.ShowColour(RGB(0, 255, 0));
  dvr::testing::PumpPending();
  auto pixel = [&] {
    HDC dc = ::GetDC(preview.m_hWnd);
    const COLORREF c = ::GetPixel(dc, 50, 50);
    ::ReleaseDC(preview.m_hWnd, dc);
    return c;
  };
  EXPECT_EQ(pixel(), RGB(0, 255, 0));
  std::vector<BYTE> picture(8 * 8 * 2, 0);
  preview.ShowFrame(8, 8, picture.data(), static_cast<DWORD>(picture.size()), 1);
  dvr::testing::PumpPending();
  EXPECT_EQ(preview.GetPaintState(), 2);
  EXPECT_EQ(pixel(), RGB(0, 255, 0));
  preview.DestroyWindow();
  parent.DestroyWindow();
}
#endif

#ifdef CAMERA_LIBRARIES_NO_NETWORK_PROC
TEST(OptionalName, AnIpCameraLibraryWithoutTheNetworkDataProcBinds) {
  CPloverinDll ip;
  EXPECT_EQ(ip.Bind(), 1);
  EXPECT_NE(ip.GetModule(), nullptr);
  EXPECT_EQ(ip.GetDefaultOutputFormat(8), 9);
  EXPECT_TRUE(dvr::script::Asked().empty());
}
#endif

#ifdef CAMERA_LIBRARIES_MISSING
// The camera page on a recorder set up for IP cameras whose IP camera
// library cannot be loaded: no camera type list, and the cameras are saved
// as they were loaded (a reset to board cameras would drop their
// connection records).
TEST(PageWithoutLibraries, IpCamerasKeepTheirRecords) {
  using Page = dvr::testing::Scripted<CDlgCamera>;
  ASSERT_EQ(Vizedod_1("C:\\Program Files\\DVR\\skin\\Corvane.ini", nullptr, 0), 1);
  struct Case {
    const char* system;
    int type;
  };
  for (const Case& c : {Case{"Hybrid_use=1\n", 8}, Case{"Hybrid_use=0\n", 0}}) {
    SCOPED_TRACE(c.system);
    corvane::testing::PutFile(std::string("[SYSTEM]\nBD_CHANNEL=4\n") + c.system +
                              "[Camera1]\nUSE=1\n[Camera2]\nUSE=1\nTYPE=8\n[CameraEx2]\nKEY1=10.0.0.2\n");
    theApp.m_nProgramMode = 1;
    dvr::script::AnswerMessageBox(IDOK);  // the board library is missing too
    Page page;
    page.steps = {
        [](Page& p) {
          EXPECT_EQ(p.Sources().Ip().Library(), nullptr);
          EXPECT_EQ(p.GetControl(camera_ids::kInputSource), nullptr);
          p.SendMessage(WM_COMMAND, camera_ids::kFirstCameraButton + 1);
        },
        [&](Page& p) {
          EXPECT_EQ(p.GetCameras()[1].TYPE, c.type);
          p.SendMessage(WM_COMMAND, 1204);  // Apply
        },
    };
    EXPECT_EQ(page.DoModal(), dvr::testing::kStayedOpen);
    auto ini = corvane::testing::IniAsMap(corvane::testing::FileText());
    EXPECT_EQ(ini["camera2"]["type"], std::to_string(c.type));
    if (c.type != 0) {
      EXPECT_EQ(ini["cameraex2"]["key1"], "10.0.0.2");
    }
  }
  theApp.m_nProgramMode = 0;
}
#endif

}  // namespace
