// The live view against the recorder simulator over loopback, with a
// parent window that records the messages it receives; virtual time where
// the view's timers matter. A scripted client stands in for the library
// only where the simulator cannot bring a case about.
#include "viewer/live/live_view_wnd.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "netclient/testing/notify_port.h"
#include "outside/stovane/read_back_test_support.h"
#include "outside/vizedod/ordinals.h"
#include "platform/base/clock.h"
#include "platform/files/system_root.h"
#include "platform/net/winsock.h"
#include "platform/profile/profile.h"
#include "platform/sound/sound_device.h"
#include "platform/ui/dialog/answer_script.h"
#include "platform/ui/queue/pump.h"
#include "platform/ui/ui_test_support.h"
#include "tools/recorder-sim/live_push.h"
#include "tools/recorder-sim/media_encode.h"
#include "tools/recorder-sim/recorder_sim.h"
#include "tools/recorder-sim/recorder_sound.h"
#include "viewer/links/program_folder.h"
#include "viewer/live/live_view_ids.h"
#include "viewer/live/live_view_test_support.h"
#include "viewer/main/test_support.h"
#include "viewer/profile/profile_store.h"
#include "viewer/skin/skin_text.h"

// The viewer's settings file lies beside its skins in the program folder:
// every case has a program folder of its own.
extern "C" bool DvrTestSharesProgramFolderEntry(const char*) { return true; }

namespace {

using namespace std::chrono_literals;
using dvr::testing::PumpPending;
using lyskor::testing::FreeUdpPort;
using lyskor::testing::SixteenCameras;
using lyskor::testing::WaitPumping;
using recorder_sim::Port;

// The skin loader reads this path and SetUp then writes the SYSTEM/CONNECTTYPE entry to it, so the
// two share one file.
constexpr char kSettingsFile[] = "C:\\Program Files\\DVR\\skin\\DezAded.ini";

// Returns a copy of the skin text. It needs the skin loaded by SetUp, so it can be used until
// TearDown unloads it.
std::string Text(UINT id) { return std::string(GetSkinText(id)); }

// Counts the entries of /proc/self/task that do not begin with a dot, which is one per thread of
// the process. Returns 0 if the folder cannot be opened, so a caller should also check that the
// number moves.
int ThreadCount() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/task")) {
    while (dirent* e = readdir(d)) n += e->d_name[0] != '.';
    closedir(d);
  }
  return n;
}

// What the parent received, with copies of the data the pointers named.
struct Received {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  // Filled for WM_LIVE_RECORD and left zeroed for the other messages.
  SITE_LOG_RECORD record{};
  // The bytes behind lParam for colour and relay messages: four for a colour, one for a relay
  // answer. Empty for the rest.
  std::vector<BYTE> data;
};

// Stands in for the main window. It copies what a message points to while handling it, because the
// sender's buffer need not outlive the send; a case may then look at the data long afterwards.
class Parent : public CWnd {
 public:
  // Returns copies in order of arrival, so a case can walk them while further messages are added
  // to the list.
  std::vector<Received> Messages(UINT message) const {
    std::lock_guard hold(lock_);
    std::vector<Received> out;
    for (const auto& m : messages_)
      if (m.message == message) out.push_back(m);
    return out;
  }
  // The texts of the status and event records together, in order of arrival.
  std::vector<std::string> RecordTexts() const {
    std::vector<std::string> out;
    for (const auto& m : Messages(WM_LIVE_RECORD)) out.push_back(m.record.text);
    return out;
  }
  int CountText(const std::string& text) const {
    auto texts = RecordTexts();
    return static_cast<int>(std::count(texts.begin(), texts.end(), text));
  }
  // Called on the window thread as each record arrives.
  std::function<void(const SITE_LOG_RECORD&)> onRecord;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The test relies on the live view's message ids lying in one unbroken range from the first to
    // the last named here. Messages inside it are kept and answered with 0; the rest go to CWnd.
    if (message >= WM_LIVE_TILE_SELECTED && message <= WM_LIVE_AUDIO_REFUSED) {
      Received r{message, wParam, lParam, {}, {}};
      if (message == WM_LIVE_RECORD && lParam) {
        std::memcpy(&r.record, reinterpret_cast<const void*>(lParam), sizeof r.record);
        // Runs before the lock is taken, so the callback may call Messages or RecordTexts without
        // locking the mutex twice. The record being delivered is not yet in the list at that
        // moment.
        if (onRecord) onRecord(r.record);
      }
      if ((message == WM_LIVE_COLOUR || message == WM_LIVE_RELAY) && lParam) {
        const BYTE* p = reinterpret_cast<const BYTE*>(lParam);
        // Of a relay answer just the first byte is copied; the cases count those messages and do
        // not read their states.
        r.data.assign(p, p + (message == WM_LIVE_COLOUR ? 4 : 1));
      }
      std::lock_guard hold(lock_);
      messages_.push_back(std::move(r));
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

 private:
  mutable std::mutex lock_;
  std::vector<Received> messages_;
};

// Gives each case a loaded skin, a free notify port, a visible parent window and an empty profile.
// A case then calls StartSim, if it needs a recorder, before MakeView, since the view takes the
// address of the profile and connects to the ports StartSim puts there.
class LiveViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Vizedod_1(kSettingsFile, nullptr, kViewerSkinSet), 1) << vizedod::LastLoadError();
    ASSERT_TRUE(WritePrivateProfileString("SYSTEM", "CONNECTTYPE", "0", kSettingsFile));
    dvr::script::Reset();
    notifyPort = FreeUdpPort();
    ASSERT_GT(notifyPort, 0);
    // Set before a client exists, so that a client started later listens on the port chosen for
    // this case rather than on the default one.
    quorvel::testing::SetNotifyPort(notifyPort);
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP | WS_VISIBLE, 0, 0, 900, 700, HWND(),
                                nullptr));
  }
  void TearDown() override {
    if (dvr::clock::IsVirtual()) dvr::clock::UseRealTime();
    // The view holds a pointer to the profile and a handle to the parent, so it must go before the
    // parent is destroyed and the profile's sites are freed.
    live.reset();
    parent.DestroyWindow();
    // Handles what is still queued once the windows are gone, so that nothing is left over for the
    // next case.
    PumpPending();
    CProfileStore().FreeSites(profile);
    quorvel::testing::UseDefaultNotifyPort();
    vizedod::UnloadSkin();
  }

  // Starts the simulator first, because its port numbers are asked for only after Start. The
  // security code is set after MakeDirectProfile has filled the profile. Returns false, with the
  // profile untouched, if the simulator does not start.
  bool StartSim(recorder_sim::Options options) {
    sim = std::make_unique<recorder_sim::RecorderSim>(std::move(options));
    if (!sim->Start()) return false;
    CProfileStore().MakeDirectProfile(profile, "viewer", "127.0.0.1", "admin", password.c_str(),
                                      sim->port(Port::kLive), sim->port(Port::kTools), sim->port(Port::kSound),
                                      sim->port(Port::kSetup), sim->port(Port::kLive2));
    // The number the simulator's accounts expect, as the registry's code.
    profile.securityCode = static_cast<uint16_t>(quorvel::kDefaultSecurity);
    return true;
  }

  // Creates the view and gives it a client area of 640 by 480, the size from which the expected
  // rectangles are worked out. With a null client the view uses the real library. An ASSERT
  // failing in here leaves this helper, not the calling case.
  void MakeView(std::unique_ptr<CLiveViewClient> client = nullptr, int width = 640, int height = 480) {
    live = std::make_unique<CLiveViewWnd>(std::move(client));
    ASSERT_TRUE(live->Create(&parent, &profile));
    live->MoveWindow(0, 0, width, height, TRUE);
  }

  // Waits until tiles 0 to tiles - 1 show a picture in the same check. On failure it reports the
  // state of each tile, the frame count and the records received, since a bare time-out would not
  // tell which step went wrong.
  bool WaitForPictures(int tiles) {
    const bool done = WaitPumping([&] {
      for (int t = 0; t < tiles; ++t)
        if (live->Tile(t).GetCaptionState() != kCaptionPicture) return false;
      return true;
    });
    if (!done) {
      std::string states;
      for (int t = 0; t < tiles; ++t) states += std::to_string(live->Tile(t).GetCaptionState());
      ADD_FAILURE() << "tile states " << states << ", frames " << live->GetFrameCount() << ", records "
                    << ::testing::PrintToString(parent.RecordTexts());
    }
    return done;
  }

  // StartSim puts it into the profile, so a case that wants another password sets it before
  // calling StartSim.
  std::string password = "admin";
  int notifyPort = 0;
  Parent parent;
  PROFILE_INFO profile;
  std::unique_ptr<recorder_sim::RecorderSim> sim;
  // Declared after the simulator and the profile, so that it would be destroyed before them even
  // without the reset in TearDown.
  std::unique_ptr<CLiveViewWnd> live;
};

