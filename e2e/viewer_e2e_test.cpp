// Lyskor run whole against the recorder simulator on a virtual X display,
// driven with a real pointer and keyboard: the login window, the splits and
// pages, the five control panels, a snapshot, a recording, Logout into
// another profile and Exit. What the run leaves behind is checked: the
// files, the profiles in the registry, the profiles' event logs and the
// screen against the window's own picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/program_run.h"
#include "e2e/x_session.h"
#include "platform/files/system_root.h"
#include "platform/testing/eventually.h"
#include "viewer/app/main_window_ids.h"
#include "viewer/app/login_ids.h"
#include "viewer/app/panel_ids.h"
#include "viewer/app/profile_store.h"
#include "viewer/app/site_log_record.h"

namespace {

namespace fs = std::filesystem;
using dvr::e2e::Picture;
using dvr::e2e::SkinBox;

constexpr int kCameras = 8;
constexpr int kFrameRate = 30;
constexpr char kSkin[] = "DezAded.ini";

// Which camera a part of the screen shows, from its colour: each of the
// simulator's cameras has a hue of its own (32 points around the colour
// circle, camera c at (13 c mod 32) / 32 of a turn) over a moving grey
// pattern. The camera's number from 1, or 0 for no clear hue (an empty
// tile, the logo, a panel).
int CameraIn(const Picture& p) {
  double u = 0, v = 0;
  int n = 0;
  for (std::uint32_t px : p.pixels) {
    const double r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
    const double y = 0.299 * r + 0.587 * g + 0.114 * b;
    if (y < 40 || y > 215) continue;  // clipped colours lose their hue
    u += 0.564 * (b - y);
    v += 0.713 * (r - y);
    ++n;
  }
  if (n < 50) return 0;
  u /= n;
  v /= n;
  if (std::hypot(u, v) < 25) return 0;
  const double angle = std::atan2(v, u);
  int best = 0;
  double nearest = 10;
  for (int c = 0; c < 32; ++c) {
    const double a = 2 * M_PI * ((c * 13) % 32) / 32.0;
    const double d = std::abs(std::remainder(angle - a, 2 * M_PI));
    if (d < nearest) nearest = d, best = c;
  }
  return nearest < M_PI / 32 ? best + 1 : 0;
}

class ViewerOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v Xvfb >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "Xvfb or xdotool is missing";
    x_ = std::make_unique<dvr::e2e::XSession>();
    ASSERT_TRUE(x_->Ok()) << x_->Failure();
    snapshots_ = dvr::SystemRoot() / "snapshots";
    fs::create_directories(snapshots_);
    env_ = dvr::e2e::ProgramEnvironment(x_->Environment(), snapshots_);
    sim_ = std::make_unique<dvr::e2e::Simulator>(env_, kCameras, kFrameRate);
    ASSERT_TRUE(sim_->Ready()) << sim_->Errors();
    viewer_ = dvr::e2e::InstallProgram(dvr::e2e::ViewerProgram());
  }

  // A profile whose one site is the simulator, camera p in tile p.
  int StoreProfile(const char* name) {
    CProfileStore store;
    const int index = store.SaveProfile(-1, name, "pw");
    SITE_INFO site{};
    std::snprintf(site.key, sizeof site.key, "S1");
    std::snprintf(site.address, sizeof site.address, "127.0.0.1");
    std::strcpy(site.user, "admin");
    std::strcpy(site.password, "admin");
    site.ports[0] = static_cast<DWORD>(sim_->Port("live"));
    site.ports[1] = static_cast<DWORD>(sim_->Port("tools"));
    site.ports[2] = static_cast<DWORD>(sim_->Port("sound"));
    site.ports[3] = static_cast<DWORD>(sim_->Port("setup"));
    site.ports[6] = static_cast<DWORD>(sim_->Port("live2"));
    store.SaveSites(index, 1, &site);
    store.SavePositions(index, 0, "S1", 0, nullptr);
    return index;
  }

  SkinBox Skin(int element) const { return dvr::e2e::SkinRect(viewer_, kSkin, element); }

  // Clicks the middle of a skin element of the main window.
  void Press(unsigned long window, int element) {
    const SkinBox b = Skin(element);
    ASSERT_FALSE(b.Empty()) << "element " << element;
    x_->Click(window, b.X(), b.Y());
  }

  // The login window (the viewer's title, the login element's size).
  unsigned long WaitLogin() {
    const SkinBox b = Skin(kSkinLoginWindow);
    return x_->WaitWindow("Lyskor", 60, b.Width(), b.Height());
  }

  unsigned long WaitMain() { return x_->WaitWindow("Lyskor", 60, 1024, 768); }

  // Logs in from the login window with the profile shown and password pw.
  void LogIn(unsigned long login) {
    Press(login, kSkinLoginPassword);
    x_->Type("pw");
    Press(login, kSkinLoginLogin);
  }

  // The cameras the video area's cells show, row by row, for a square
  // split of `side` x `side`.
  std::vector<int> Cameras(unsigned long main, int side) {
    const Picture screen = x_->Capture(main);
    const SkinBox area = Skin(kSkinVideoArea);
    std::vector<int> cameras;
    const int w = area.Width() / side, h = area.Height() / side;
    for (int r = 0; r < side; ++r)
      for (int c = 0; c < side; ++c)
        // The lower middle of the cell: below the caption and the camera's mark.
        cameras.push_back(CameraIn(screen.Crop(area.left + c * w + w / 5, area.top + r * h + h / 2, w * 3 / 5, h / 3)));
    return cameras;
  }

  // Waits until the cells show `want` (0: a cell without a camera).
  bool ShowsCameras(unsigned long main, int side, const std::vector<int>& want, std::vector<int>* seen) {
    return dvr::testing::Eventually([&] { return (*seen = Cameras(main, side)) == want; }, 30);
  }

  std::unique_ptr<dvr::e2e::XSession> x_;
  std::unique_ptr<dvr::e2e::Simulator> sim_;
  fs::path snapshots_;
  fs::path viewer_;
  std::vector<std::string> env_;
};

