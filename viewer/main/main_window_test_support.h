// Test support for the main window's tests: a client that needs no
// recorder, and a fixture that loads the viewer's skin, clears the
// settings, moves the notify listener off its fixed port and opens the
// window over a stored profile.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "netclient/testing/notify_port.h"
#include "outside/vizedod/ordinals.h"
#include "outside/vizedod/vizedod.h"
#include "platform/base/clock.h"
#include "platform/profile/profile.h"
#include "platform/ui/dialog/answer_script.h"
#include "platform/ui/ui_test_support.h"
#include "viewer/live/live_view_client.h"
#include "viewer/live/live_view_ids.h"
#include "viewer/live/live_view_test_support.h"
#include "viewer/main/lyskor_dlg.h"
#include "viewer/main/main_window_ids.h"
#include "viewer/main/test_support.h"
#include "viewer/profile/profile_store.h"
#include "viewer/skin/skin_text.h"

namespace lyskor::testing {

inline constexpr char kSettingsFile[] = "C:\\Program Files\\DVR\\skin\\DezAded.ini";

// A client for windows whose test needs no recorder: it connects nothing
// and grants everything (a stand-in for the library where no simulator
// runs); `calls` gets the channel starts and stops, sound modes and
// text-overlay switches.
class IdleClient : public CLiveViewClient {
 public:
  std::vector<std::string>* calls = nullptr;
  int relayResult = 1;  // what relay requests answer
  void Initialize(CWnd*) override {}
  void Uninitialize() override {}
  void SetGeneralProcEx2(GENERALPROCEX2) override {}
  void SetToolsProc(TOOLSPROC) override {}
  void SetSoundProc(SOUNDPROC) override {}
  void SetEventProc2(EVENTPROC2) override {}
  void SetEventProc3(EVENTPROC3) override {}
  void SetSetupProc(SETUPPROC) override {}
  int SetSecurity(int) override { return 1; }
  int AddSiteInfoEx(const char*, const char*, const char*, const char*, int, unsigned, unsigned, unsigned, unsigned,
                    unsigned) override {
    return sites++;
  }
  int SetLiveTimeOut(unsigned, int, int, int) override { return 1; }
  int SetNetOption(unsigned, int, int) override { return 1; }
  int SetChannelInfo(unsigned, unsigned, int) override { return 1; }
  void SetTextOverlayMode(int channel, int on) override {
    if (calls) calls->push_back("overlay " + std::to_string(channel) + " " + std::to_string(on));
  }
  int StartChannel(int channel, const char*, const char*, int) override {
    if (calls) calls->push_back("start " + std::to_string(channel));
    return 1;
  }
  void StopChannel(int channel, int) override {
    if (calls) calls->push_back("stop " + std::to_string(channel));
  }
  int RequestNextImageEx(unsigned, int, int) override { return 1; }
  int RequestChangeFastOnOffCamera(unsigned, unsigned char*) override { return 1; }
  int SetDivisionMultiCodec(unsigned, int) override { return 1; }
  int GetBoardType(unsigned) override { return 0; }
  int GetUserAuthority(unsigned, unsigned) override { return 1; }
  const char* GetCameraName(int) override { return nullptr; }
  int RequestPtzCommand(int, unsigned, int, int) override { return 1; }
  int RequestImageInfo(int, _tagCOLORHEADER*) override { return 1; }
  int RequestRelayInfo(int channel, int relay, int value) override {
    if (calls) calls->push_back("relay " + std::to_string(channel) + " " + std::to_string(relay) + " " +
                                std::to_string(value));
    return relayResult;
  }
  int SetSoundMode(int, int mode, unsigned, unsigned) override {
    if (calls) calls->push_back("sound " + std::to_string(mode));
    return 1;
  }
  int CheckSetupLogin(unsigned, const char*, const char*) override { return 1; }
  int SetRegisterServer(const char*, const char*, int) override { return 1; }
  int StartNotify() override { return 1; }
  void StopNotify() override {}
  int RequestConnectIpFromServer(int, char*) override { return 0; }
  int GetMainNetworkVersion(unsigned) override { return 1011; }