// Rectangles are compared as text, so that a failed check prints the four edges.
std::string Show(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// GetWindowRect answers in screen coordinates. Converting them to the parent's client area makes
// the result comparable with the layout's rectangles wherever the window stands.
std::string WindowRectIn(CWnd& window, CWnd& parent) {
  CRect r;
  window.GetWindowRect(&r);
  parent.ScreenToClient(&r);
  return Show(r);
}

}  // namespace

// ---------------------------------------------------------------------------
// Layout

TEST_F(LiveViewTest, LayoutPlacesThePageTilesAndReportsIt) {
  // Set before the view is created. The split 1 rows then expect half of each side at first, 160
  // to 480 of 640, then about two thirds after one step and the whole area after two.
  profile.oneSplit = 0;
  MakeView();
  struct Row {
    int split, page, singleSteps;  // singleSteps: StepSingleMode(TRUE) calls after the layout
    std::vector<CRect> rects;      // of positions first.. in order
  };
  // The cell size is cut to whole pixels before it is multiplied: 640 / 6 is 106, so the second of
  // six columns ends at 212, not 213. A cell begins one pixel after the end of its neighbour,
  // hence 107. The last column and row reach the edge of the client area instead.
  const Row rows[] = {
      {4, 0, 0, {{0, 0, 320, 240}, {321, 0, 640, 240}, {0, 241, 320, 480}, {321, 241, 640, 480}}},
      {1, 0, 0, {{160, 120, 480, 360}}},
      {1, 0, 1, {{106, 80, 532, 400}}},
      {1, 0, 2, {{0, 0, 640, 480}}},
      {6, 0, 0, {{0, 0, 426, 320}, {427, 0, 640, 160}, {427, 161, 640, 320}, {0, 321, 213, 480},
                 {214, 321, 426, 480}, {427, 321, 640, 480}}},
      {9, 1, 0, {{0, 0, 213, 160}, {214, 0, 426, 160}, {427, 0, 640, 160}}},
      {10, 0, 0, {{0, 0, 320, 240}, {321, 0, 640, 240}, {0, 241, 160, 360}, {161, 241, 320, 360}}},
      {16, 0, 0, {{0, 0, 160, 120}, {161, 0, 320, 120}, {321, 0, 480, 120}, {481, 0, 640, 120}}},
      {36, 0, 0, {{0, 0, 106, 80}, {107, 0, 212, 80}}},
  };
  // Page -1 forces a layout. Asking for split 4, page 0 would do nothing here, because the view
  // already starts with it.
  live->SetLayout(4, -1);
  for (const Row& row : rows) {
    live->SetLayout(row.split, row.page);
    for (int s = 0; s < row.singleSteps; ++s) live->StepSingleMode(TRUE);
    for (std::size_t i = 0; i < row.rects.size(); ++i) {
      // Rectangles belong to positions, not to tiles, so the tile is looked up through the
      // position. For split 9, page 1, the page begins at position 9 and the three cells are
      // positions 9 to 11.
      const int tile = live->TileAt(live->GetPageFirst() + static_cast<int>(i));
      EXPECT_EQ(WindowRectIn(live->Tile(tile), *live), Show(row.rects[i])) << "split " << row.split << " cell " << i;
      EXPECT_TRUE(live->Tile(tile).IsWindowVisible());
    }
    // Tiles off the page are hidden.
    const int before = live->GetPageFirst() - 1;
    // Of these rows only split 9, page 1 has a position before its page, position 8; for the
    // others the value is -1 and the check is skipped.
    if (before >= 0) {
      EXPECT_FALSE(live->Tile(live->TileAt(before)).IsWindowVisible()) << row.split;
    }
    // Leaves split 1 again, so that the next row's split 1 is a real change and not the layout
    // already shown.
    if (row.singleSteps > 0) live->SetLayout(4, 0);
  }
  auto layouts = parent.Messages(WM_LIVE_LAYOUT);
  ASSERT_FALSE(layouts.empty());
  // wParam carries the split and lParam the page, so the last message must name the last row's
  // split.
  EXPECT_EQ(layouts.back().wParam, 36u);

  // An odd client: the last row and column reach the edge.
  live->MoveWindow(0, 0, 641, 481, TRUE);
  live->SetLayout(4, -1);
  EXPECT_EQ(WindowRectIn(live->Tile(3), *live), Show(CRect(321, 241, 641, 481)));

  // Split 8 has no rectangles of its own: the last layout's stay.
  live->SetLayout(8, 0);
  EXPECT_EQ(live->GetSplit(), 8);
  EXPECT_EQ(WindowRectIn(live->Tile(0), *live), Show(CRect(0, 0, 320, 240)));
  EXPECT_EQ(Show(live->TileRect(3)), Show(CRect(321, 241, 641, 481)));
  // Beyond the four of that layout there are none: those tiles stay hidden.
  for (int index = 4; index < 8; ++index) {
    EXPECT_TRUE(::IsRectEmpty(&live->TileRect(index))) << index;
    EXPECT_FALSE(live->Tile(live->TileAt(index)).IsWindowVisible()) << index;
  }

  // Pages: split 10 page 3 clamps to positions 26 to 35; NextPage wraps.
  live->SetLayout(10, 3);
  // Page 3 of split 10 would begin at 30 and run past the 36 positions, so it is moved back to 36
  // - 10 = 26.
  EXPECT_EQ(live->GetPageFirst(), 26);
  EXPECT_TRUE(live->Tile(35).IsWindowVisible());
  EXPECT_FALSE(live->Tile(25).IsWindowVisible());
  live->NextPage();
  EXPECT_EQ(live->GetPage(), 0);
  live->SetLayout(9, 3);
  // Split 9 has pages 0 to 3, since 4 * 9 is 36. The page after 3 is therefore page 0 again.
  live->NextPage();
  EXPECT_EQ(live->GetPage(), 0);
  live->NextPage();
  EXPECT_EQ(live->GetPage(), 1);
  EXPECT_EQ(parent.Messages(WM_LIVE_LAYOUT).back().lParam, 1);
}

TEST_F(LiveViewTest, SelectionZoomAndSwap) {
  MakeView();
  live->SetLayout(4, 0);  // the view starts at split 4, page 0: nothing to do
  // Shows that the call above did no layout: a layout would have selected a tile, as the next one
  // does.
  EXPECT_EQ(live->GetSelectedTile(), -1);
  live->SetLayout(4, -1);
  EXPECT_EQ(live->GetSelectedTile(), 0);  // the first visible tile
  // Returns 1 when the selection changes and 0 when the tile is already selected, as the second
  // call shows.
  EXPECT_EQ(live->SelectTile(2), 1);
  EXPECT_EQ(live->SelectTile(2), 0);
  ASSERT_FALSE(parent.Messages(WM_LIVE_TILE_SELECTED).empty());
  EXPECT_EQ(parent.Messages(WM_LIVE_TILE_SELECTED).back().wParam, 2u);

  // Zoom shows the tile alone and returns to the saved layout.
  live->SetLayout(4, 1);
  // The layout left behind is split 4, page 1, so tile 5 is one of positions 4 to 7. The zoom
  // turns to split 1 with the page starting at the tile's own position, 5.
  live->ToggleZoom(5);
  EXPECT_EQ(live->GetSplit(), 1);
  EXPECT_EQ(live->GetPageFirst(), 5);
  EXPECT_EQ(live->MayRecordTile(5), 1);
  // Tile 6 is off the page while tile 5 is zoomed, so it may not record.
  EXPECT_EQ(live->MayRecordTile(6), 0);
  char address[kPtAddressSize], user[kPtUserSize], pass[kPtPasswordSize];
  int port = 0;
  profile.positions[5].siteIndex = 0;
  profile.siteCount = 1;
  // Allocated with new[] and zeroed, because TearDown gives the array to FreeSites together with
  // the profile.
  profile.sites = new SITE_INFO[1]();
  std::strcpy(profile.sites[0].address, "10.0.0.9");
  profile.sites[0].ports[0] = 3000;
  EXPECT_EQ(live->GetPtServerInfo(5, address, user, pass, &port), 1);
  EXPECT_STREQ(address, "10.0.0.9");
  EXPECT_EQ(port, 3000);
  live->ToggleZoom(5);
  EXPECT_EQ(live->GetSplit(), 4);
  EXPECT_EQ(live->GetPage(), 1);
  // The same question succeeded while the tile was zoomed. Back in the split of 4 it is answered
  // with 0, although the site has not changed.
  EXPECT_EQ(live->GetPtServerInfo(5, address, user, pass, &port), 0);

  // Drag tile 4 onto tile 7: their positions change places.
  live->BeginDrag(4);
  // The drop exchanges the tiles of positions 4 and 7. Tile 7 then fills the first cell of page 1,
  // which tile 4 had before.
  live->DropDrag(7);
  EXPECT_EQ(live->TileAt(4), 7);
  EXPECT_EQ(live->TileAt(7), 4);
  EXPECT_EQ(WindowRectIn(live->Tile(7), *live), Show(CRect(0, 0, 320, 240)));
  live->BeginDrag(4);
  live->DropDrag(4);  // on itself: nothing
  EXPECT_EQ(live->TileAt(7), 4);
  // Tile 4 now stands at position 7, and 7 / 4 gives page 1. The page follows from the tile's
  // position, not from its number.
  live->ShowTilePage(4);
  EXPECT_EQ(live->GetPage(), 1);
  live->ShowTilePage(0);
  EXPECT_EQ(live->GetPage(), 0);
}

