// The camera page's network preview against the recorder simulator on
// loopback: the remote recorder of program mode 2 and a channel of another
// recorder in program mode 0, through the real network client.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "outside/tessik/tessik.h"
#include "outside/vizedod/ordinals.h"
#include "netclient/include/ZOziROR.h"
#include "platform/testing/dialog_test_support.h"
#include "platform/ui/dialog/answer_script.h"
#include "setup/camera/camera_ids.h"
#include "setup/camera/camera_page_test_support.h"
#include "setup/camera/dlg_camera.h"
#include "setup/camera/preview_wnd.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_slider.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/settings/test_file.h"
#include "setup/core/skin_ids.h"
#include "tools/recorder-sim/media_encode.h"
#include "tools/recorder-sim/recorder_sim.h"
#include "tools/recorder-sim/script_test_support.h"

namespace corvane::camera::testing {
namespace {

using corvane::testing::PutFile;
using dvr::testing::kStayedOpen;
using recorder_sim::Port;
using Page = dvr::testing::Scripted<CDlgCamera>;

constexpr int kMaxTries = 500;  // steps run again every 20 ms: 10 s at most

class CameraNetwork : public corvane::camera::testing::CameraPageTest {
 protected:
  void SetUp() override {
    CameraPageTest::SetUp();
    recorder_sim::Options options;
    options.pictures[0] = recorder_sim::testing::H264Pictures(30);
    sim_ = std::make_unique<recorder_sim::RecorderSim>(options);
    ASSERT_TRUE(sim_->Start());
    theApp.m_nPortG = sim_->port(Port::kLive);
    theApp.m_nPortT = sim_->port(Port::kTools);
    theApp.m_nPortS = sim_->port(Port::kSound);
    theApp.m_nPortP = sim_->port(Port::kSetup);
  }
  void TearDown() override {
    CameraPageTest::TearDown();
    theApp.m_nPortG = kDefaultPortG;
    theApp.m_nPortT = kDefaultPortT;
    theApp.m_nPortS = kDefaultPortS;
    theApp.m_nPortP = kDefaultPortP;
    theApp.m_strRemoteAddress = "";
    theApp.m_strRemoteUser = "";
    theApp.m_strRemotePassword = "";
  }
  // Runs the step again until `done`, a bounded number of times.
  static bool Until(Page& p, int& tries, bool done) {
    if (done) return true;
    if (++tries < kMaxTries) p.RunAgainLater();
    else ADD_FAILURE() << "gave up waiting";
    return false;
  }
  bool HasCode(const std::string& code, std::string* header = nullptr) const {
    for (const recorder_sim::Received& m : sim_->Messages()) {
      if (m.code != code) continue;
      if (header) header->assign(m.header.begin(), m.header.end());
      return true;
    }
    return false;
  }
  std::unique_ptr<recorder_sim::RecorderSim> sim_;
};

bool PictureShown(Page& p) { return p.GetPreview()->GetPaintState() == 1 && !p.Sources().Sink().IsNoVideo(); }

TEST_F(CameraNetwork, RemoteSetupShowsTheRecordersPicturesAndColours) {
  theApp.m_nProgramMode = 2;
  theApp.m_strRemoteAddress = "127.0.0.1";
  theApp.m_strRemoteUser = "admin";
  theApp.m_strRemotePassword = "admin";
  PutFile("[SYSTEM]\nBD_CHANNEL=4\n[Camera1]\nUSE=1\nTYPE=14\n[CameraEx1]\nKEY1=x\n");
  int tries = 0;
  Page page;
  page.steps = {
      [&](Page& p) {
        // The client comes 100 ms after the page.
        if (Until(p, tries, p.Sources().Network().Client() != nullptr)) {
          tries = 0;
          p.SendMessage(WM_COMMAND, camera_ids::kView3);
        }
      },
      [&](Page& p) {
        auto* bright = static_cast<CSkinSlider*>(p.GetControl(camera_ids::kBright));
        // The recorder's colour answer, asked once the site connected, and
        // the relay query sent after the colour query: the recorder may
        // answer the colours before it has read the relay query.
        if (!Until(p, tries, PictureShown(p) && bright->GetPos() == 110 && HasCode("DD"))) return;
        tries = 0;
        EXPECT_EQ(static_cast<CSkinSlider*>(p.GetControl(camera_ids::kContrast))->GetPos(), 120);
        EXPECT_EQ(static_cast<CSkinSlider*>(p.GetControl(camera_ids::kSaturation))->GetPos(), 130);
        EXPECT_EQ(static_cast<CSkinSlider*>(p.GetControl(camera_ids::kHue))->GetPos(), 140);
        // A colour for another camera changes nothing.
        const BYTE other[4] = {1, 2, 3, 4};
        p.Sources().Network().OnToolsProc(QST_TOOLS_COLOUR, 2, other, 4);
        // The end of a scroll sends the four values.
        bright->SetPos(77);
        p.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), static_cast<LPARAM>(static_cast<std::uint32_t>(bright->m_hWnd)));
      },
      [&](Page& p) {
        std::string header;
        if (!Until(p, tries, HasCode("CB", &header))) return;
        EXPECT_NE(header.find("077120130140"), std::string::npos) << header;
        EXPECT_EQ(p.Sources().Network().Colours()[0], 77);
        EXPECT_EQ(static_cast<CSkinSlider*>(p.GetControl(camera_ids::kContrast))->GetPos(), 120);
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

TEST_F(CameraNetwork, ARefusedRemoteSiteIsReportedAndLaterStartsDoNothing) {
  theApp.m_nProgramMode = 2;
  theApp.m_strRemoteAddress = std::string(200, 'a').c_str();  // longer than a site's address may be
  PutFile("[SYSTEM]\nBD_CHANNEL=4\n[Camera1]\nUSE=1\n");
  dvr::script::AnswerMessageBox(IDOK);
  int tries = 0;
  Page page;
  page.steps = {
      [&](Page& p) {
        if (!Until(p, tries, !dvr::script::Asked().empty())) return;
        EXPECT_EQ(dvr::script::Asked()[0].text, Vizedod_54(581, kSkinSet));
        EXPECT_EQ(p.Sources().Network().Client(), nullptr);
        p.SendMessage(WM_COMMAND, camera_ids::kView3);
      },
      [&](Page& p) {
        EXPECT_EQ(p.Sources().Network().Client(), nullptr);
        EXPECT_EQ(sim_->Accepted(Port::kLive), 0);
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

TEST_F(CameraNetwork, AChannelOfAnotherRecorderInLocalSetup) {
  theApp.m_nProgramMode = 0;
  PutFile("[SYSTEM]\nBD_CHANNEL=4\nHybrid_use=1\n[Camera1]\nUSE=1\nTYPE=14\n"
          "[CameraEx1]\nKEY1=127.0.0.1\nKEY7=admin\nKEY8=admin\nKEY11=1\n"
          "[Camera2]\nUSE=1\nTYPE=14\n[CameraEx2]\nKEY1=127.0.0.1\nKEY7=admin\nKEY8=admin\nKEY11=40\n");
  int tries = 0;
  Page page;
  page.steps = {
      [](Page& p) { p.SendMessage(WM_COMMAND, camera_ids::kView3); },
      [&](Page& p) {
        ASSERT_NE(p.Sources().Network().Client(), nullptr);
        if (!Until(p, tries, PictureShown(p))) return;
        // The camera whose KEY11 names no camera of a recorder has no channel.
        EXPECT_EQ(p.Sources().Network().Client()->GetChannelCamera(0), 0);  // KEY11 - 1
        EXPECT_EQ(p.Sources().Network().Client()->GetChannelSite(1), -1);
        // A camera change stops the preview's sources and starts them again:
        // the channel's pictures come back once it is shown again.
        tries = 0;
        p.SendMessage(WM_COMMAND, camera_ids::kFirstCameraButton + 1);
        p.SendMessage(WM_COMMAND, camera_ids::kFirstCameraButton);
        ASSERT_EQ(p.GetCurrentCamera(), 0);
        p.GetPreview()->ShowColour(0);
      },
      [&](Page& p) {
        if (!Until(p, tries, PictureShown(p))) return;
        p.SendMessage(WM_COMMAND, 1202);  // OK ends the sessions
      },
  };
  EXPECT_EQ(page.DoModal(), 1);
}

TEST_F(CameraNetwork, GeneralCallbacksByCodeAndChannel) {
  theApp.m_nProgramMode = 2;
  theApp.m_strRemoteAddress = "127.0.0.1";
  PutFile("[SYSTEM]\nBD_CHANNEL=4\n[Camera1]\nUSE=1\n[Camera2]\nUSE=0\n");
  std::vector<BYTE> picture(8 * 6 * 3, 0x80);
  Page page;
  page.steps = {
      [&](Page& p) {
        p.Sources().Network().OnGeneralProcEx2(0, 0, 8, 6, picture.data());
        EXPECT_EQ(p.GetPreview()->GetPaintState(), 1);
        EXPECT_FALSE(p.Sources().Sink().IsNoVideo());
        struct Case {
          const char* what;
          int code, channel, width, height;
          bool noVideo;
        };
        const Case cases[] = {
            {"a server code", 60, 0, 8, 6, false},   {"a channel beyond the cameras", 0, 4, 8, 6, false},
            {"another camera", 0, 1, 8, 6, false},   {"no picture for the camera", 1, 0, 8, 6, true},
            {"an empty size", 0, 0, 0, 6, true},
        };
        for (const Case& c : cases) {
          SCOPED_TRACE(c.what);
          p.Sources().Network().OnGeneralProcEx2(0, 0, 8, 6, picture.data());  // a picture first
          p.Sources().Network().OnGeneralProcEx2(c.code, c.channel, c.width, c.height, picture.data());
          EXPECT_EQ(p.Sources().Sink().IsNoVideo() != 0, c.noVideo);
        }
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

// Closing the page while its sources deliver: every source stops before
// what it uses is freed (the sanitizer build catches a use after free).
TEST_F(CameraNetwork, ClosingWhileSourcesDeliver) {
  struct Case {
    const char* what;
    int mode;
    UINT close;  // 1202 OK, 1201 the close button
    int end;
  };
  const auto mpeg4 = recorder_sim::EncodeMpeg4(352, 240, 1);
  for (const Case& c : {Case{"board and network channel, OK", 0, 1202, 1}, Case{"remote recorder, close", 2, 1201, 2},
                        Case{"recorder's shared frame, close", 3, 1201, 2}}) {
    SCOPED_TRACE(c.what);
    theApp.m_nProgramMode = c.mode;
    theApp.m_strRemoteAddress = "127.0.0.1";
    theApp.m_strRemoteUser = "admin";
    theApp.m_strRemotePassword = "admin";
    PutFile("[SYSTEM]\nBD_CHANNEL=4\nHybrid_use=1\n[Camera1]\nUSE=1\n[Camera2]\nUSE=1\nTYPE=14\n"
            "[CameraEx2]\nKEY1=127.0.0.1\nKEY7=admin\nKEY8=admin\nKEY11=1\n");
    if (c.mode == 3) {
      Tesk_WriteCurrentFrame(0, 0, 6, 352, 240, mpeg4[0].data(), static_cast<int>(mpeg4[0].size()),
                             static_cast<int>(mpeg4[0].size()));
    }
    int tries = 0;
    Page page;
    page.steps = {
        [&](Page& p) {
          if (c.mode == 2 && !Until(p, tries, p.Sources().Network().Client() != nullptr)) return;
          p.SendMessage(WM_COMMAND, camera_ids::kView3);
        },
        [&](Page& p) {
          if (!Until(p, tries, p.GetPreview()->GetPaintState() == 1)) return;
          if (c.close == 1201) {
            p.SendMessage(WM_COMMAND, MAKEWPARAM(1201, BN_CLICKED), static_cast<LPARAM>(static_cast<std::uint32_t>(p.GetCloseButton()->m_hWnd)));
          } else {
            p.SendMessage(WM_COMMAND, c.close);
          }
        },
    };
    EXPECT_EQ(page.DoModal(), c.end);
    Tesk_RemoveCamera(0);
  }
}

}  // namespace
}  // namespace corvane::camera::testing