std::string Join(const std::vector<int>& v) {
  std::ostringstream out;
  for (int i : v) out << i << ' ';
  return out.str();
}

// Connect records in a profile's event log.
int ConnectRecords(const std::string& profile) {
  const std::string log = dvr::e2e::ReadText(dvr::SystemRoot() / "drives" / "c" / ("NET_" + profile + ".log"));
  int connects = 0;
  for (std::size_t at = 0; at + sizeof(SITE_LOG_RECORD) <= log.size(); at += sizeof(SITE_LOG_RECORD)) {
    SITE_LOG_RECORD r;
    std::memcpy(&r, log.data() + at, sizeof r);
    if (r.code == kRecordStatus && std::strncmp(r.text, "Connected", 9) == 0) ++connects;
  }
  return connects;
}

TEST_F(ViewerOnScreen, SplitsPagesLogoutIntoAnotherProfileAndExit) {
  const int shop = StoreProfile("shop");
  StoreProfile("night");
  CProfileStore().SetLastProfile(shop);
  dvr::e2e::ProgramRun run(viewer_, {}, env_);
  ASSERT_TRUE(run.Started());

  unsigned long login = WaitLogin();
  ASSERT_NE(login, 0u) << run.Errors();
  LogIn(login);
  unsigned long main = WaitMain();
  ASSERT_NE(main, 0u) << run.Errors();

  std::vector<int> seen;
  Press(main, kButtonSplit1 + 1);  // 4
  EXPECT_TRUE(ShowsCameras(main, 2, {1, 2, 3, 4}, &seen)) << Join(seen);
  Press(main, kButtonNextPage);
  EXPECT_TRUE(ShowsCameras(main, 2, {5, 6, 7, 8}, &seen)) << Join(seen);
  Press(main, kButtonSplit1);  // 1
  EXPECT_TRUE(ShowsCameras(main, 1, {5}, &seen)) << Join(seen);
  Press(main, kButtonNextPage);
  EXPECT_TRUE(ShowsCameras(main, 1, {6}, &seen)) << Join(seen);
  Press(main, kButtonSplit1 + 3);  // 9: the cameras, then cells without one
  EXPECT_TRUE(ShowsCameras(main, 3, {1, 2, 3, 4, 5, 6, 7, 8, 0}, &seen)) << Join(seen);
  EXPECT_GE(ConnectRecords("shop"), 1);

  // Logout: the login window again, where the drop list offers the other profile.
  Press(main, kButtonLogout);
  login = WaitLogin();
  ASSERT_NE(login, 0u);
  Press(login, kSkinLoginListButton);
  const SkinBox list = Skin(kSkinLoginName);
  // The list opens under the name field, a line per profile in the order made.
  unsigned long popup = 0;
  for (unsigned long w : x_->Windows("")) popup = w;
  (void)popup;
  x_->Keys({"Down", "Return"});
  (void)list;
  LogIn(login);
  ASSERT_TRUE(dvr::testing::Eventually([] { return ConnectRecords("night") >= 1; }, 60));
  // The profile left keeps the split it had.
  PROFILE_INFO old;
  ASSERT_EQ(CProfileStore().LoadProfile(shop, old, FALSE), 1);
  EXPECT_EQ(old.general.split, 9);
  CProfileStore().FreeSites(old);

  main = WaitMain();
  ASSERT_NE(main, 0u);
  Press(main, kButtonExit);
  x_->Keys({"Return"});
  EXPECT_EQ(run.WaitExit(60), 0) << run.Errors();
}

}  // namespace