 private:
  int sites = 0;
};

class MainWindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Vizedod_1(kSettingsFile, nullptr, kViewerSkinSet), 1) << vizedod::LastLoadError();
    ASSERT_TRUE(WritePrivateProfileString("SYSTEM", "CONNECTTYPE", "0", kSettingsFile));
    ASSERT_TRUE(WritePrivateProfileString("SYSTEM", "PROFILEINDEX", "", kSettingsFile));
    dvr::script::Reset();
    std::filesystem::create_directories(lyskor::testing::Host("C:\\"));
    const int port = lyskor::testing::FreeUdpPort();
    ASSERT_GT(port, 0);
    quorvel::testing::SetNotifyPort(port);
  }
  void TearDown() override {
    if (dvr::clock::IsVirtual()) dvr::clock::UseRealTime();
    if (dlg && dlg->GetSafeHwnd() && windowProc)
      SetWindowLongPtr(dlg->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(windowProc));
    windowProc = nullptr;
    if (dlg && dlg->GetSafeHwnd()) dlg->DestroyWindow();
    dlg.reset();
    dvr::testing::PumpPending();
    quorvel::testing::UseDefaultNotifyPort();
    vizedod::UnloadSkin();
  }

  // A stored profile "shop" with one site and its index.
  int StoreProfile(const char* name = "shop") {
    CProfileStore store;
    const int index = store.SaveProfile(-1, name, "pw");
    SITE_INFO site{};
    std::strcpy(site.key, "S1");
    std::strcpy(site.address, "127.0.0.1");
    std::strcpy(site.user, "admin");
    std::strcpy(site.password, "admin");
    store.SaveSites(index, 1, &site);
    store.SavePositions(index, 0, "S1", 0, nullptr);
    return index;
  }

  // The window, modeless, over an idle client.
  void OpenIdle(int profileIndex, std::vector<std::string>* calls = nullptr) {
    auto client = std::make_unique<IdleClient>();
    client->calls = calls;
    idle = client.get();
    dlg = std::make_unique<CLyskorDlg>(nullptr, std::move(client));
    dlg->SetStartProfile(profileIndex, 0);
    ASSERT_TRUE(dlg->Create(kMainTemplate, nullptr));
    dlg->ShowWindow(SW_SHOW);
    dvr::testing::PumpPending();
  }

  // The window over the simulator's one site ("front", the library's
  // client), as a complete command line opens it.
  void OpenOver(recorder_sim::RecorderSim& sim) {
    using recorder_sim::Port;
    const int ports[5] = {sim.port(Port::kLive), sim.port(Port::kTools), sim.port(Port::kSound),
                          sim.port(Port::kSetup), sim.port(Port::kLive2)};
    dlg = std::make_unique<CLyskorDlg>();
    dlg->SetStartSite("front", "127.0.0.1", "admin", "admin", ports);
    ASSERT_TRUE(dlg->Create(kMainTemplate, nullptr));
    colourAnswers = 0;
    windowProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(dlg->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountColourAnswers)));
    dlg->ShowWindow(SW_SHOW);
  }

  // A recorder of sixteen cameras with one picture each, whose accounts
  // need no security code.
  static recorder_sim::Options PlainRecorder() {
    recorder_sim::Options options = SixteenCameras(1);
    for (auto& account : options.accounts) account.security = 0;
    return options;
  }
  // OpenOver, then until timer 103 connected the channels.
  void ConnectOver(recorder_sim::RecorderSim& sim) {
    OpenOver(sim);
    ASSERT_TRUE(WaitPumping([&] { return dlg->LiveView().GetChannelCount() > 0; }));
  }

  // Until the recorder answered the selected tile's colours, which shows
  // that its tools session is up, and no answer to an earlier question can
  // still come (it would put the recorder's values back over a change made
  // after). The window asks when a tile is selected and when the panel
  // opens, and a question asked before the session was up is lost, so it
  // is asked again now and then; each that reached the recorder is
  // answered. The tools session's connection sets off questions of its own,
  // asked again with a later picture while the client refuses them: those
  // are settled first. A last question, for another tile's camera, reaches
  // the recorder after all of them; once it has, the window has handled
  // their answers when it has seen as many as the recorder got.
  void WaitForColours(recorder_sim::RecorderSim& sim) {
    int round = 0;
    CLiveViewWnd& live = dlg->LiveView();
    ASSERT_TRUE(WaitPumping([&] {
      if (!dlg->ColorPanel().IsWaiting() && live.ToolsQuestionsSettled()) return true;
      if (dlg->ColorPanel().IsWaiting() && round++ % 100 == 0) dlg->SetColour(-1, -1, -1, -1);
      return false;
    }));
    int other = -1;
    for (int tile = 0; tile < kProfilePositions && other < 0; ++tile)
      if (tile != live.GetSelectedTile() && live.SetColour(tile, -1, -1, -1, -1)) other = tile;
    ASSERT_GE(other, 0) << "no other tile to ask for";
    std::size_t asked = 0;
    ASSERT_TRUE(WaitPumping([&] {
      std::vector<std::vector<BYTE>> cameras;
      for (const auto& m : sim.Messages())
        if (m.code == "CA") cameras.emplace_back(m.header.begin(), m.header.begin() + std::min<std::size_t>(2, m.header.size()));
      const auto last = std::find_if(cameras.begin(), cameras.end(), [&](const auto& c) { return c != cameras.front(); });
      if (last == cameras.end()) return false;
      asked = static_cast<std::size_t>(std::count(cameras.begin(), cameras.end(), cameras.front()));
      return true;
    }));
    ASSERT_TRUE(WaitPumping([&] { return static_cast<std::size_t>(colourAnswers.load()) >= asked; }));
    EXPECT_EQ(static_cast<std::size_t>(colourAnswers.load()), asked);
  }

  // The colour answers the window was handed (WM_LIVE_COLOUR), counted
  // by a procedure put in front of the window's own in OpenOver.
  static LRESULT CountColourAnswers(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = CallWindowProc(windowProc, hwnd, message, wParam, lParam);
    if (message == WM_LIVE_COLOUR) ++colourAnswers;
    return result;
  }
  static inline std::atomic<int> colourAnswers{0};
  static inline WNDPROC windowProc = nullptr;

  std::unique_ptr<CLyskorDlg> dlg;
  IdleClient* idle = nullptr;  // the window's client, while it lives
};

}  // namespace lyskor::testing