// ---------------------------------------------------------------------------
// Against the simulator

TEST_F(LiveViewTest, ConnectsSixteenCamerasAndShowsTheirPictures) {
  ASSERT_TRUE(StartSim(SixteenCameras(3)));
  MakeView();
  // Set before connecting, so that the idle tile has an image of its own to compare the decoded
  // picture with.
  live->SetAllLogos((LyskorProgramFolder() + "\\logo.bmp").c_str());
  live->SetLayout(16, -1);
  // Reads a grid of 6 rows by 7 columns, 42 points, inside a tile of about 160 by 120 pixels. The
  // margins keep the points off the tile's edges.
  auto samples = [&](int tile) {
    std::vector<COLORREF> out;
    HDC dc = ::GetDC(live->Tile(tile).GetSafeHwnd());
    for (int y = 20; y < 110; y += 15)
      for (int x = 10; x < 150; x += 20) out.push_back(::GetPixel(dc, x, y));
    ::ReleaseDC(live->Tile(tile).GetSafeHwnd(), dc);
    return out;
  };
  // Must be taken before ConnectAll, while the tile still shows the logo.
  const std::vector<COLORREF> logo = samples(3);
  live->ConnectAll();
  ASSERT_TRUE(WaitForPictures(16));
  for (int t = 16; t < 36; ++t) EXPECT_NE(live->Tile(t).GetCaptionState(), kCaptionPicture) << t;
  // The direct profile gives one channel for each of 32 cameras, although this recorder has 16.
  EXPECT_EQ(live->GetChannelCount(), 32);

  // The decoded picture is drawn, not the idle logo.
  const std::vector<COLORREF> shown = samples(3);
  int differing = 0;
  for (std::size_t i = 0; i < shown.size(); ++i) differing += shown[i] != logo[i];
  // More than 21 of the 42 points must differ, so a caption or a mark drawn over the logo would
  // not be enough to pass.
  EXPECT_GT(differing, static_cast<int>(shown.size()) / 2);

  ASSERT_TRUE(WaitPumping([&] { return parent.CountText(Text(kTextConnected)) >= 1; }));
  recorder_sim::Received nc;
  ASSERT_TRUE(sim->WaitForMessage(Port::kLive, "NC", 10s, &nc));
  std::string mask;
  // Header and body are joined, so the search does not depend on which part of the message holds
  // the mask.
  for (const auto& part : {nc.header, nc.body}) mask.append(part.begin(), part.end());
  // One character per camera: ones for the 16 cameras on the page and zeros for the 16 that are
  // off it.
  EXPECT_NE(mask.find(std::string(16, '1') + std::string(16, '0')), std::string::npos) << mask;
  EXPECT_GT(live->GetFrameCount(), 0u);
  // Gives a second connection record time to arrive; the count below must still be 1.
  dvr::PumpFor(300);
  EXPECT_EQ(parent.CountText(Text(kTextConnected)), 1);
  for (const auto& m : parent.Messages(WM_LIVE_RECORD)) {
    EXPECT_EQ(m.record.code, kRecordStatus);
    EXPECT_STREQ(m.record.siteName, "127.0.0.1");
    EXPECT_STREQ(m.record.profileName, "viewer");
    // A status record concerns the site as a whole, so it names no camera.
    EXPECT_EQ(m.record.cameraValue, -1);
  }
}

TEST_F(LiveViewTest, WrongPasswordIsReported) {
  // Must come before StartSim, which copies the password into the profile.
  password = "wrong";
  ASSERT_TRUE(StartSim({}));
  MakeView();
  live->ConnectAll();
  ASSERT_TRUE(WaitPumping([&] { return parent.CountText(Text(kTextLoginRefused)) >= 1; }));
}

