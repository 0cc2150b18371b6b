// The camera page's IP cameras: the channels it opens in the IP camera
// library (checked through the stand-in's probes), the ONVIF lookup against
// a device on loopback, and the input source list and its changes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "outside/vizedod/ordinals.h"
#include "platform/files/host_path.h"
#include "platform/kernel/module.h"
#include "platform/testing/control_driver.h"
#include "platform/testing/dialog_test_support.h"
#include "platform/ui/dialog/answer_script.h"
#include "setup/camera/camera_ids.h"
#include "setup/camera/camera_page_test_support.h"
#include "setup/camera/dlg_camera.h"
#include "setup/camera/dlg_ip_camera.h"
#include "setup/controls/skin_button.h"
#include "setup/camera/onvif_device_responder.h"
#include "setup/camera/ploverin_dll.h"
#include "setup/camera/preview_wnd.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/app/small_utils.h"
#include "setup/core/settings/test_file.h"
#include "setup/core/skin_ids.h"

namespace corvane::camera::testing {
namespace {

using corvane::camera::testing::LoopbackServer;
using corvane::camera::testing::OnvifDevice;
using corvane::testing::Fixture;
using Page = dvr::testing::Scripted<CDlgCamera>;

// What the stand-in was handed, through its probes.
struct Probe {
  explicit Probe(const CDlgCamera& page) : module(page.Sources().Ip().Library()->GetModule()) {}
  std::vector<BYTE> Record(int channel) const {
    auto get = reinterpret_cast<int (*)(int, std::uint8_t*)>(GetProcAddress(module, "PloverinProbe_ChannelRecord"));
    std::vector<BYTE> bytes(IpChannelRecord::kSize);
    if (!get || !get(channel, bytes.data())) return {};
    return bytes;
  }
  std::string TakeCalls() const {
    auto take = reinterpret_cast<int (*)(char*, int)>(GetProcAddress(module, "PloverinProbe_TakeCalls"));
    std::vector<char> text(65536);
    return take && take(text.data(), static_cast<int>(text.size())) >= 0 ? std::string(text.data()) : std::string();
  }
  HMODULE module;
};

std::uint32_t U32(const std::vector<BYTE>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::string Text(const std::vector<BYTE>& b, size_t at) { return reinterpret_cast<const char*>(b.data() + at); }

std::vector<std::pair<std::string, int>> Items(CWnd* w) {
  std::vector<std::pair<std::string, int>> items;
  auto* combo = static_cast<CComboBox*>(w);
  for (int i = 0; combo && i < combo->GetCount(); ++i) {
    CString text;
    combo->GetLBText(i, text);
    items.emplace_back(text.GetString(), static_cast<int>(combo->GetItemData(i)));
  }
  return items;
}

class CameraIp : public corvane::camera::testing::CameraPageTest {
 protected:
  void TearDown() override {
    CameraPageTest::TearDown();
    if (!mapFile_.empty()) std::filesystem::remove(mapFile_);
  }
  // IpDevMap.ini in the program folder, the page's current directory.
  void PutDeviceMap(const std::string& text) {
    char folder[MAX_PATH] = {};
    GetProgramFolderPath(folder);
    std::filesystem::path host;
    ASSERT_TRUE(dvr::HostPath((std::string(folder) + "\\IpDevMap.ini").c_str(), &host));
    std::ofstream(host) << text;
    mapFile_ = host;
  }
  std::filesystem::path mapFile_;
};

TEST_F(CameraIp, ChannelRecordsAndTheOnvifLookup) {
  OnvifDevice device;
  // Slot 0 H.264, slot 1 JPEG, slot 2 MPEG-4.
  LoopbackServer server(device.Serve());
  const std::string onvif = "http://127.0.0.1:" + std::to_string(server.Port()) + "/onvif/device_service";
  const std::string key1(255, 'a');  // the longest address the record keeps
  PutFile("[SYSTEM]\nBD_CHANNEL=8\nHybrid_use=1\n"
          "[Camera1]\nUSE=1\n"
          "[Camera2]\nUSE=1\nTYPE=7\nWeb_Resolution=2\n[CameraEx2]\nKEY1=" + key1 +
          "\nKEY2=11\nKEY3=12\nKEY4=13\nKEY7=viewer\nKEY8=pw\nAUDIO=1\nCONNECT_MODE=2\n"
          "[Camera3]\nUSE=1\nTYPE=3\n[CameraEx3]\nKEY1=10.0.0.3\nKEY2=21\nKEY3=22\nKEY4=23\n"
          "[Camera4]\nUSE=1\nTYPE=1\n[CameraEx4]\nKEY1=10.0.0.4\n"
          "[Camera5]\nUSE=1\nTYPE=1\n[CameraEx5]\nKEY1=\n"
          "[Camera6]\nUSE=1\nTYPE=50\n[CameraEx6]\nKEY1=" + onvif + "\nKEY7=admin\nKEY8=secret\n");
  Page page;
  page.steps = {[&](Page& p) {
    ASSERT_NE(p.Sources().Ip().Library(), nullptr);
    EXPECT_TRUE(p.Sources().Ip().IsDiscoveryLoaded());
    Probe probe(p);
    // The page's start: no channel for the board camera nor for the camera
    // without an address, and no ONVIF question.
    EXPECT_TRUE(probe.Record(0).empty());
    EXPECT_TRUE(probe.Record(4).empty());
    EXPECT_TRUE(p.Sources().Ip().HasError(4));
    EXPECT_EQ(device.requests.load(), 0);
    const std::vector<BYTE> audio = probe.Record(1);
    ASSERT_EQ(audio.size(), 924u);
    EXPECT_EQ(audio[0] | audio[1] << 8, 7);
    EXPECT_EQ(audio[2] | audio[3] << 8, 1);
    EXPECT_EQ(U32(audio, 4), 2u);
    EXPECT_EQ(U32(audio, 8), 0u);
    EXPECT_EQ(U32(audio, 12), 1u);  // AUDIO, for type 7 only
    EXPECT_EQ(Text(audio, 26), key1);
    EXPECT_EQ(audio[26 + 255], 0);
    EXPECT_EQ(U32(audio, 284), 11u);
    EXPECT_EQ(U32(audio, 288), 12u);
    EXPECT_EQ(U32(audio, 292), 13u);
    EXPECT_EQ(Text(audio, 304), "viewer");
    EXPECT_EQ(Text(audio, 354), "pw");
    EXPECT_EQ(Text(audio, 414), "");
    const std::vector<BYTE> three = probe.Record(2);
    ASSERT_EQ(three.size(), 924u);
    EXPECT_EQ(U32(three, 284), 21u);
    EXPECT_EQ(U32(three, 288), 0u);  // no KEY3 and KEY4 for type 3
    EXPECT_EQ(U32(three, 292), 0u);
    EXPECT_EQ(U32(three, 12), 0u);
    EXPECT_EQ(Text(probe.Record(5), 414), "");  // the start asks no ONVIF device

    // View 3's pass asks the device; a camera that lost its connection
    // record is reported by number.
    CAMERAREC& fourth = p.GetCameras()[3];
    delete fourth.pCameraEx;
    fourth.pCameraEx = nullptr;
    dvr::script::AnswerMessageBox(IDOK);
    probe.TakeCalls();
    EXPECT_EQ(p.Sources().Ip().SetupChannels(TRUE), 1);
    const auto asked = dvr::script::Asked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, std::string("4 ") + Vizedod_54(895, kSkinSet));
    EXPECT_TRUE(p.Sources().Ip().HasError(3));
    EXPECT_TRUE(probe.Record(3).empty());
    EXPECT_GT(device.requests.load(), 0);
    const std::vector<BYTE> onvifRecord = probe.Record(5);
    ASSERT_EQ(onvifRecord.size(), 924u);
    EXPECT_EQ(Text(onvifRecord, 414), "profile=main");
    EXPECT_EQ(Text(onvifRecord, 669), "profile=sub");  // the JPEG slot is passed over
    // The calls for one camera, in order, after the library was started again.
    const std::string calls = probe.TakeCalls();
    EXPECT_EQ(calls.rfind("Uninitialize\nInitialize\n", 0), 0u) << calls;
    EXPECT_NE(calls.find("InitializeChannel 1\nSetOutputFormat 1 0\nSetDisplaySize 1 1\nSetConnectMode 1 2\n"),
              std::string::npos)
        << calls;
    EXPECT_NE(calls.find("SetImageDataProc\nSetDisplayDataProc\n"), std::string::npos);
    EXPECT_EQ(calls.find("InitializeChannel 0\n"), std::string::npos);

    // A device with only the first and a JPEG profile: no second option.
    std::string two = Fixture("onvif_get_profiles.xml");
    const size_t sub = two.find("<trt:Profiles token=\"sub\"");
    two.erase(sub, two.find("</trt:GetProfilesResponse>") - sub);
    device.profilesAnswer = two;
    dvr::script::AnswerMessageBox(IDOK);  // the fourth camera, again
    p.Sources().Ip().SetupChannels(TRUE);
    EXPECT_EQ(Text(probe.Record(5), 414), "profile=main");
    EXPECT_EQ(Text(probe.Record(5), 669), "");
    // A device that answers nothing: the channel opens with the stored settings.
    device.password = "other";
    dvr::script::AnswerMessageBox(IDOK);
    p.Sources().Ip().SetupChannels(TRUE);
    EXPECT_EQ(Text(probe.Record(5), 414), "");
    EXPECT_EQ(Text(probe.Record(5), 26), onvif);
  }};
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

TEST_F(CameraIp, TheInputSourceListWithAndWithoutADeviceMap) {
  const std::string cameras =
      "[SYSTEM]\nBD_CHANNEL=4\nHybrid_use=1\n[Camera1]\nUSE=1\n"
      "[Camera2]\nUSE=1\nTYPE=14\nWEBCAMERA_SUBTYPE=2\n[CameraEx2]\nKEY1=10.0.0.2\n"
      "[Camera3]\nUSE=1\nTYPE=1\nWEBCAMERA_SUBTYPE=7\n[CameraEx3]\nKEY1=10.0.0.3\n";
  PutFile(cameras);
  {
    Page page;
    page.steps = {[](Page& p) {
      // Every named type with its own number, the remote one included.
      const std::vector<std::pair<std::string, int>> want = {
          {"Board", 0},  {"Generic IP camera", 1}, {"Video file", 4}, {"Megapixel IP camera", 8},
          {"Remote recorder channel", 14}, {"Panorama IP camera", 19}, {"Four-channel video server", 22},
          {"ONVIF camera", 50}};
      EXPECT_EQ(Items(p.GetControl(camera_ids::kInputSource)), want);
      p.SendMessage(WM_COMMAND, camera_ids::kFirstCameraButton + 1);
    },
                  [](Page& p) {
                    EXPECT_EQ(static_cast<CComboBox*>(p.GetControl(camera_ids::kInputSource))->GetCurSel(), 4);
                  }};
    EXPECT_EQ(page.DoModal(), kStayedOpen);
  }
  PutDeviceMap("[WEB_DEV_SYS]\ncount=3\n[WEB_DEV_0]\nNAME=Lobby\nDEVICE=generic\nTYPE=bullet\n"
               "[WEB_DEV_1]\nNAME=Branch\nDEVICE=Remote\nTYPE=remote\n"
               "[WEB_DEV_2]\nNAME=Nowhere\nDEVICE=Unknown kind\nTYPE=bullet\n");
  PutFile(cameras);
  Page page;
  page.steps = {[](Page& p) {
                  const std::vector<std::pair<std::string, int>> want = {{"Board", 0}, {"Lobby", 1}, {"Branch", 14}};
                  EXPECT_EQ(Items(p.GetControl(camera_ids::kInputSource)), want);
                  p.SendMessage(WM_COMMAND, camera_ids::kFirstCameraButton + 1);
                },
                [](Page& p) {
                  EXPECT_EQ(static_cast<CComboBox*>(p.GetControl(camera_ids::kInputSource))->GetCurSel(), 2);
                  EXPECT_EQ(p.GetCameras()[1].TYPE, 14);
                  p.SendMessage(WM_COMMAND, camera_ids::kFirstCameraButton + 2);
                },
                [](Page& p) {
                  // A device number beyond the list: nothing chosen, the type as stored.
                  EXPECT_EQ(static_cast<CComboBox*>(p.GetControl(camera_ids::kInputSource))->GetCurSel(), -1);
                  EXPECT_EQ(p.GetCameras()[2].TYPE, 1);
                }};
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

TEST_F(CameraIp, ChangingTheInputSource) {
  PutFile("[SYSTEM]\nBD_CHANNEL=8\nHybrid_use=1\n[Camera1]\nUSE=1\n"
          "[Camera2]\nUSE=1\nTYPE=1\nBright=50\nContrast=51\nHue=52\nSaturationU=53\n"
          "[CameraEx2]\nKEY1=10.0.0.2\nKEY7=viewer\nAudio_Method=3\n");
  Page page;
  page.steps = {
      [](Page& p) {
        // Type 22 on the first camera: the first four cameras share it.
        Choose(p, camera_ids::kInputSource, 6);
        for (int i = 0; i < 8; ++i) {
          EXPECT_EQ(p.GetCameras()[i].TYPE, i < 4 ? 22 : 0) << i;
          EXPECT_EQ(p.GetCameras()[i].pCameraEx != nullptr, i < 4) << i;
        }
        // Back to the board: the four cameras leave type 22 together.
        Choose(p, camera_ids::kInputSource, 0);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(p.GetCameras()[i].TYPE, 0) << i;
        EXPECT_EQ(p.GetCameras()[1].pCameraEx, nullptr);
      },
      [](Page& p) {
        // The second camera's file record is still there; read it back.
        // Under the page's lock: the board's capture thread reads the
        // cameras' types while the page is open.
        p.SetCameraType(1, 1);
        CAMERAREC& cam = p.GetCameras()[1];
        p.UpdateIpRecord(1);
        cam.pCameraEx->Audio_Method = 3;
        std::strcpy(cam.pCameraEx->KEY1, "edited");
        p.ReloadCameraEx(1);
        EXPECT_STREQ(cam.pCameraEx->KEY1, "10.0.0.2");
        EXPECT_STREQ(cam.pCameraEx->KEY7, "viewer");
        EXPECT_EQ(cam.pCameraEx->Audio_Method, 3);
        p.SendMessage(WM_COMMAND, camera_ids::kFirstCameraButton + 1);
      },
      [](Page& p) {
        // "Board" on an IP camera: default picture values, no connection record.
        CAMERAREC& cam = p.GetCameras()[1];
        cam.Bright = 50;
        Choose(p, camera_ids::kInputSource, 0);
        EXPECT_EQ(cam.TYPE, 0);
        EXPECT_EQ(cam.WEBCAMERA_SUBTYPE, 0);
        EXPECT_EQ(cam.pCameraEx, nullptr);
        EXPECT_EQ(cam.Bright, cam.DBright);
        EXPECT_EQ(cam.Contrast, cam.DContrast);
        EXPECT_EQ(cam.Hue, cam.DHue);
        EXPECT_EQ(cam.SaturationU, cam.DSaturation);
        // And an IP kind again: the library's format and resolutions.
        Choose(p, camera_ids::kInputSource, 3);  // megapixel, output format 9
        EXPECT_EQ(cam.TYPE, 8);
        ASSERT_NE(cam.pCameraEx, nullptr);
        EXPECT_EQ(cam.pCameraEx->OUTPUT_FORMAT, 9);
        EXPECT_EQ(cam.SaveSpeedCtrl, 0);
        EXPECT_EQ(cam.UseSound, -1);
        EXPECT_EQ(static_cast<CComboBox*>(p.GetControl(5062))->GetCount(), 2);
        EXPECT_FALSE(p.GetControl(camera_ids::kCompressSlider)->IsWindowEnabled());
      }};
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

TEST_F(CameraIp, TheCodecChosenOnTheIpCameraPageIsWhatTheCameraPagesApplyWrites) {
  // A megapixel camera (type 8, the library's default codec MJPEG, 9) whose
  // codec the operator changes on its IP camera page.
  struct Case {
    const char* name;
    const char* stored;  // OUTPUT_FORMAT in the file at the start, or null
    int chosen;          // codec list item chosen on the IP camera page
    const char* written;
  };
  const Case cases[] = {
      {"H.264 over MJPEG", "9", 2, "1"},
      {"MPEG-4 where nothing was stored", nullptr, 1, "6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PutFile(std::string("[SYSTEM]\nBD_CHANNEL=8\nHybrid_use=1\n[Camera1]\nUSE=1\nTYPE=8\n"
                        "[CameraEx1]\nKEY1=10.0.0.8\nKEY7=admin\n") +
            (c.stored ? std::string("OUTPUT_FORMAT=") + c.stored + "\n" : std::string()));
    Page page;
    page.steps = {[](Page& p) { p.PostMessage(WM_COMMAND, 5132); },
                  [&](Page& p) {
                    auto* ip = dynamic_cast<CDlgIpCamera*>(CWnd::FromHandle(::GetActiveWindow()));
                    if (!ip) return p.RunAgainLater();
                    auto* list = static_cast<CComboBox*>(ip->GetContentControl(10));  // the "$F_DCODEC$" list
                    ASSERT_NE(list, nullptr);
                    list->SetCurSel(c.chosen);
                    corvane::camera::testing::ClickOn(ip->GetButton(CDlgIpCamera::kOkId));
                  },
                  [](Page& p) {
                    if (dynamic_cast<CDlgIpCamera*>(CWnd::FromHandle(::GetActiveWindow()))) return p.RunAgainLater();
                    corvane::camera::testing::ClickOn(p.GetControl(1204));  // Apply
                  }};
    EXPECT_EQ(page.DoModal(), kStayedOpen);
    EXPECT_EQ(corvane::testing::IniAsMap(corvane::testing::FileText())["cameraex1"]["output_format"], c.written);
  }
}

TEST_F(CameraIp, ACameraTheLibraryDrawsItselfGetsThePreviewWindowInViewThree) {
  PutFile("[SYSTEM]\nBD_CHANNEL=4\nHybrid_use=1\n[Camera1]\nUSE=1\n"
          "[Camera2]\nUSE=1\nTYPE=4\n[CameraEx2]\nKEY1=unused\n");
  Page page;
  page.steps = {
      [](Page& p) { p.SendMessage(WM_COMMAND, camera_ids::kView3); },
      [](Page& p) {
        Probe(p).TakeCalls();
        p.SendMessage(WM_COMMAND, camera_ids::kFirstCameraButton + 1);
        const std::string calls = Probe(p).TakeCalls();
        CRect client;
        p.GetPreview()->GetClientRect(&client);
        const std::string placed = "SetContainer 1 window\nSetPosition 1 0 0 " + std::to_string(client.right) + " " +
                                   std::to_string(client.bottom) + "\n";
        EXPECT_NE(calls.find(placed), std::string::npos) << calls;
        EXPECT_NE(calls.find("SetSelectCamera 1\nStartCapture\n"), std::string::npos) << calls;
        p.SendMessage(WM_COMMAND, camera_ids::kFirstCameraButton);
        // The board camera shown: the IP camera leaves the window.
        EXPECT_NE(Probe(p).TakeCalls().find("SetPosition 1 0 0 0 0\n"), std::string::npos);
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

}  // namespace
}  // namespace corvane::camera::testing
