// The Lyskor program run whole and headless from a program folder in the
// test's system root: without a complete command line and with no profile
// it opens the login window, with one it opens the main window on the site;
// the run's end saves the open windows as pictures.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/files/host_path.h"
#include "platform/files/system_root.h"
#include "platform/testing/child_process.h"
#include "tools/recorder-sim/live_push.h"
#include "tools/recorder-sim/recorder_sim.h"

namespace {

namespace fs = std::filesystem;

// Width and height from a PNG file's header (0, 0 when it is none).
std::pair<int, int> PngSize(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string head((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (head.size() < 24 || head.compare(1, 3, "PNG") != 0) return {0, 0};
  auto number = [&](size_t at) {
    return (static_cast<unsigned char>(head[at]) << 24) | (static_cast<unsigned char>(head[at + 1]) << 16) |
           (static_cast<unsigned char>(head[at + 2]) << 8) | static_cast<unsigned char>(head[at + 3]);
  };
  return {static_cast<int>(number(16)), static_cast<int>(number(20))};
}

// Runs the program from a program folder of the test's root for `seconds`
// with `args` (and `env` beside the run's own variables); the windows it had
// open at the end are saved as pictures, whose paths this answers.
std::vector<fs::path> RunProgram(std::vector<std::string> args, int seconds, std::vector<std::string> env = {}) {
  const fs::path folder = dvr::SystemRoot() / "program";
  const fs::path built = fs::path(LYSKOR_PROGRAM).parent_path();
  fs::create_directories(folder);
  fs::copy_file(LYSKOR_PROGRAM, folder / "Lyskor", fs::copy_options::overwrite_existing);
  fs::copy(built / "skin", folder / "skin", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  const fs::path snapshots = dvr::SystemRoot() / "snapshots";
  fs::create_directories(snapshots);

  dvr::testing::ChildProgram::Start start;
  env.insert(env.end(), {"DVR_ROOT=" + dvr::SystemRoot().string(), "DVR_DISPLAY=headless",
                         "DVR_RUN_SECONDS=" + std::to_string(seconds), "DVR_SNAPSHOT_DIR=" + snapshots.string()});
  start.env = dvr::testing::EnvironmentWith(env, {"DVR_"});
  start.argv = std::move(args);
  start.argv.insert(start.argv.begin(), (folder / "Lyskor").string());
  start.folder = folder;
  dvr::testing::ChildProgram program(start);
  EXPECT_TRUE(program.Started());
  if (!program.Started()) return {};
  const int status = program.WaitOrStop(120);
  if (status < 0) ADD_FAILURE() << "the program did not end";
  EXPECT_EQ(status, 0);
  std::vector<fs::path> windows;
  for (const auto& entry : fs::directory_iterator(snapshots)) windows.push_back(entry.path());
  return windows;
}

// The run's deadline, at which its windows are saved: a sanitized start on a
// loaded machine has been seen to take six seconds before its first window.
constexpr int kRunSeconds = 15;

TEST(LyskorProgram, WithoutACompleteCommandLineTheLoginWindowOpens) {
  const std::vector<fs::path> windows = RunProgram({"/Dsite", "/A10.0.0.1"}, kRunSeconds);  // incomplete
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_NE(windows[0].filename().string().find("-Lyskor.png"), std::string::npos) << windows[0];
  // The login window takes the size of its skin element.
  EXPECT_EQ(PngSize(windows[0]), std::make_pair(320, 230));
}

// A complete command line opens the main window on that one site, which
// connects to the recorder and logs the connection in the profile's log.
TEST(LyskorProgram, ACompleteCommandLineOpensTheMainWindowOnTheSite) {
  recorder_sim::Options options;
  for (auto& account : options.accounts) account.security = 0;  // no security code stored
  recorder_sim::RecorderSim sim(options);
  ASSERT_TRUE(sim.Start());
  using recorder_sim::Port;
  const std::vector<fs::path> windows =
      RunProgram({"/Dfront", "/A127.0.0.1", "/Uadmin", "/Padmin", "/1" + std::to_string(sim.port(Port::kLive)),
                  "/2" + std::to_string(sim.port(Port::kTools)), "/3" + std::to_string(sim.port(Port::kSound)),
                  "/4" + std::to_string(sim.port(Port::kSetup)), "/5" + std::to_string(sim.port(Port::kLive2))},
                 kRunSeconds);
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(PngSize(windows[0]), std::make_pair(1024, 768));
  EXPECT_GE(sim.Accepted(Port::kLive), 1);
  fs::path log;
  ASSERT_TRUE(dvr::HostPath("c:\\NET_front.log", &log));
  std::ifstream in(log, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GE(bytes.size(), 404u);
  EXPECT_EQ(bytes.substr(104, 9), std::string("Connected"));
}

// A measuring run names a file in DVR_SHOWN_COUNT: the program keeps there
// the number of pictures its tiles showed, each counted once however often
// its tile paints, so never more than the recorder sent.
TEST(LyskorProgram, TheNamedFileCountsThePicturesShown) {
  const recorder_sim::LiveStream stream{.width = 176, .height = 144, .frames = 30, .fps = 30, .gop = 30};
  auto frames = recorder_sim::LiveCameraFrames(stream, 2);
  if (frames.empty()) GTEST_SKIP() << "no H.264 encoder";
  recorder_sim::Options options;
  for (auto& account : options.accounts) account.security = 0;
  recorder_sim::RecorderSim sim(options);
  ASSERT_TRUE(sim.Start());
  sim.SetLiveLoop({frames, stream.fps});
  using recorder_sim::Port;
  const fs::path counter = dvr::SystemRoot() / "shown";
  RunProgram({"/Dfront", "/A127.0.0.1", "/Uadmin", "/Padmin", "/1" + std::to_string(sim.port(Port::kLive)),
              "/2" + std::to_string(sim.port(Port::kTools)), "/3" + std::to_string(sim.port(Port::kSound)),
              "/4" + std::to_string(sim.port(Port::kSetup)), "/5" + std::to_string(sim.port(Port::kLive2))},
             kRunSeconds, {"DVR_SHOWN_COUNT=" + counter.string()});
  std::ifstream in(counter, std::ios::binary);
  unsigned char bytes[8] = {};
  ASSERT_TRUE(in.read(reinterpret_cast<char*>(bytes), sizeof bytes)) << "no counter in " << counter;
  std::uint64_t shown = 0;
  for (int i = 7; i >= 0; --i) shown = shown << 8 | bytes[i];  // little-endian
  EXPECT_GT(shown, 0u);
  EXPECT_LE(shown, sim.LiveFramesSent(0) + sim.LiveFramesSent(1));
}

}  // namespace