TEST_F(LiveViewTest, RefusedCameraAndLiveTimeOut) {
  ASSERT_TRUE(StartSim(SixteenCameras(2)));
  std::filesystem::create_directories(lyskor::testing::Host("C:\\rec"));
  // Set before the view is created. The folder has to exist, as tile 2 records into it further
  // down.
  std::strcpy(profile.general.aviPath, "C:\\rec");
  MakeView();
  live->SetLayout(16, -1);
  live->ConnectAll();
  ASSERT_TRUE(WaitForPictures(16));

  // A camera notice stopping camera 5 blanks its tile only.
  sim->SendRaw(Port::kLive, recorder_sim::CameraNotice(5, 11));
  ASSERT_TRUE(WaitPumping([&] { return live->Tile(5).GetCaptionState() == kCaptionNoCamera; }));
  EXPECT_FALSE(live->IsCameraUsable(0, 5));
  EXPECT_TRUE(live->IsCameraUsable(0, 4));
  EXPECT_EQ(live->Tile(4).GetCaptionState(), kCaptionPicture);

  // The scripts are used up: after 50 quiet seconds the site times out,
  // its channels stop and its session closes, which blanks every tile and
  // stops their recordings by the time the record arrives.
  live->Tile(2).SetRecording(TRUE);
  // Checked now, for otherwise the later finding that the tile is not recording at the close would
  // prove nothing.
  ASSERT_TRUE(live->Tile(2).IsRecording());
  std::vector<int> statesAtClose;
  BOOL recordingAtClose = TRUE;
  // Looks at the tiles in the very moment the closing record is delivered. Checking after the wait
  // would also pass if the tiles were blanked later than the record. The test for an empty list
  // keeps the first closing record's states.
  parent.onRecord = [&](const SITE_LOG_RECORD& r) {
    if (std::string(r.text) != Text(kTextClosed) || !statesAtClose.empty()) return;
    for (int t = 0; t < 16; ++t) statesAtClose.push_back(live->Tile(t).GetCaptionState());
    recordingAtClose = live->Tile(2).IsRecording();
  };
  // Installed once the pictures have arrived over the real sockets. From here the view's timers
  // move with Advance alone.
  dvr::testing::VirtualClock clock;
  PumpPending();
  int seconds = 0;
  // Steps of one second let the messages of each second be handled before the next. The limit of
  // 70 ends the loop if no time-out is ever reported.
  while (parent.CountText(Text(kTextLiveTimeOut)) == 0 && seconds < 70) {
    dvr::clock::Advance(1000);
    PumpPending();
    ++seconds;
  }
  ASSERT_EQ(parent.CountText(Text(kTextLiveTimeOut)), 1);
  // The limit the view gives the client is 50 seconds, so an earlier time-out would be wrong.
  EXPECT_GE(seconds, 50);
  // The closing comes from the client's threads, so it may reach the parent some time after the
  // time-out record.
  ASSERT_TRUE(WaitPumping([&] { return !statesAtClose.empty(); })) << ::testing::PrintToString(parent.RecordTexts());
  EXPECT_EQ(statesAtClose, std::vector<int>(16, kCaptionNoCamera));
  EXPECT_FALSE(recordingAtClose);

  // Ten seconds after the time-out every channel starts again.
  dvr::clock::Advance(9'000);
  PumpPending();
  // Nine of the ten seconds have passed, so there must still be just the first live connection.
  // The next second brings the second one.
  EXPECT_EQ(sim->Accepted(Port::kLive), 1);
  dvr::clock::Advance(1'000);
  ASSERT_TRUE(WaitPumping([&] { return sim->Accepted(Port::kLive) == 2; }));
  ASSERT_TRUE(WaitPumping([&] { return parent.CountText(Text(kTextConnected)) == 2; }));
}

// A tile recorded for a few seconds of a live 30 fps camera plays at the
// camera's rate and holds every frame the view received meanwhile: the
// file's duration is the time recorded, its frames those received. The
// frames' time is the recorder's, read from the time text the client hands
// over (whole seconds).
TEST_F(LiveViewTest, ARecordingPlaysAtTheCamerasRateWithEveryFrameReceived) {
  recorder_sim::LiveStream stream;
  stream.width = 176;
  stream.height = 144;
  stream.frames = 60;
  stream.fps = 30;
  // A key frame comes every 30 pictures, once a second at 30 fps, and the 60 pictures of the loop
  // hold two such groups.
  stream.gop = 30;
  auto frames = recorder_sim::LiveCameraFrames(stream, 1);
  if (frames.empty()) GTEST_SKIP() << "no H.264 encoder";
  ASSERT_TRUE(StartSim({}));
  // Given to the simulator after it has started and before the view connects, so the first live
  // session already gets this stream.
  sim->SetLiveLoop({frames, stream.fps});
  const std::filesystem::path folder = lyskor::testing::Host("C:\\rec30");
  // Files left by an earlier run would break the check for exactly one file.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::strcpy(profile.general.aviPath, "C:\\rec30");
  MakeView();
  live->SetLayout(16, -1);
  live->ConnectAll();
  ASSERT_TRUE(WaitForPictures(1));
  // The first frame's fast-camera request drops the tiles' kept key frames
  // (the recorder may start its streams anew), and frames before a key
  // frame cannot be decoded: a recording started before the next key frame
  // begins with it. The recording starts once one has come.
  ASSERT_TRUE(WaitPumping([&] { return live->GetFrameCount() > static_cast<DWORD>(stream.gop); }));

  const DWORD before = live->GetFrameCount();
  // The real time is measured, because PumpFor may take longer than the 3000 ms asked for on a
  // busy machine, and the file's duration is compared with it.
  const auto start = std::chrono::steady_clock::now();
  live->Tile(0).SetRecording(TRUE);
  ASSERT_TRUE(live->Tile(0).IsRecording());
  dvr::PumpFor(3000);  // the recording's length, not a wait for something
  EXPECT_TRUE(live->Tile(0).IsRecording()) << "the recording stopped by itself";
  live->Tile(0).SetRecording(FALSE);
  const double recorded = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The difference counts the frames of the whole view. It stands for tile 0 alone because this
  // recorder streams one camera.
  const DWORD received = live->GetFrameCount() - before;
  // The file is closed some time after recording is switched off, and it can be read back only
  // once it is complete.
  ASSERT_TRUE(WaitPumping([&] { return !live->Tile(0).IsFileOpen(); }));

  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
  ASSERT_EQ(files.size(), 1u);
  // Tile 0 is named P1 in the file name, so the number counts from 1.
  EXPECT_EQ(files[0].filename().string().rfind("P1_", 0), 0u) << files[0];
  const stovane::testing::ReadBack r = stovane::testing::Read(files[0]);
  ASSERT_TRUE(r.opened);
  // Three seconds at 30 fps give about 90 frames. With 60 or fewer the tolerances below would say
  // little.
  ASSERT_GT(received, 60u) << "the camera sent too little to judge";
  // The tolerance is a tenth of the measured time, about 0.3 s for a recording of 3 s.
  EXPECT_NEAR(r.durationMs / 1000.0, recorded, recorded * 0.10) << r.packets << " frames";
  // The kept key frame that opens the file came before the recording.
  EXPECT_NEAR(r.packets, static_cast<double>(received), received * 0.05) << ::testing::PrintToString(r.pts);
  // Timed by their arrival (the recorder's time has whole seconds only):
  // in order, however unevenly a loaded machine hands them over.
  EXPECT_EQ(std::adjacent_find(r.pts.begin(), r.pts.end(), std::greater_equal<std::int64_t>()), r.pts.end())
      << ::testing::PrintToString(r.pts);

  // The frame time shown (and kept for a snapshot) is the recorder's, the
  // moment it sent the picture.
  SnapshotFrame shot{};
  std::vector<BYTE> pixels;
  ASSERT_TRUE(live->Tile(0).Overlay().TakeSnapshot(0, &shot, &pixels));
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  // Turns a SYSTEMTIME into seconds. timegm ignores time zones, which does no harm here because
  // both values are local times and only their difference is used. Years count from 1900 and
  // months from 0 in tm, hence the subtractions.
  auto seconds = [](const SYSTEMTIME& t) {
    std::tm tm{};
    tm.tm_year = t.wYear - 1900;
    tm.tm_mon = t.wMonth - 1;
    tm.tm_mday = t.wDay;
    tm.tm_hour = t.wHour;
    tm.tm_min = t.wMinute;
    tm.tm_sec = t.wSecond;
    return static_cast<double>(timegm(&tm));
  };
  EXPECT_NEAR(seconds(shot.frameTime), seconds(now), 10.0)
      << shot.frameTime.wYear << "-" << shot.frameTime.wMonth << "-" << shot.frameTime.wDay << " "
      << shot.frameTime.wHour << ":" << shot.frameTime.wMinute << ":" << shot.frameTime.wSecond;
  // The recorder's time text has whole seconds, so the milliseconds stay 0.
  EXPECT_EQ(shot.frameTime.wMilliseconds, 0);
  std::filesystem::remove_all(folder);
}

// A recorder that answers each live request with one picture, and sends
// nothing unasked: a tile that shows its pictures records them, in the
// pictures' own coding, H.264 or JPEG.
TEST_F(LiveViewTest, ARecorderAnsweringOnePicturePerRequestIsRecorded) {
  // Ten pictures, encoded once and used for all four cameras in the H.264 round.
  const auto h264 = recorder_sim::EncodeH264(352, 240, 10, 10);
  if (h264.empty()) GTEST_SKIP() << "no H.264 encoder";
  struct Case {
    const char* what;
    BYTE codec;
    AVCodecID stored;
  } cases[] = {{"H.264", 10, AV_CODEC_ID_H264}, {"JPEG", 9, AV_CODEC_ID_MJPEG}};
  namespace fs = std::filesystem;
  // This case sets no recording folder, and the files are looked for in the top folder of drive C.
  const fs::path folder = dvr::SystemRoot() / "drives" / "c";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    recorder_sim::Options options;
    for (int camera = 0; camera < 4; ++camera) {
      for (int i = 0; i < 10; ++i) {
        recorder_sim::ScriptFrame f;
        f.codec = c.codec;
        // Each JPEG stands on its own and is marked as a key picture. Of the ten H.264 pictures
        // only the first is one, and it comes round again when the script starts over.
        f.kind = i == 0 || c.codec == 9 ? 'I' : 'P';
        f.resolution = '7';  // 352 x 240
        f.body = c.codec == 9 ? recorder_sim::EncodeJpeg(352, 240, i) : h264[static_cast<std::size_t>(i)];
        options.pictures[camera].push_back(std::move(f));
      }
    }
    options.cameras = 4;
    // The script has ten pictures per camera, but about thirty more are awaited after the
    // recording starts, so it has to repeat.
    options.loop_pictures = true;
    ASSERT_TRUE(StartSim(std::move(options)));
    MakeView();
    live->SetLayout(4, -1);
    live->ConnectAll();
    ASSERT_TRUE(WaitForPictures(4));
    live->Tile(0).SetRecording(TRUE);
    ASSERT_TRUE(live->Tile(0).IsRecording()) << live->Tile(0).GetRefusal();
    // Pictures keep coming, one per request: 30 more of tile 0's camera.
    const DWORD before = live->GetFrameCount();
    // The counter covers the whole view, so thirty pictures of tile 0 are taken as 120 pictures of
    // the four cameras together.
    ASSERT_TRUE(WaitPumping([&] { return live->GetFrameCount() >= before + 4 * 30; }))
        << live->GetFrameCount();
    EXPECT_TRUE(live->Tile(0).IsRecording()) << "stopped: text " << live->Tile(0).GetRefusal();
    live->Tile(0).SetRecording(FALSE);
    // The view is shut down while the simulator still runs, and both are gone before the file is
    // read. The next round then begins with a new recorder and a new window on the same parent.
    live->DisconnectAll();
    live->DestroyWindow();
    live.reset();
    sim.reset();
    std::vector<fs::path> files;
    // The drive's top folder may hold other entries, so only the .mp4 files are counted.
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().extension() == ".mp4") files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    const stovane::testing::ReadBack r = stovane::testing::Read(files[0]);
    EXPECT_EQ(r.codec, c.stored);
    EXPECT_EQ(r.width, 352);
    EXPECT_EQ(r.height, 240);
    // About thirty pictures are expected; the limit leaves room for the cameras not being served
    // evenly.
    EXPECT_GT(r.packets, 20);
    // The next round again expects exactly one file in this folder.
    fs::remove(files[0]);
  }
}

