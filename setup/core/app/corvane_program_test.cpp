// The Corvane program run whole, headless, from a program folder in the
// test's system root: what ends it before any window, the skins' resource
// errors, and the runs that end by themselves after DVR_RUN_SECONDS. A run
// that ends at a failure ends with a non-zero status and says why on its
// error output; a normal Exit (driven on screen, e2e/) ends with 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/system_root.h"
#include "platform/kernel/mutex.h"
#include "platform/kernel/test_support.h"
#include "platform/ui/queue/pump.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_test_support.h"
#include "platform/testing/child_process.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int exitCode = -1;
  std::string errors;               // standard error: unanswered questions name their text
  std::vector<std::string> windows;  // snapshots of the windows shown
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The program installed as in a program folder of its own: the executable,
// its skin folder and its pictures.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = dvr::SystemRoot() / "program";
    const fs::path built = fs::path(CORVANE_PROGRAM).parent_path();
    fs::create_directories(folder_);
    fs::copy_file(CORVANE_PROGRAM, folder_ / "Corvane");
    fs::copy(built / "skin", folder_ / "skin", fs::copy_options::recursive);
    fs::copy_file(built / "corvane_splash.bmp", folder_ / "corvane_splash.bmp");
  }

  fs::path Skin(const char* name) const { return folder_ / "skin" / (std::string(name) + ".ini"); }
  // Cuts the skin's string table (everything from its [Strings] section on).
  void DropStrings(const char* name) const {
    std::string text = ReadAll(Skin(name));
    text.erase(text.find("[Strings]"));
    std::ofstream(Skin(name), std::ios::trunc) << text;
  }

  // Runs the program with `args`; windows still open after `seconds` are
  // saved and end the run. Messages sent to this thread's windows are
  // handled meanwhile.
  Outcome Run(const std::vector<std::string>& args, int seconds = 30) {
    const fs::path snapshots = dvr::SystemRoot() / "snapshots";
    fs::remove_all(snapshots);
    fs::create_directories(snapshots);
    const fs::path errors = dvr::SystemRoot() / "stderr.txt";
    dvr::testing::ChildProgram::Start start;
    start.env = dvr::testing::EnvironmentWith({"DVR_ROOT=" + dvr::SystemRoot().string(), "DVR_DISPLAY=headless",
                                               "DVR_RUN_SECONDS=" + std::to_string(seconds),
                                               "DVR_SNAPSHOT_DIR=" + snapshots.string()},
                                              {"DVR_"});
    start.argv = {(folder_ / "Corvane").string()};
    start.argv.insert(start.argv.end(), args.begin(), args.end());
    start.folder = folder_;
    start.errors = errors;
    dvr::testing::ChildProgram program(start);
    Outcome out;
    if (!program.Started()) return out;
    // Its own run deadline ends the program; a hung one is ended here so the
    // test fails instead of hanging.
    out.exitCode = program.WaitOrStop(120, [] { dvr::PumpFor(10); });
    if (out.exitCode < 0) {
      ADD_FAILURE() << "the program did not end";
      out.exitCode = program.Stop();
    }
    out.errors = ReadAll(errors);
    for (const auto& entry : fs::directory_iterator(snapshots)) out.windows.push_back(entry.path().filename());
    return out;
  }

  fs::path folder_;
};

bool Told(const Outcome& out, const std::string& text) {
  return out.errors.find("\": " + text + "\n") != std::string::npos;
}

// The reason the program gave on its error output as it ended.
bool Said(const Outcome& out, const std::string& why) {
  return out.errors.find("Corvane: " + why + "\n") != std::string::npos;
}

bool Shown(const Outcome& out, const std::string& title) {
  for (const auto& name : out.windows) {
    if (name.find("-" + title + ".png") != std::string::npos) return true;
  }
  return false;
}

std::vector<std::pair<UINT, WPARAM>> g_received;

LRESULT CALLBACK Caller(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= WM_USER) g_received.emplace_back(message, wParam);
  return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(ProgramTest, ASecondInstanceTellsItsCallerAndEndsBeforeAnyWindow) {
  // The first instance's marker.
  HANDLE first = CreateMutex(nullptr, TRUE, "Corvane");
  ASSERT_TRUE(first);
  const std::string cls = dvr::testing::RegisterTestClass("CorvaneCaller", Caller);
  HWND caller = CreateWindowEx(0, cls.c_str(), "caller", WS_POPUP, 0, 0, 10, 10, HWND(), nullptr, nullptr, nullptr);
  ASSERT_TRUE(caller);
  g_received.clear();

  const Outcome out = Run({"/H" + std::to_string(caller.value)});
  EXPECT_EQ(out.exitCode, 1);
  EXPECT_TRUE(Said(out, "another setup program is already running")) << out.errors;
  EXPECT_TRUE(out.windows.empty());
  EXPECT_EQ(g_received, (std::vector<std::pair<UINT, WPARAM>>{{0x4CA, 0}}));

  // Without a caller the second instance ends all the same.
  g_received.clear();
  const Outcome quiet = Run({"1"});
  EXPECT_EQ(quiet.exitCode, 1);
  EXPECT_TRUE(quiet.windows.empty());
  EXPECT_TRUE(g_received.empty());
  DestroyWindow(caller);
  ReleaseMutex(first);
  CloseHandle(first);
}

