// scripts/live run whole on the test's own build: the simulator with 16 live
// cameras and Lyskor logged in to it, headless and under a virtual X
// display; and the simulator ended with the viewer however the viewer ends.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cairo.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files/system_root.h"
#include "platform/testing/eventually.h"
#include "platform/testing/child_process.h"
#include "viewer/records/site_log_test_support.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Six ports of its own for each test process, so that tests running at once
// do not meet on one simulator's ports.
int PortBase() { return 20000 + static_cast<int>(::getpid() % 1500) * 8; }

// scripts/live (through `wrapper`, when given) on the built programs, in the
// test's system root, with `extra` environment variables.
class ScriptRun {
 public:
  ScriptRun(const std::vector<std::string>& wrapper, const std::vector<std::string>& extra)
      : snapshots(Made(dvr::SystemRoot() / "snapshots")),
        errors(dvr::SystemRoot() / "live.err"),
        script_(Start(wrapper, extra, snapshots, errors)) {
    EXPECT_TRUE(script_.Started());
  }

  pid_t Pid() const { return script_.Pid(); }
  // The exit status of the script, or -1 when it did not end within
  // `seconds` (it is then stopped).
  int Wait(int seconds) { return script_.WaitOrStop(seconds); }

  const fs::path snapshots;
  const fs::path errors;  // the script's standard error

 private:
  static fs::path Made(const fs::path& folder) {
    fs::create_directories(folder);
    return folder;
  }
  static dvr::testing::ChildProgram::Start Start(const std::vector<std::string>& wrapper,
                                                 const std::vector<std::string>& extra, const fs::path& snapshots,
                                                 const fs::path& errors) {
    dvr::testing::ChildProgram::Start start;
    std::vector<std::string> own = {"DVR_ROOT=" + dvr::SystemRoot().string(), "DVR_BUILD_DIR=" DVR_BINARY_DIR,
                                    "DVR_SNAPSHOT_DIR=" + snapshots.string(),
                                    "DVR_LIVE_PORT_BASE=" + std::to_string(PortBase()),
                                    // The notify port is fixed: another test's viewer could hear the events.
                                    "DVR_LIVE_EVENTS=0"};
    own.insert(own.end(), extra.begin(), extra.end());
    start.env = dvr::testing::EnvironmentWith(std::move(own), {"DVR_", "DISPLAY=", "WAYLAND_DISPLAY="});
    start.argv = wrapper;
    start.argv.emplace_back(DVR_SOURCE_DIR "/scripts/live");
    start.searchPath = true;
    start.output = "/dev/null";
    start.errors = errors;
    return start;
  }

  dvr::testing::ChildProgram script_;
};

// The process id the script reported for "live: <what> <pid>", 0 before it did.
pid_t ReportedPid(const ScriptRun& run, const std::string& what) {
  std::smatch m;
  const std::string text = ReadFile(run.errors);
  if (!std::regex_search(text, m, std::regex("live: " + what + " ([0-9]+)"))) return 0;
  return static_cast<pid_t>(std::stol(m[1]));
}

bool Gone(pid_t pid) { return pid > 0 && ::kill(pid, 0) == -1 && errno == ESRCH; }

bool Listening(int port) {
  int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool connected = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(s);
  return connected;
}

// The main window's picture among the saved ones: the 1024 x 768 one.
fs::path MainWindowPicture(const fs::path& snapshots) {
  for (const auto& entry : fs::directory_iterator(snapshots)) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(entry.path().c_str());
    const bool main = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS && cairo_image_surface_get_width(s) == 1024 &&
                      cairo_image_surface_get_height(s) == 768;
    cairo_surface_destroy(s);
    if (main) return entry.path();
  }
  return {};
}

// The video area of the main window in the default skin ("Rect=l,t,r,b" of
// its element 3 in set 1).
bool VideoArea(int* left, int* top, int* right, int* bottom) {
  std::istringstream ini(ReadFile(DVR_SOURCE_DIR "/skin/DezAded.ini"));
  std::string line;
  bool in = false;
  while (std::getline(ini, line)) {
    if (!line.empty() && line[0] == '[') in = line.rfind("[Set1.3]", 0) == 0;
    if (in && std::sscanf(line.c_str(), "Rect=%d,%d,%d,%d", left, top, right, bottom) == 4) return true;
  }
  return false;
}

// What a tile shows, from the lower half of its picture (below its number
// and its camera's mark): a moving test picture has many colours, none of
// them most of the area; the idle logo and the blue "VIDEO LOSS" fill are a
// few colours, one of them most of the area.
struct TileLook {
  int colours = 0;
  double mostCommonShare = 0;
  double mean[3] = {};
};