TEST_F(LiveViewTest, ColourRelayAndTwoWayAudio) {
  recorder_sim::Options options = SixteenCameras(1);
  // With this value the recorder accepts the audio request; the case of a refusing recorder uses
  // '3'.
  options.tools.sound_output = '1';
  ASSERT_TRUE(StartSim(options));
  // Installed before the view is made. The test keeps its own reference, so it can ask the device
  // what was played.
  auto device = std::make_shared<dvr::sound::ScriptedDevice>();
  dvr::sound::SetSoundDevice(device);
  MakeView();
  live->SetLayout(4, -1);
  live->ConnectAll();
  ASSERT_TRUE(WaitForPictures(4));
  // The tools session asks for the selected tile's relays and colours.
  ASSERT_TRUE(WaitPumping([&] { return !parent.Messages(WM_LIVE_RELAY).empty(); }));
  ASSERT_TRUE(WaitPumping([&] { return !parent.Messages(WM_LIVE_COLOUR).empty(); }));
  // Connecting has already brought a colour answer, so the answer to the next question is
  // recognised by the number growing beyond this.
  const std::size_t colours = parent.Messages(WM_LIVE_COLOUR).size();
  // Tile -1 means the selected tile, here 0, and the negative first value makes this a question
  // instead of a change.
  EXPECT_EQ(live->SetColour(-1, -1, 0, 0, 0), 1);
  ASSERT_TRUE(WaitPumping([&] { return parent.Messages(WM_LIVE_COLOUR).size() > colours; }));
  const Received colour = parent.Messages(WM_LIVE_COLOUR).back();
  EXPECT_EQ(colour.wParam, 0u);
  EXPECT_EQ(colour.data, (std::vector<BYTE>{110, 120, 130, 140}));
  // Four values of 0 or more are a change, which reaches the recorder as a CB message.
  EXPECT_EQ(live->SetColour(-1, 1, 2, 3, 4), 1);
  ASSERT_TRUE(sim->WaitForMessage(Port::kTools, "CB", 10s));

  // Listening: the recorder's sound plays on the wave device.
  EXPECT_EQ(live->SetTalkMode(-1, 1), 1);
  EXPECT_EQ(live->GetTalkTile(), 0);
  ASSERT_TRUE(sim->WaitForAccepted(Port::kSound, 1, 10s));
  // The packet is sent again on every check, so a packet sent before the client is ready to play
  // does not decide the outcome.
  ASSERT_TRUE(WaitPumping([&] {
    sim->SendRaw(Port::kSound, recorder_sim::PcmSoundPacket(0, recorder_sim::TonePcm(400)));
    return device->WaitForPlayed(800, 50);
  }));
  // Another tile cannot be selected while audio runs.
  dvr::script::AnswerMessageBox(IDOK);
  // The box's answer has to be scripted beforehand, because SelectTile shows the box and waits for
  // it. The 0 says the selection did not change.
  EXPECT_EQ(live->SelectTile(1), 0);
  ASSERT_EQ(dvr::script::Asked().size(), 1u);
  EXPECT_EQ(dvr::script::Asked()[0].text, Text(kTextAudioBusy));
  // Mode 4 ends the audio: the mode goes back to 0 and no tile holds the talk channel any more.
  EXPECT_EQ(live->SetTalkMode(-1, 4), 1);
  EXPECT_EQ(live->GetTalkMode(), 0);
  EXPECT_EQ(live->GetTalkTile(), -1);
  dvr::sound::SetSoundDevice(nullptr);
}

TEST_F(LiveViewTest, ColourChangeWithoutRightAndRefusedAudio) {
  recorder_sim::Options options = SixteenCameras(1);
  // The rights are counted from 0, so the last of the seven characters is right 6, the one a
  // colour change needs.
  options.accounts[0].rights = "1111110";
  ASSERT_TRUE(StartSim(options));
  MakeView();
  live->SetLayout(4, -1);
  live->ConnectAll();
  ASSERT_TRUE(WaitForPictures(4));
  dvr::script::AnswerMessageBox(IDOK);
  EXPECT_EQ(live->SetColour(-1, 1, 2, 3, 4), 0);
  ASSERT_EQ(dvr::script::Asked().size(), 1u);
  EXPECT_EQ(dvr::script::Asked()[0].text, Text(kTextColourNoRight));
  // Allows a request sent by mistake to reach the simulator before its messages are searched for
  // one.
  dvr::PumpFor(200);
  for (const auto& m : sim->Messages()) EXPECT_NE(m.code, "CB");
}

TEST_F(LiveViewTest, AudioRefusedByTheRecorder) {
  recorder_sim::Options options = SixteenCameras(1);
  options.tools.sound_output = '3';
  ASSERT_TRUE(StartSim(options));
  MakeView();
  live->SetLayout(4, -1);
  live->ConnectAll();
  ASSERT_TRUE(WaitForPictures(4));
  // The recorder must have accepted the tools session before audio is asked for.
  ASSERT_TRUE(sim->WaitForAccepted(Port::kTools, 1, 10s));
  dvr::script::AnswerMessageBox(IDOK);
  // The result says that the request went out. The recorder's refusal arrives later as a message.
  ASSERT_EQ(live->SetTalkMode(-1, 1), 1);
  ASSERT_TRUE(WaitPumping([&] { return !parent.Messages(WM_LIVE_AUDIO_REFUSED).empty(); }));
  const Received refused = parent.Messages(WM_LIVE_AUDIO_REFUSED)[0];
  EXPECT_EQ(refused.wParam, 1u);
  // The parent is told the recorder's own answer value, 3.
  EXPECT_EQ(refused.lParam, 3);
  ASSERT_TRUE(WaitPumping([&] { return !dvr::script::Asked().empty(); }));
  // The texts of the refusals follow one another starting with answer 2, so answer 3 has the text
  // at 3 - 2 = 1 after it.
  EXPECT_EQ(dvr::script::Asked()[0].text, Text(kTextAudioRefused2 + 1));
  EXPECT_EQ(live->GetTalkTile(), -1);
}

TEST_F(LiveViewTest, NotifyEventsBecomeRecords) {
  ASSERT_TRUE(StartSim({}));
  MakeView();
  live->ConnectAll();
  ASSERT_TRUE(WaitPumping([&] { return parent.CountText(Text(kTextConnected)) >= 1; }));
  // Carries the address the profile holds for the site, by which the event is matched to the
  // site's name checked at the end.
  const std::string site = recorder_sim::NotifyText(1, "127.0.0.1");
  const recorder_sim::NotifyDate date{2024, 5, 5, 17, 12, 34, 56, 0};
  // The short form (event callback 2): state 0 is event 50, other states 51.
  ASSERT_TRUE(recorder_sim::SendNotifyDatagram(static_cast<std::uint16_t>(notifyPort),
                                               recorder_sim::NotifyRecordFrame(9, 0, 4, site, date)));
  ASSERT_TRUE(recorder_sim::SendNotifyDatagram(static_cast<std::uint16_t>(notifyPort),
                                               recorder_sim::NotifyRecordFrame(9, 1, 6, site, date)));
  // The long form (event callback 3): sub-state 1 is event 52, with the
  // mask and the last value.
  ASSERT_TRUE(recorder_sim::SendNotifyDatagram(static_cast<std::uint16_t>(notifyPort),
                                               recorder_sim::NotifyRecordFrame(11, 1, 2, site, date, 1, 0x10, 0)));
  // The datagrams arrive on their own, apart from the recorder's sessions, so the case waits until
  // three records that are not statuses are there.
  ASSERT_TRUE(WaitPumping([&] {
    int events = 0;
    for (const auto& m : parent.Messages(WM_LIVE_RECORD)) events += m.record.code != kRecordStatus;
    return events >= 3;
  }));
  std::vector<SITE_LOG_RECORD> events;
  for (const auto& m : parent.Messages(WM_LIVE_RECORD))
    if (m.record.code != kRecordStatus) events.push_back(m.record);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].code, kRecordEventAlarm);
  // The short form names its cameras by a mask alone. The 4 given to the frame comes back as the
  // mask, and the camera value just points to it.
  EXPECT_EQ(events[0].cameraValue, kCameraInMask);
  EXPECT_EQ(events[0].cameraMask, 4u);
  EXPECT_EQ(std::string(events[0].text), Text(kTextEventOn));
  EXPECT_EQ(events[0].time.wYear, 2024);
  EXPECT_EQ(events[0].time.wSecond, 56);
  EXPECT_EQ(events[1].code, kRecordEventState);
  EXPECT_EQ(events[1].cameraMask, 6u);
  EXPECT_EQ(events[2].code, kRecordEventOther);
  // The long form carries both: camera value 2 and, separately, the mask 0x10.
  EXPECT_EQ(events[2].cameraValue, 2);
  EXPECT_EQ(events[2].cameraMask, 0x10u);
  // The last value of the long form was 0, which selects the text for an event that is over.
  EXPECT_EQ(std::string(events[2].text), Text(kTextEventOff));
  EXPECT_STREQ(events[2].siteName, "127.0.0.1");
}

