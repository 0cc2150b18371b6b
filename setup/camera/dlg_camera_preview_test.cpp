// The camera page's preview against its sources: the capture-board
// stand-in (its call log), crafted calls of the IP camera library's
// callbacks, an MJPEG stream on loopback through the IP camera library, and
// the no-picture timer under virtual time.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "outside/vizedod/ordinals.h"
#include "platform/base/clock.h"
#include "platform/display/input_injection.h"
#include "platform/kernel/module.h"
#include "platform/testing/dialog_test_support.h"
#include "platform/testing/eventually.h"
#include "platform/ui/ui_test_support.h"
#include "setup/camera/camera_ids.h"
#include "setup/camera/camera_page_test_support.h"
#include "setup/camera/corribex_dll.h"
#include "setup/camera/dlg_camera.h"
#include "setup/camera/jpeg_test_support.h"
#include "setup/camera/loopback_server.h"
#include "setup/camera/ploverin_dll.h"
#include "setup/camera/preview_wnd.h"
#include "setup/controls/skin_slider.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/settings/test_file.h"
#include "setup/core/windows/dlg_setup_main.h"
#include "tools/recorder-sim/media_encode.h"

namespace corvane::camera::testing {
namespace {

using corvane::camera::testing::BoardFake;
using corvane::camera::testing::LoopbackServer;
using corvane::camera::testing::RecordByte;
using dvr::testing::Eventually;
using Page = dvr::testing::Scripted<CDlgCamera>;

class CameraPreview : public corvane::camera::testing::CameraPageTest {
 protected:
  void TearDown() override {
    CameraPageTest::TearDown();
    dvr::clock::UseRealTime();
  }
};

COLORREF PixelAt(CWnd* w, int x, int y) {
  HDC dc = ::GetDC(w->m_hWnd);
  const COLORREF c = ::GetPixel(dc, x, y);
  ::ReleaseDC(w->m_hWnd, dc);
  return c;
}

// Black with red text somewhere on the middle row: a message on the preview.
bool ShowsMessage(CWnd* preview) {
  CRect r;
  preview->GetClientRect(&r);
  if (PixelAt(preview, 1, 1) != RGB(0, 0, 0)) return false;
  HDC dc = ::GetDC(preview->m_hWnd);
  bool red = false;
  for (int y = r.Height() / 2 - 6; y <= r.Height() / 2 + 6 && !red; ++y) {
    for (int x = 0; x < r.Width() && !red; ++x) red = ::GetPixel(dc, x, y) == RGB(255, 0, 0);
  }
  ::ReleaseDC(preview->m_hWnd, dc);
  return red;
}

TEST_F(CameraPreview, TheBoardIsDescribedFromTheRecordsAndItsPicturesAreDrawn) {
  BoardFake board;
  ASSERT_TRUE(board.Loaded());
  board.Configure(1, 40);  // more than the 32 records
  PutFile("[SYSTEM]\nBD_CHANNEL=8\n"
          "[Camera1]\nUSE=1\nBright=90\nContrast=91\nSaturationU=92\nHue=93\nCOMPRESS_RATE=7\nUseSound=2\n");
  Page page;
  page.steps = {
      [&](Page& p) {
        ASSERT_NE(p.Sources().Board().Library(), nullptr);
        const auto channels = board.Calls("Tezzo_SetupChannelInfo");
        ASSERT_EQ(channels.size(), 32u);
        const std::string& first = channels[0];
        const std::pair<size_t, int> bytes[] = {{0, 0},  {1, 90},  {2, 91},  {3, 92},  {4, 93},   {8, 7},
                                                {10, 30}, {11, 30}, {12, 15}, {13, 30}, {20, 2},  {24, 1},
                                                {36, 96}, {40, 0},  {984, 1}, {988, 0}, {992, 1}, {996, 2},
                                                {997, 128}};
        for (auto [at, value] : bytes) EXPECT_EQ(RecordByte(first, at), value) << at;
        EXPECT_EQ(RecordByte(channels[1], 984), 0);  // camera 2 is not used
        EXPECT_EQ(board.Calls("Tezzo_SetupCompressRate").front(), "Tezzo_SetupCompressRate 0 7");
        EXPECT_EQ(board.Calls("Tezzo_StartCapture").size(), 1u);
        // The test pattern reaches the preview.
        EXPECT_TRUE(Eventually([&] { return p.GetPreview()->GetPaintState() == 1; }));
        EXPECT_FALSE(p.Sources().Sink().IsNoVideo());
        p.SendMessage(WM_COMMAND, camera_ids::kView3);
      },
      [](Page& p) {
        auto* bright = static_cast<CSkinSlider*>(p.GetControl(camera_ids::kBright));
        bright->SetFocus();
        dvr::inject::PressKey(VK_RIGHT);
      },
      [&](Page& p) {
        // At once, one colour.
        const auto sent = board.Calls("Tezzo_SetVideoBrightness");
        ASSERT_FALSE(sent.empty());
        for (const std::string& call : sent) EXPECT_EQ(call, "Tezzo_SetVideoBrightness 0 91");
        EXPECT_EQ(p.GetCameras()[0].Bright, 91);
        p.SendMessage(WM_COMMAND, 1202);  // OK: the board stops
      },
  };
  EXPECT_EQ(page.DoModal(), 1);
  // OK stops the board and closing the page stops it again: 32 channels each time.
  EXPECT_EQ(board.Calls("Tezzo_StopLive").size(), 64u);
  EXPECT_EQ(board.Calls("Tezzo_StopLive")[31], "Tezzo_StopLive 31");
  EXPECT_FALSE(board.Calls("Tezzo_CloseDevice").empty());
}

// Program mode 1 with the IP camera library and an IP camera 4 without an
// address: the library tries no connection whose own status texts would
// draw over what a test looks for.
void PutIpCameraWithoutAddress() {
  theApp.m_nProgramMode = 1;
  PutFile("[SYSTEM]\nBD_CHANNEL=4\nHybrid_use=1\n[Camera1]\nUSE=1\n"
          "[Camera4]\nUSE=1\nTYPE=1\n[CameraEx4]\nKEY1=\n");
}

TEST_F(CameraPreview, OnlyTheSelectedIpCamerasStatusIsDrawn) {
  PutIpCameraWithoutAddress();
  Page page;
  page.steps = {
      [](Page& p) { p.SendMessage(WM_COMMAND, camera_ids::kFirstCameraButton + 3); },
      [](Page& p) {
        ASSERT_EQ(p.GetCurrentCamera(), 3);
        // A status of another camera draws nothing; the selected one's does.
        p.GetPreview()->ShowColour(RGB(0, 255, 0));
        p.Sources().Ip().OnImageData(2, nullptr, 0, 0, 0, 0, 0, 1);
        p.Sources().Ip().OnImageData(32, nullptr, 0, 0, 0, 0, 0, 1);
      },
      [](Page& p) {
        EXPECT_EQ(PixelAt(p.GetPreview(), 1, 1), RGB(0, 255, 0));
        p.Sources().Ip().OnImageData(3, nullptr, 0, 0, 0, 0, 0, 2);
      },
      [](Page& p) {
        EXPECT_TRUE(ShowsMessage(p.GetPreview()));
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

// The setup frame and the launcher pass the remote-setup workers' progress
// on as message 0xFBE (camera, value).
TEST_F(CameraPreview, TheRemoteSetupProgressMarksTheShownCameraInViewThreeOnly) {
  PutFile("[SYSTEM]\nBD_CHANNEL=4\n[Camera1]\nUSE=1\n[Camera2]\nUSE=1\n");
  Page page;
  page.steps = {
      [](Page& p) {
        p.SendMessage(kRemoteProgressMessage, 0, 1);
        EXPECT_EQ(p.GetPreview()->GetCornerText(), 0u) << "view 1";
        p.SendMessage(WM_COMMAND, camera_ids::kView3);
      },
      [](Page& p) {
        ASSERT_EQ(p.GetView(), 3);
        struct Case {
          WPARAM camera;
          LPARAM value;
          DWORD corners;
        };
        for (const Case& c : {Case{1, 1, 0}, Case{0, 1, 15}, Case{1, 0, 15}, Case{0, 0, 0}}) {
          SCOPED_TRACE(::testing::Message() << "camera " << c.camera << " value " << c.value);
          p.SendMessage(kRemoteProgressMessage, c.camera, c.value);
          EXPECT_EQ(p.GetPreview()->GetCornerText(), c.corners);
        }
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

// Only the page's timer can put the text on the preview here.
TEST_F(CameraPreview, AnIpCameraWithoutAPictureForThreeSecondsShowsTheNoPictureText) {
  PutIpCameraWithoutAddress();
  Page page;
  page.steps = {
      [](Page& p) { p.SendMessage(WM_COMMAND, camera_ids::kView3); },
      // The selection waits a moment in real time for a picture being drawn.
      [](Page& p) { p.SendMessage(WM_COMMAND, camera_ids::kFirstCameraButton + 3); },
      [](Page& p) {
        ASSERT_EQ(p.GetCurrentCamera(), 3);
        dvr::clock::UseVirtualTime(1'700'000'000'000'000);
        dvr::testing::PumpPending();
        // Armed again under virtual time, as the camera button armed it.
        p.Sources().Sink().ArmNoPictureTimer(3);
        p.GetPreview()->ShowColour(RGB(0, 255, 0));
        dvr::clock::Advance(2999);
        dvr::testing::PumpPending();
        EXPECT_EQ(PixelAt(p.GetPreview(), 1, 1), RGB(0, 255, 0));
        dvr::clock::Advance(1);
        dvr::testing::PumpPending();
        EXPECT_TRUE(ShowsMessage(p.GetPreview()));
        // A picture in time keeps the preview as it is: the timer is killed.
        p.GetPreview()->ShowColour(RGB(0, 255, 0));
        p.Sources().Sink().ArmNoPictureTimer(3);
        const std::vector<BYTE> grey(16 * 16 * 3, 0x80);
        p.Sources().Sink().Draw(3, FALSE, 16, 16, grey.data(), static_cast<DWORD>(grey.size()), 0);
        dvr::testing::PumpPending();
        p.GetPreview()->ShowColour(RGB(0, 255, 0));
        dvr::clock::Advance(6000);
        dvr::testing::PumpPending();
        EXPECT_EQ(PixelAt(p.GetPreview(), 1, 1), RGB(0, 255, 0));
        dvr::clock::UseRealTime();
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

// An MJPEG camera on loopback through the IP camera library: its pictures
// fill the preview, and when the stream ends the preview says so.
TEST_F(CameraPreview, AnMjpegCamerasPicturesFillThePreviewUntilItsStreamEnds) {
  theApp.m_nProgramMode = 1;
  constexpr int kWidth = 64;
  constexpr int kHeight = 48;
  const std::vector<BYTE> jpeg = recorder_sim::EncodeJpeg(kWidth, kHeight, 3);
  const std::vector<BYTE> reference = corvane::camera::testing::JpegBottomUp(jpeg, kWidth, kHeight);
  ASSERT_EQ(reference.size(), static_cast<size_t>(kWidth * kHeight * 3));
  LoopbackServer server(LoopbackServer::Mjpeg(jpeg));
  PutFile("[SYSTEM]\nBD_CHANNEL=4\nHybrid_use=1\n[Camera1]\nUSE=1\n[Camera3]\nUSE=1\nTYPE=1\n[CameraEx3]\nKEY1=http://127.0.0.1:" +
          std::to_string(server.Port()) + "/video.mjpg\n");
  // The picture's pixel under window point (x, y), the picture stretched over
  // the window with its top row at the top.
  auto expected = [&](const CRect& client, int x, int y) {
    const int px = x * kWidth / client.Width();
    const int py = y * kHeight / client.Height();
    const BYTE* bgr = &reference[(static_cast<size_t>(kHeight - 1 - py) * kWidth + px) * 3];
    return RGB(bgr[2], bgr[1], bgr[0]);
  };
  auto near = [](COLORREF a, COLORREF b) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= 12 && std::abs(GetGValue(a) - GetGValue(b)) <= 12 &&
           std::abs(GetBValue(a) - GetBValue(b)) <= 12;
  };
  Page page;
  page.steps = {
      [](Page& p) { p.SendMessage(WM_COMMAND, camera_ids::kView3); },
      [](Page& p) { p.SendMessage(WM_COMMAND, camera_ids::kFirstCameraButton + 2); },
      [&](Page& p) {
        ASSERT_EQ(p.GetCurrentCamera(), 2);
        CRect client;
        p.GetPreview()->GetClientRect(&client);
        const std::vector<POINT> points = {{client.Width() / 4, client.Height() / 4},
                                           {client.Width() / 2, client.Height() / 2},
                                           {client.Width() * 3 / 4, client.Height() * 3 / 4}};
        EXPECT_TRUE(Eventually([&] {
          dvr::testing::PumpPending();
          for (const POINT& at : points) {
            if (!near(PixelAt(p.GetPreview(), at.x, at.y), expected(client, at.x, at.y))) return false;
          }
          return true;
        })) << std::hex << PixelAt(p.GetPreview(), client.Width() / 2, client.Height() / 2) << " against "
            << expected(client, client.Width() / 2, client.Height() / 2);
        server.Stop();
        // The status is written over a black fill; a repaint of the preview
        // (the worker switching area drawing off, say) keeps only the fill.
        EXPECT_TRUE(Eventually([&] {
          dvr::testing::PumpPending();
          CPreviewWnd* preview = p.GetPreview();
          return ShowsMessage(preview) || (preview->GetPaintState() == 2 && PixelAt(preview, 1, 1) == RGB(0, 0, 0) &&
                                           PixelAt(preview, client.Width() / 2, client.Height() / 2) == RGB(0, 0, 0));
        }));
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

TEST_F(CameraPreview, ATopDownIpPictureIsAnalysedUprightAndDrawnAsItCame) {
  theApp.m_nProgramMode = 1;
  PutFile("[SYSTEM]\nBD_CHANNEL=4\nHybrid_use=1\n[Camera1]\nUSE=1\n"
          "[Camera4]\nUSE=1\nTYPE=1\nMD_Compare=1\nMD_Value=5\nMD_Percent=0\n[CameraEx4]\nKEY1=\n");
  constexpr int kWidth = 352;
  constexpr int kHeight = 240;
  std::vector<BYTE> grey(kWidth * kHeight * 3, 100);
  std::vector<BYTE> topWhite = grey;
  // Top-down rows: the first 40 rows in memory are the picture's top.
  std::fill(topWhite.begin(), topWhite.begin() + kWidth * 3 * 40, 255);
  Page page;
  page.steps = {
      [](Page& p) { p.SendMessage(WM_COMMAND, camera_ids::kView3); },
      [](Page& p) { p.SendMessage(WM_COMMAND, camera_ids::kFirstCameraButton + 3); },
      [](Page& p) {
        static_cast<CButton*>(p.GetControl(camera_ids::kMotionTest))->SetCheck(BST_CHECKED);
        p.OnMotionTest();
      },
      [&](Page& p) {
        p.Sources().Ip().OnImageData(3, grey.data(), kWidth, -kHeight, static_cast<int>(grey.size()), 0, 0, 0);
        p.Sources().Ip().OnImageData(3, grey.data(), kWidth, -kHeight, static_cast<int>(grey.size()), 0, 0, 0);
        p.Sources().Ip().OnImageData(3, topWhite.data(), kWidth, -kHeight, static_cast<int>(topWhite.size()), 0, 0, 0);
        const std::vector<RECT> cells = p.Sources().Sink().LastChangedCells();
        ASSERT_FALSE(cells.empty());
        CRect client;
        p.GetPreview()->GetClientRect(&client);
        for (const RECT& c : cells) EXPECT_LT(c.bottom, client.Height() / 2) << c.top;
        // Drawn as it came: the top of the window is white.
        EXPECT_TRUE(Eventually([&] { return PixelAt(p.GetPreview(), client.Width() / 2, 2) == RGB(255, 255, 255); }));
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

// The IP library's I420 pictures (three planes back to back, rows top-down)
// reach the preview upright and in their colours: white on top, red below.
TEST_F(CameraPreview, AnI420IpPictureIsDrawnUprightInItsColours) {
  theApp.m_nProgramMode = 1;
  PutFile("[SYSTEM]\nBD_CHANNEL=4\nHybrid_use=1\n[Camera1]\nUSE=1\n[Camera4]\nUSE=1\nTYPE=1\n[CameraEx4]\nKEY1=\n");
  constexpr int kWidth = 352;
  constexpr int kHeight = 240;
  constexpr int kWhiteRows = 40;
  constexpr size_t kChroma = (kWidth / 2) * (kHeight / 2);
  std::vector<BYTE> planes(kWidth * kHeight + 2 * kChroma);
  BYTE* y = planes.data();
  BYTE* u = y + kWidth * kHeight;
  BYTE* v = u + kChroma;
  std::fill(y, u, BYTE{81});
  std::fill(y, y + kWidth * kWhiteRows, BYTE{235});
  for (int row = 0; row < kHeight / 2; ++row) {
    const bool white = 2 * row < kWhiteRows;
    std::fill(u + row * (kWidth / 2), u + (row + 1) * (kWidth / 2), BYTE{white ? BYTE{128} : BYTE{90}});
    std::fill(v + row * (kWidth / 2), v + (row + 1) * (kWidth / 2), BYTE{white ? BYTE{128} : BYTE{240}});
  }
  BYTE record[IpDisplayInfo::kSize] = {};
  const std::uint32_t fields[][2] = {{24, 3}, {28, kWidth}, {32, kHeight}, {40, 1}, {48, 0}};
  for (const auto& [at, value] : fields) std::memcpy(record + at, &value, sizeof value);
  Page page;
  page.steps = {
      [](Page& p) { p.SendMessage(WM_COMMAND, camera_ids::kView3); },
      [](Page& p) { p.SendMessage(WM_COMMAND, camera_ids::kFirstCameraButton + 3); },
      [&](Page& p) {
        p.Sources().Ip().OnDisplayData(record, planes.data(), 0);
        CRect client;
        p.GetPreview()->GetClientRect(&client);
        EXPECT_TRUE(Eventually([&] { return PixelAt(p.GetPreview(), client.Width() / 2, 2) == RGB(254, 254, 254); }));
        EXPECT_EQ(PixelAt(p.GetPreview(), client.Width() / 2, client.Height() - 3), RGB(254, 0, 0));
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

}  // namespace
}  // namespace corvane::camera::testing