TileLook Look(cairo_surface_t* s, int left, int top, int right, int bottom) {
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  std::vector<std::uint32_t> pixels;
  TileLook look;
  for (int y = (top + bottom) / 2; y < bottom - 4; ++y)
    for (int x = left + 4; x < right - 4; ++x) {
      std::uint32_t p;
      std::memcpy(&p, data + y * stride + x * 4, 4);
      p &= 0xffffff;
      pixels.push_back(p);
      for (int c = 0; c < 3; ++c) look.mean[c] += (p >> (8 * c)) & 0xff;
    }
  if (pixels.empty()) return look;
  for (double& m : look.mean) m /= static_cast<double>(pixels.size());
  std::sort(pixels.begin(), pixels.end());
  std::size_t longest = 0;
  for (std::size_t i = 0; i < pixels.size();) {
    std::size_t j = i;
    while (j < pixels.size() && pixels[j] == pixels[i]) ++j;
    longest = std::max(longest, j - i);
    ++look.colours;
    i = j;
  }
  look.mostCommonShare = static_cast<double>(longest) / static_cast<double>(pixels.size());
  return look;
}

// Each of the 16 tiles of the main window's picture shows a live picture,
// and tiles 1 and 2 show different cameras (each camera has a hue of its own).
void ExpectSixteenLiveTiles(const fs::path& picture) {
  int left = 0, top = 0, right = 0, bottom = 0;
  ASSERT_TRUE(VideoArea(&left, &top, &right, &bottom));
  cairo_surface_t* s = cairo_image_surface_create_from_png(picture.c_str());
  ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
  std::vector<TileLook> looks;
  for (int p = 0; p < 16; ++p) {
    const int w = (right - left) / 4, h = (bottom - top) / 4;
    const int x = left + (p % 4) * w, y = top + (p / 4) * h;
    looks.push_back(Look(s, x, y, x + w, y + h));
    EXPECT_GE(looks.back().colours, 64) << "tile " << p + 1 << " of " << picture;
    EXPECT_LT(looks.back().mostCommonShare, 0.5) << "tile " << p + 1 << " of " << picture;
  }
  cairo_surface_destroy(s);
  double difference = 0;
  for (int c = 0; c < 3; ++c) difference = std::max(difference, std::abs(looks[0].mean[c] - looks[1].mean[c]));
  EXPECT_GT(difference, 30) << "tiles 1 and 2 look alike in " << picture;
}

// The viewer's own run deadline, at which its window is saved: sixteen
// sanitized decoders on a machine loaded four times over have been seen to
// need more than six seconds before the last tile's first picture.
constexpr const char* kLiveRun = "DVR_RUN_SECONDS=15";

TEST(LiveScript, HeadlessTheViewerShowsSixteenCamerasAndTheSimulatorEndsWithIt) {
  ScriptRun run({}, {"DVR_DISPLAY=headless", kLiveRun});
  ASSERT_EQ(run.Wait(120), 0) << ReadFile(run.errors);
  const fs::path picture = MainWindowPicture(run.snapshots);
  ASSERT_FALSE(picture.empty()) << ReadFile(run.errors);
  ExpectSixteenLiveTiles(picture);
  EXPECT_GE(lyskor::testing::ConnectRecords("Demo"), 1);
  EXPECT_TRUE(Gone(ReportedPid(run, "simulator"))) << ReadFile(run.errors);
  EXPECT_FALSE(Listening(PortBase()));
}

// A viewer that crashes, and a script that is interrupted, leave no
// simulator running; an interrupted script ends its viewer too.
TEST(LiveScript, NoSimulatorOutlivesTheRun) {
  {
    ScriptRun run({}, {"DVR_DISPLAY=headless", "DVR_RUN_SECONDS=100"});
    ASSERT_TRUE(dvr::testing::Eventually([&] { return ReportedPid(run, "Lyskor") > 0; }, 60)) << ReadFile(run.errors);
    const pid_t simulator = ReportedPid(run, "simulator");
    ::kill(ReportedPid(run, "Lyskor"), SIGKILL);
    EXPECT_NE(run.Wait(30), 0);
    EXPECT_TRUE(Gone(simulator));
  }
  {
    ScriptRun run({}, {"DVR_DISPLAY=headless", "DVR_RUN_SECONDS=100"});
    ASSERT_TRUE(dvr::testing::Eventually([&] { return ReportedPid(run, "Lyskor") > 0; }, 60)) << ReadFile(run.errors);
    ::kill(run.Pid(), SIGTERM);
    EXPECT_EQ(run.Wait(30), 143);
    EXPECT_TRUE(Gone(ReportedPid(run, "simulator")));
    EXPECT_TRUE(Gone(ReportedPid(run, "Lyskor")));
    EXPECT_FALSE(Listening(PortBase()));
  }
}

TEST(LiveScript, UnderAnXDisplayTheWindowOpensWithLiveTiles) {
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb is missing: no windowed run";
  ScriptRun run({DVR_SOURCE_DIR "/scripts/xvfb_exec"},
                        {"DVR_DISPLAY=sdl", kLiveRun});
  ASSERT_EQ(run.Wait(120), 0) << ReadFile(run.errors);
  const fs::path picture = MainWindowPicture(run.snapshots);
  ASSERT_FALSE(picture.empty()) << ReadFile(run.errors);
  ExpectSixteenLiveTiles(picture);
  EXPECT_TRUE(Gone(ReportedPid(run, "simulator")));
}

}  // namespace