TEST_F(LiveViewTest, DisconnectWhileSixteenChannelsStream) {
  // With 400 pictures per camera the recorder still has plenty to send when the view disconnects.
  ASSERT_TRUE(StartSim(SixteenCameras(400)));
  MakeView();
  live->SetLayout(16, -1);
  // Taken after the window is made and before connecting, so the difference is what connecting
  // adds.
  const int threadsBefore = ThreadCount();
  live->ConnectAll();
  ASSERT_TRUE(WaitForPictures(16));
  // Makes the comparison below meaningful: it would also hold if no thread had been started or the
  // count could not be read.
  ASSERT_GT(ThreadCount(), threadsBefore);
  live->DisconnectAll();
  // DisconnectAll returns only after the client's threads have ended, so the number is back
  // without any waiting.
  EXPECT_EQ(ThreadCount(), threadsBefore);
  EXPECT_EQ(live->GetChannelCount(), 0);
  for (int t = 0; t < 16; ++t) EXPECT_EQ(live->Tile(t).GetCaptionState(), kCaptionNoCamera);
  const std::size_t records = parent.Messages(WM_LIVE_RECORD).size();
  // A record arriving now would mean that a callback ran after the disconnection.
  dvr::PumpFor(200);
  EXPECT_EQ(parent.Messages(WM_LIVE_RECORD).size(), records);
}

// ---------------------------------------------------------------------------
// A scripted client, for what the library never does: refusing a site,
// out-of-range values in its callbacks, board types the simulator does not
// report. It records each call and keeps the callbacks to call them.
namespace {

// The calls whose order or arguments matter are written to a log, one line per call, and succeed.
// Questions such as GetBoardType are answered from the public fields without a log entry, so a
// case can change an answer while the view is running.
class ScriptedClient : public CLiveViewClient {
 public:
  // Belongs to the fixture. The view owns this client, so a log kept in here would be lost with
  // it.
  std::vector<std::string>* calls;
  std::vector<int> siteResults;  // AddSiteInfoEx answers in order; then the count of adds
  int board = 0;
  int right = 1;
  GENERALPROCEX2 general = nullptr;
  SETUPPROC setup = nullptr;
  TOOLSPROC tools = nullptr;
  EVENTPROC2 event2 = nullptr;
  CWnd* owner = nullptr;

  explicit ScriptedClient(std::vector<std::string>* log) : calls(log) {}
  // The owner is kept because the callbacks expect it as their first argument.
  void Initialize(CWnd* o) override { owner = o, Note("Initialize"); }
  void Uninitialize() override { Note("Uninitialize"); }
  void SetGeneralProcEx2(GENERALPROCEX2 p) override { general = p, Note("SetGeneralProcEx2"); }
  void SetToolsProc(TOOLSPROC p) override { tools = p, Note("SetToolsProc"); }
  void SetSoundProc(SOUNDPROC) override { Note("SetSoundProc"); }
  void SetEventProc2(EVENTPROC2 p) override { event2 = p, Note("SetEventProc2"); }
  void SetEventProc3(EVENTPROC3) override { Note("SetEventProc3"); }
  void SetSetupProc(SETUPPROC p) override { setup = p, Note("SetSetupProc"); }
  int SetSecurity(int n) override { return Note("SetSecurity", n), 1; }
  int AddSiteInfoEx(const char* name, const char* address, const char*, const char*, int method, unsigned p1,
                    unsigned p2, unsigned p3, unsigned p4, unsigned p7) override {
    // The two unnamed text arguments are left out of the log line.
    Note(std::string("AddSiteInfoEx ") + name + " " + address, static_cast<int>(method), static_cast<int>(p1),
         static_cast<int>(p2), static_cast<int>(p3), static_cast<int>(p4), static_cast<int>(p7));
    // Takes the scripted answers in turn, then the number of sites added so far. With {0, -1} the
    // third site would get 2; without a script the sites are numbered 0, 1, 2.
    const int result = adds < static_cast<int>(siteResults.size()) ? siteResults[static_cast<std::size_t>(adds)] : adds;
    ++adds;
    return result;
  }
  int SetLiveTimeOut(unsigned site, int on, int m, int sec) override { return Note("SetLiveTimeOut", site, on, m, sec), 1; }
  int SetNetOption(unsigned site, int o, int v) override { return Note("SetNetOption", site, o, v), 1; }
  int SetChannelInfo(unsigned c, unsigned site, int cam) override { return Note("SetChannelInfo", c, site, cam), 1; }
  void SetTextOverlayMode(int c, int on) override { Note("SetTextOverlayMode", c, on); }
  int StartChannel(int c, const char*, const char*, int stream) override { return Note("StartChannel", c, stream), 1; }
  void StopChannel(int c, int close) override { Note("StopChannel", c, close); }
  int RequestNextImageEx(unsigned site, int a, int b) override { return Note("RequestNextImageEx", site, a, b), 1; }
  int RequestChangeFastOnOffCamera(unsigned site, unsigned char* mask) override {
    // The mask is logged as text, so it has to end with a null character.
    return Note(std::string("RequestChangeFastOnOffCamera ") + reinterpret_cast<char*>(mask), site), 1;
  }
  int SetDivisionMultiCodec(unsigned site, int v) override { return Note("SetDivisionMultiCodec", site, v), 1; }
  int GetBoardType(unsigned) override { return board; }
  int GetUserAuthority(unsigned, unsigned) override { return right; }
  const char* GetCameraName(int) override { return "cam"; }
  int RequestPtzCommand(int, unsigned, int, int) override { return 1; }
  int RequestImageInfo(int, _tagCOLORHEADER*) override { return 1; }
  int RequestRelayInfo(int, int, int) override { return 1; }
  int SetSoundMode(int, int, unsigned, unsigned) override { return 1; }
  int CheckSetupLogin(unsigned site, const char*, const char*) override { return Note("CheckSetupLogin", site), 1; }
  int SetRegisterServer(const char* server, const char* name, int interval) override {
    return Note(std::string("SetRegisterServer ") + server + " " + name, interval), 1;
  }
  int StartNotify() override { return Note("StartNotify"), 1; }
  void StopNotify() override { Note("StopNotify"); }
  int RequestConnectIpFromServer(int site, char* address) override {
    // An address that no profile here contains, so a case can tell that it came from the server
    // question.
    std::strcpy(address, "10.7.7.7");
    return Note("RequestConnectIpFromServer", site), 1;
  }
  int GetMainNetworkVersion(unsigned) override { return 1011; }

  // Calls the view's callback directly on the test's own thread, with no sizes and no data. Its
  // effects, sent messages included, are in place when it returns. ConnectAll must have run
  // before, as it registers the callback.
  void General(int site, int code, int channel, int camera) {
    general(owner, site, code, channel, camera, 0, 0, nullptr, 0, nullptr, 0, nullptr, nullptr, nullptr, 0, 0, 0);
  }

 private:
  // Appends the numbers to the name with a space before each: Note("StartChannel", 0, 1) logs
  // "StartChannel 0 1". Without numbers the line is the name alone.
  template <typename... V>
  void Note(const std::string& what, V... values) {
    std::string line = what;
    ((line += " " + std::to_string(values)), ...);
    calls->push_back(line);
  }
  int adds = 0;
};

class ScriptedLiveViewTest : public LiveViewTest {
 protected:
  // A multi-site profile: site "A" (and "B") with the positions given.
  void MakeProfile(int sites) {
    // Frees the old array before the assignment below overwrites its pointer.
    CProfileStore().FreeSites(profile);
    profile = PROFILE_INFO{};
    std::strcpy(profile.user, "prof");
    profile.connection = 1;
    profile.siteCount = static_cast<uint16_t>(sites);
    profile.sites = sites ? new SITE_INFO[static_cast<std::size_t>(sites)]() : nullptr;
    for (int i = 0; i < sites; ++i) {
      SITE_INFO& s = profile.sites[i];
      // Keys run "A", "B" and so on. Position writes the same letter into siteKey, so a position's
      // index and key name the same site.
      s.key[0] = static_cast<char>('A' + i);
      std::snprintf(s.address, sizeof s.address, "10.0.0.%d", i + 1);
      // The first four and the last of these are the five port arguments of AddSiteInfoEx; the two
      // zeros between them are not passed on.
      const DWORD ports[kSitePorts] = {3000, 3001, 8800, 3003, 0, 0, 3007};
      std::memcpy(s.ports, ports, sizeof ports);
    }
    // In milliseconds: the switching case advances the clock by this much for each step.
    profile.general.switchInterval = 1000;
    profile.securityCode = 77;
  }
  // Places cameras of a site at position p. The channel table follows the positions in order, so
  // with {1} at position 0 and {2, 3} at position 1 the slots 0, 1 and 2 are cameras 1, 2 and 3.
  void Position(int p, int site, std::vector<uint8_t> cameras, int switching = 0) {
    POSITION_INFO& position = profile.positions[p];
    position.siteIndex = static_cast<uint16_t>(site);
    position.siteKey[0] = static_cast<char>('A' + site);
    position.cameraCount = static_cast<uint16_t>(cameras.size());
    std::copy(cameras.begin(), cameras.end(), position.cameras);
    position.switching = switching;
  }
  // The returned pointer stays valid as long as the view, which owns the client. Laying out before
  // connecting selects tile 0 and fixes the page, positions 0 to 3.
  ScriptedClient* Connect() {
    auto client = std::make_unique<ScriptedClient>(&calls);
    ScriptedClient* raw = client.get();
    MakeView(std::move(client));
    live->SetLayout(4, -1);
    live->ConnectAll();
    return raw;
  }
  // Destroyed before the base fixture's members, which is in order because TearDown has already
  // reset the view whose client writes here.
  std::vector<std::string> calls;
};

}  // namespace