TEST_F(ProgramTest, WithoutLoginTheMainSkinsWindowRunsUntilTheRunEnds) {
  // A sanitized start on a loaded machine has been seen to take six seconds
  // before its first window; the run must outlast that with room to spare.
  const Outcome out = Run({"1"}, 20);
  EXPECT_EQ(out.exitCode, 0);
  EXPECT_TRUE(Shown(out, "DVR_Setting")) << out.errors;
  EXPECT_EQ(out.errors, "");
}

// A skin that cannot be loaded is told as the skin's error only when the
// skin library still answers that a launcher skin is loaded (ordinal 41);
// otherwise the strings' check follows and tells its own error. The skin
// library unloads the old skin before it loads, so a missing file ends in
// the strings' error.
TEST_F(ProgramTest, EachResourceErrorOnlyUnderItsCondition) {
  const std::string messages[] = {"Resource Error - LoginSkin", "Resource Error - LoginString",
                                  "Resource Error - 1", "Resource Error - 2"};
  const struct {
    const char* what;
    const char* skin;
    bool dropStrings;
    std::string message;
  } cases[] = {
      {"login skin missing", "LoginMSkin", false, "Resource Error - LoginString"},
      {"login skin without texts", "LoginMSkin", true, "Resource Error - LoginString"},
      {"main skin missing", "Corvane", false, "Resource Error - 2"},
      {"main skin without texts", "Corvane", true, "Resource Error - 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder_ / "skin");
    fs::copy(fs::path(CORVANE_PROGRAM).parent_path() / "skin", folder_ / "skin", fs::copy_options::recursive);
    if (c.dropStrings) {
      DropStrings(c.skin);
    } else {
      fs::remove(Skin(c.skin));
    }
    // Mode 2 skips the login, so the main skin follows the login skin at once.
    const Outcome out = Run({"/R127.0.0.1"});
    EXPECT_EQ(out.exitCode, 1);
    EXPECT_TRUE(Told(out, c.message)) << out.errors;
    EXPECT_TRUE(Said(out, c.skin == std::string("Corvane") ? "the main skin could not be loaded"
                                                           : "the login skin could not be loaded"))
        << out.errors;
    for (const std::string& other : messages) {
      if (other != c.message) {
        EXPECT_FALSE(Told(out, other)) << other;
      }
    }
    EXPECT_FALSE(Shown(out, "DVR_Setting"));
  }
}

// While the recorder's own program "Halbrek" runs on the machine, a mode-0
// start ends before any window. A Halbrek of another system root runs on
// another machine and stops nothing here: before, one seen anywhere on the
// host ended every mode-0 start of every test running beside it.
TEST_F(ProgramTest, ModeZeroEndsBeforeAnyWindowWhileTheRecordersProgramRuns) {
  const fs::path halbrek = dvr::SystemRoot() / "Halbrek";
  fs::copy_file("/bin/sleep", halbrek);
  const fs::path elsewhere = dvr::SystemRoot() / "another-machine";
  fs::create_directories(elsewhere);
  auto sleeper = [&](const fs::path& root) {
    dvr::testing::ChildProgram::Start start;
    start.argv = {halbrek.string(), "30"};
    start.env = dvr::testing::EnvironmentWith({"DVR_ROOT=" + root.string()}, {"DVR_ROOT="});
    return std::make_unique<dvr::testing::ChildProgram>(start);
  };
  {
    const auto other = sleeper(elsewhere);
    ASSERT_TRUE(other->Started());
    const Outcome beside = Run({}, 5);
    EXPECT_FALSE(beside.windows.empty()) << "another root's Halbrek";
  }
  const auto here = sleeper(dvr::SystemRoot());
  ASSERT_TRUE(here->Started());
  const Outcome out = Run({});
  here->Stop();
  EXPECT_EQ(out.exitCode, 1);
  EXPECT_TRUE(out.windows.empty()) << "not even the splash";
  // No message box: only the line that says why.
  EXPECT_EQ(out.errors, "Corvane: the recorder's program Halbrek is running\n");

  // Without it the same start shows its windows (the splash at least).
  const Outcome normal = Run({}, 5);
  EXPECT_FALSE(normal.windows.empty());
}

}  // namespace