TEST_F(ScriptedLiveViewTest, ConnectAllCallsTheClientInOrder) {
  MakeProfile(2);
  Position(0, 0, {1});
  Position(1, 1, {2, 3});
  profile.useIPServer = 1;
  std::strcpy(profile.ipServer.address, "10.9.9.9");
  std::strcpy(profile.ipServer.code, "shop");
  // In minutes; the client is given milliseconds, 2 * 60,000 = 120,000.
  profile.ipServer.notifyInterval = 2;
  profile.general.caption = kCaptionRecorderText;
  ASSERT_TRUE(WritePrivateProfileString("SYSTEM", "CONNECTTYPE", "1", kSettingsFile));
  auto client = std::make_unique<ScriptedClient>(&calls);
  client->siteResults = {0, -1};  // the second site is refused
  MakeView(std::move(client));
  live->ConnectAll();
  ASSERT_TRUE(WritePrivateProfileString("SYSTEM", "CONNECTTYPE", "0", kSettingsFile));
  // The callbacks are set before the first site is added, and the channels are bound before any is
  // started. SetChannelInfo takes slot, site and camera. The refused site's cameras still get
  // slots 1 and 2 and are started with the others, so slot numbers do not depend on the sites'
  // answers. The picture request goes once per site.
  const std::vector<std::string> expected = {
      "Initialize",
      "SetGeneralProcEx2",
      "SetToolsProc",
      "SetSoundProc",
      "SetEventProc2",
      "SetEventProc3",
      "SetSetupProc",
      "SetSecurity 77",
      "AddSiteInfoEx A 10.0.0.1 0 3000 3001 8800 3003 3007",
      "SetLiveTimeOut 0 1 0 50",
      "SetNetOption 0 1 0",
      "AddSiteInfoEx B 10.0.0.2 0 3000 3001 8800 3003 3007",  // refused: no time-out, no option
      "SetChannelInfo 0 0 1",
      "SetTextOverlayMode 0 1",
      "SetChannelInfo 1 1 2",
      "SetTextOverlayMode 1 1",
      "SetChannelInfo 2 1 3",
      "SetTextOverlayMode 2 1",
      "StartChannel 0 1",
      "StartChannel 1 1",
      "StartChannel 2 1",
      "RequestNextImageEx 0 0 0",
      "RequestNextImageEx 1 0 0",
      "SetRegisterServer 10.9.9.9 shop 120000",
      "StartNotify",
  };
  EXPECT_EQ(calls, expected);
}

TEST_F(ScriptedLiveViewTest, ProfileWithoutSitesStillListens) {
  MakeProfile(0);
  Connect();
  EXPECT_EQ(live->GetChannelCount(), 0);
  for (const auto& c : calls) {
    EXPECT_EQ(c.rfind("AddSiteInfoEx", 0), std::string::npos) << c;
    EXPECT_EQ(c.rfind("StartChannel", 0), std::string::npos) << c;
  }
  // Listening for events is started last and does not depend on having a site.
  EXPECT_EQ(calls.back(), "StartNotify");
}

TEST_F(ScriptedLiveViewTest, OutOfRangeCallbackValuesAreIgnored) {
  MakeProfile(1);
  Position(0, 0, {1});
  Position(1, 0, {2});
  ScriptedClient* client = Connect();
  client->General(0, QST_CONNECTED, -1, -1);
  ASSERT_TRUE(live->IsCameraUsable(0, 1));
  // A site's mask holds cameras 0 to 32 and the next site's begins 40 characters on, so camera 40
  // would fall outside this site's part.
  client->General(0, QST_STREAM_STOPPED, 0, 40);    // a camera beyond the mask
  client->General(0, QST_STREAM_STOPPED, 2000, 1);  // a slot beyond the table
  client->General(75, QST_CONNECTED, -1, -1);        // a site the client cannot have
  client->General(3, QST_CLOSED, -1, -1);            // a site the profile lacks
  // Position 1's channel shows that none of the four calls stopped a channel of the real site.
  EXPECT_TRUE(live->Channel(1).active);
  for (int c = 0; c < 33; ++c) EXPECT_TRUE(live->IsCameraUsable(0, c)) << c;
  // The camera's own notice still counts.
  client->General(0, QST_STREAM_STOPPED, 0, 1);
  EXPECT_FALSE(live->IsCameraUsable(0, 1));
  EXPECT_FALSE(live->Channel(0).active);
  EXPECT_TRUE(live->Channel(1).active);

  // A repeated connection state is reported once; tools answers get their
  // prefix, and only failures of them are reported.
  client->General(0, QST_CONNECTED, -1, -1);
  client->tools(client->owner, 0, QST_CONNECTED, -1, -1, nullptr, 0);
  client->tools(client->owner, 0, QST_LOGIN_REFUSED, -1, -1, nullptr, 0);
  // The comparison is exact, so it also shows that sites 75 and 3, the stopped streams and the
  // connected tools session left no record.
  EXPECT_EQ(parent.RecordTexts(),
            (std::vector<std::string>{Text(kTextConnected), Text(kTextToolsPrefix) + " " + Text(kTextLoginRefused)}));
}

// The main window reads sixteen relay states from an answer: a shorter one
// (a library of another revision, a damaged message) is not passed on.
TEST_F(ScriptedLiveViewTest, ShortRelayAnswerIsRefused) {
  MakeProfile(1);
  Position(0, 0, {1});
  ScriptedClient* client = Connect();
  ASSERT_EQ(live->GetSelectedTile(), 0);
  std::vector<int> states(32, 1);
  auto* data = reinterpret_cast<unsigned char*>(states.data());
  // In bytes: 0, 4, 60 and 63 where an int has four. The last is a single byte short of the
  // sixteen states, 64 bytes, that are accepted below.
  for (unsigned long length : {0ul, 4ul, 15 * sizeof(int), 16 * sizeof(int) - 1})
    client->tools(client->owner, 0, QST_TOOLS_RELAY, -1, -1, data, length);
  EXPECT_TRUE(parent.Messages(WM_LIVE_RELAY).empty());
  client->tools(client->owner, 0, QST_TOOLS_RELAY, -1, -1, data, 16 * sizeof(int));
  client->tools(client->owner, 0, QST_TOOLS_RELAY, -1, -1, data, 32 * sizeof(int));  // as the library sends
  EXPECT_EQ(parent.Messages(WM_LIVE_RELAY).size(), 2u);
}

TEST_F(ScriptedLiveViewTest, SecondTimeOutRestartsTheTenSecondWait) {
  MakeProfile(1);
  Position(0, 0, {1});
  // Made before the view, so that the timers the view sets run on this clock.
  dvr::testing::VirtualClock clock;
  ScriptedClient* client = Connect();
  auto starts = [&] { return std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("StartChannel", 0) == 0; }); };
  const auto before = starts();
  client->General(0, QST_LIVE_TIMEOUT, -1, -1);
  // The channel is stopped within the callback itself, and the later restart is left to the timer.
  EXPECT_EQ(calls.back(), "StopChannel 0 1");
  dvr::clock::Advance(6'000);
  PumpPending();
  client->General(0, QST_LIVE_TIMEOUT, -1, -1);
  // The first wait would have ended at 10 s. It is now 12 s, and since the second time-out came at
  // 6 s the restart is due at 16 s.
  dvr::clock::Advance(6'000);
  PumpPending();
  EXPECT_EQ(starts(), before);  // 12 s after the first, 6 s after the second
  dvr::clock::Advance(4'000);
  PumpPending();
  EXPECT_EQ(starts(), before + 1);
  // Twice the waiting time, enough for a repeating timer to show itself.
  dvr::clock::Advance(20'000);
  PumpPending();
  EXPECT_EQ(starts(), before + 1);  // once
  EXPECT_EQ(parent.CountText(Text(kTextLiveTimeOut)), 1);  // the repeat is the same state
}

TEST_F(ScriptedLiveViewTest, CameraSwitchingSkipsRefusedCameras) {
  MakeProfile(1);
  Position(0, 0, {1, 5, 9}, 1);
  Position(1, 0, {2, 3}, 1);
  dvr::testing::VirtualClock clock;
  ScriptedClient* client = Connect();
  EXPECT_EQ(live->Tile(0).GetSwitchState(), 1);
  client->General(0, QST_CONNECTED, -1, -1);
  // The slots follow the positions: 0 to 2 are cameras 1, 5 and 9, and 3 and 4 are cameras 2 and
  // 3.
  client->General(0, QST_STREAM_STOPPED, 1, 5);  // camera 5 is refused
  client->General(0, QST_STREAM_STOPPED, 3, 2);  // so are both of position 1
  client->General(0, QST_STREAM_STOPPED, 4, 3);
  // The view moves currentSlot in the profile it was given, so the camera on show is read from
  // there. currentSlot is an index into the position's cameras, not a channel slot.
  auto shown = [&] { return static_cast<int>(profile.positions[0].cameras[profile.positions[0].currentSlot]); };
  std::vector<int> cameras = {shown()};
  for (int tick = 0; tick < 3; ++tick) {
    dvr::clock::Advance(1000);
    PumpPending();
    cameras.push_back(shown());
  }
  // From camera 1 the step passes over the refused 5 to 9, then wraps to 1.
  EXPECT_EQ(cameras, (std::vector<int>{1, 9, 1, 9}));
  EXPECT_EQ(live->Tile(1).GetCaptionState(), kCaptionNoCamera);

  // Switching off stops the cycle.
  live->SetSwitching(0, 0);
  EXPECT_EQ(live->Tile(0).GetSwitchState(), 2);
  dvr::clock::Advance(1000);
  PumpPending();
  // A whole interval has passed, and the camera on show when switching went off has stayed.
  EXPECT_EQ(shown(), 9);
}

TEST_F(ScriptedLiveViewTest, StartVisibleStartsOnlyShownChannelsAndSkipsResetBoards) {
  MakeProfile(1);
  for (int p = 0; p < 8; ++p) Position(p, 0, {static_cast<uint8_t>(p)});
  ScriptedClient* client = Connect();  // split 4: positions 0 to 3 on the page
  calls.clear();
  // Changing the pacing starts the visible channels again, which is what the list below records.
  live->SetPtzPacing(3, 2);
  std::vector<std::string> starts;
  for (const auto& c : calls)
    if (c.rfind("StartChannel", 0) == 0 || c.rfind("RequestNextImageEx", 0) == 0) starts.push_back(c);
  // The speed is sent as ten times its value, 3 becoming 30, and the step unchanged. One request
  // follows each of the four starts and one more closes the round for the site. Positions 4 to 7
  // are off the page and do not appear.
  EXPECT_EQ(starts, (std::vector<std::string>{"StartChannel 0 1", "RequestNextImageEx 0 30 2", "StartChannel 1 1",
                                              "RequestNextImageEx 0 30 2", "StartChannel 2 1",
                                              "RequestNextImageEx 0 30 2", "StartChannel 3 1",
                                              "RequestNextImageEx 0 30 2", "RequestNextImageEx 0 30 2"}));
  // Board types 1 and 4 are reset and never started here.
  client->board = 4;
  calls.clear();
  live->StartVisible(0);
  for (const auto& c : calls) EXPECT_EQ(c.rfind("StartChannel", 0), std::string::npos) << c;
  for (const auto& c : calls) EXPECT_EQ(c.rfind("RequestNextImageEx", 0), std::string::npos) << c;
}

TEST_F(ScriptedLiveViewTest, MultiCodecFastCamerasAndTheSetupAnswer) {
  MakeProfile(2);
  Position(0, 0, {1});
  Position(1, 0, {2});
  Position(2, 1, {3});
  ScriptedClient* client = Connect();
  // Multi-site mode marks no camera and sends no mask.
  for (const auto& c : calls) EXPECT_EQ(c.rfind("RequestChangeFastOnOffCamera", 0), std::string::npos) << c;
  // The division goes once per run of one site's records on the page.
  ASSERT_TRUE(WritePrivateProfileString("SYSTEM", "CONNECTTYPE", "1", kSettingsFile));
  calls.clear();
  live->SetMultiCodec(4);
  // Positions 0 and 1 are both site 0 and give one call, and position 2 gives one for site 1.
  EXPECT_EQ(calls, (std::vector<std::string>{"SetDivisionMultiCodec 0 4", "SetDivisionMultiCodec 1 4"}));
  ASSERT_TRUE(WritePrivateProfileString("SYSTEM", "CONNECTTYPE", "0", kSettingsFile));
  calls.clear();
  live->SetMultiCodec(4);
  EXPECT_TRUE(calls.empty());

  // The setup login's answer is posted: accepted with the site and board.
  client->board = 7;
  client->setup(client->owner, 1, QST_SETUP_LOGIN_OK, nullptr, 0);
  client->setup(client->owner, 1, QST_LOGIN_REFUSED, nullptr, 0);
  client->setup(client->owner, 1, QST_CONNECTED, nullptr, 0);
  // The answers are posted, not sent, so they reach the parent only when the queue is pumped.
  PumpPending();
  auto answers = parent.Messages(WM_LIVE_SETUP_LOGIN);
  // Three callbacks but two answers: a mere connection says nothing yet about the login.
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].wParam, 1u);
  // The site is in the high word and the board type in the low one, here 1 * 65,536 + 7.
  EXPECT_EQ(answers[0].lParam, (1 << 16) | 7);
  EXPECT_EQ(answers[1].wParam, 0u);

  // Board, address and right questions.
  client->board = -1;
  // A board type of -1 is handed back to the caller, and at the same time a setup login is started
  // for that site.
  EXPECT_EQ(live->CheckBoard(1), -1);
  EXPECT_EQ(calls.back(), "CheckSetupLogin 1");
  char address[128];
  EXPECT_EQ(live->GetSiteAddress(0, address), 1);
  EXPECT_STREQ(address, "10.0.0.1");
  // With this method the address is asked from the server instead of being read from the profile,
  // which still says 10.0.0.2.
  profile.sites[1].method = 2;
  EXPECT_EQ(live->GetSiteAddress(1, address), 1);
  EXPECT_STREQ(address, "10.7.7.7");
  EXPECT_EQ(live->GetSiteAddress(2, address), 0);
  client->right = 0;
  EXPECT_EQ(live->HasImageRight(-1), 0);
  // The client would answer 1, so the 0 comes from the view, which does not pass the command on
  // without the right.
  EXPECT_EQ(live->SendPtz(-1, 1, 0, 0), 0);
}

// Thirty-six sites of 32 cameras would make 1,152 channels; the client has
// 1,024 slots, so the table stops there and the cameras beyond stay
// unconnected.
TEST_F(ScriptedLiveViewTest, TheChannelTableStopsAtTheClientsSlots) {
  MakeProfile(36);
  for (int p = 0; p < kProfilePositions; ++p) {
    Position(p, p, {});
    // A full count stands for the cameras 0 to 31, so the list of cameras may stay unset.
    profile.positions[p].cameraCount = kPositionCameras;  // all cameras
  }
  ScriptedClient* client = Connect();
  EXPECT_EQ(live->GetChannelCount(), kLiveSlots);
  int bound = 0;
  for (const auto& c : calls) bound += c.rfind("SetChannelInfo", 0) == 0;
  EXPECT_EQ(bound, kLiveSlots);
  // The first 32 sites fill the table: slot 31 * 32 + 31 = 1023 is the last camera of site 31.
  // Sites 32 to 35 get no channel.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "SetChannelInfo 1023 31 31"), calls.end());
  // The last slot's frames are counted within the table's counters (the
  // first frame's fast-camera request starts the frame count again).
  client->General(31, QST_CONNECTED, -1, -1);
  // The length of 100 is that of the frame; the picture data next to it is empty.
  for (int i = 0; i < 2; ++i)
    client->general(client->owner, 31, QST_PICTURE, 1023, 31, 0, 0, nullptr, 0, nullptr, 0, nullptr, nullptr,
                    nullptr, 100, 10, 1);
  EXPECT_EQ(live->GetFrameCount(), 1u);
  // Both frames count here, 2 * 100, although the frame counter was started again after the first.
  EXPECT_EQ(live->GetByteCount(), 200u);
}

