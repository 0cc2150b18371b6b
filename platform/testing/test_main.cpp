// GoogleTest main of every test binary: each test case runs in a fresh
// temporary system root, and the binary doubles as the child program of
// tests that need a second process (see child_process.h).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

#include "platform/base/clock.h"
#include "platform/files/system_root.h"
#include "platform/testing/child_process.h"
#include "platform/testing/test_hooks.h"

namespace {

// Mirrors `from` into `to`: folders made, files linked.
void MirrorFolder(const std::filesystem::path& from, const std::filesystem::path& to, bool top) {
  std::error_code ec;
  std::filesystem::create_directories(to, ec);
  for (const auto& entry : std::filesystem::directory_iterator(from, ec)) {
    const std::string name = entry.path().filename().string();
    if (top && (name == "CMakeFiles" || name == "fuzz" || !DvrTestSharesProgramFolderEntry(name.c_str()))) continue;
    if (entry.is_directory(ec) && !entry.is_symlink(ec)) {
      MirrorFolder(entry.path(), to / name, false);
    } else {
      std::filesystem::create_symlink(entry.path(), to / name, ec);
    }
  }
}

class FreshRootPerTest : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo&) override {
    std::string pattern = (std::filesystem::temp_directory_path() / "dvr-test-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    if (!made) std::abort();
    root_ = made;
    setenv("DVR_ROOT", made, 1);
    if (DvrTestSharesProgramFolderEntry) {
      // The build's folder, not one a previous case set.
      unsetenv("DVR_PROGRAM_FOLDER");
      // Named as the build's folder is: programs started from it see the
      // same folder name as in a run from the build.
      const std::filesystem::path build = dvr::ProgramFolderHost();
      const std::filesystem::path own = root_ / "program" / build.filename();
      MirrorFolder(build, own, true);
      setenv("DVR_PROGRAM_FOLDER", own.c_str(), 1);
    }
  }
  void OnTestEnd(const testing::TestInfo& info) override {
    if (DvrTestCaseEnded) DvrTestCaseEnded();
    // A test that switched to virtual time must not leave the next one in it.
    if (dvr::clock::IsVirtual()) dvr::clock::UseRealTime();
    if (std::getenv("DVR_KEEP_ROOT") && info.result()->Failed()) {
      std::fprintf(stderr, "kept system root %s\n", root_.c_str());
      return;
    }
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

 private:
  std::filesystem::path root_;
};

// DVR_TEST_COST_LOG names a file that gets one line per run of a test
// binary: its name and filter, the processor seconds it and the children it
// waited for spent, and its seconds on the wall clock. scripts/test sums it
// up, so that a stage's log shows which suites cost the most and which
// mostly wait.
class CostLog : public testing::EmptyTestEventListener {
 public:
  explicit CostLog(std::string path, std::string program)
      : path_(std::move(path)), program_(std::move(program)), start_(std::chrono::steady_clock::now()) {}
  void OnTestProgramEnd(const testing::UnitTest&) override {
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    const double cpu = Seconds(RUSAGE_SELF) + Seconds(RUSAGE_CHILDREN);
    char line[512];
    const int n = std::snprintf(line, sizeof line, "%s %s %.2f %.2f\n", program_.c_str(),
                                GTEST_FLAG_GET(filter).c_str(), cpu, wall);
    // One write of a short line with O_APPEND: lines of binaries that end
    // at the same moment do not mix.
    const int fd = open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 || n <= 0) return;
    [[maybe_unused]] const ssize_t written = write(fd, line, static_cast<size_t>(std::min<int>(n, sizeof line - 1)));
    close(fd);
  }

 private:
  static double Seconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  }
  std::string path_, program_;
  std::chrono::steady_clock::time_point start_;
};

// DVR_TEST_STACKS_AFTER: seconds after which a run that has not ended
// shows where each of its threads is (ctest sets it a minute before the
// run's time-out, when ctest would kill it without a word). A hang that
// comes only now and then on a busy machine then says where it hung.
void ShowStacksIfStillRunning() {
  const char* after = std::getenv("DVR_TEST_STACKS_AFTER");
  const long seconds = after ? std::strtol(after, nullptr, 10) : 0;
  if (seconds <= 0) return;
  std::thread([seconds] {
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    // gdb runs as this process's child, which a restricted ptrace would
    // not let look at its parent.
    ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
    std::fprintf(stderr, "still running after %ld s\n", seconds);
    dvr::testing::ShowStacksOfTree(::getpid());
  }).detach();
}

}  // namespace

// A platform facility found something that fails the running test (a
// question no test answered, an answer no one asked for).
extern "C" void DvrReportTestFailure(const char* what) { ADD_FAILURE() << what; }

int main(int argc, char** argv) {
  // Tests never open real windows on a desktop unless a test asks for it.
  setenv("DVR_DISPLAY", "headless", 0);
  if (int code = 0; dvr::testing::RunChildIfAsked(&code)) return code;
  testing::InitGoogleTest(&argc, argv);
  ShowStacksIfStillRunning();
  // DVR_TEST_LEAVE_OUT: cases a CI stage leaves out by name (scripts/test
  // says why for each), ':'-separated GoogleTest patterns added to the
  // excluded part of whatever filter the run was given.
  if (const char* leaveOut = std::getenv("DVR_TEST_LEAVE_OUT"); leaveOut && *leaveOut) {
    std::string filter = GTEST_FLAG_GET(filter);
    filter += filter.find('-') == std::string::npos ? "-" : ":";
    filter += leaveOut;
    GTEST_FLAG_SET(filter, filter);
  }
  testing::UnitTest::GetInstance()->listeners().Append(new FreshRootPerTest);
  if (const char* costLog = std::getenv("DVR_TEST_COST_LOG"); costLog && *costLog) {
    testing::UnitTest::GetInstance()->listeners().Append(
        new CostLog(costLog, std::filesystem::path(argv[0]).filename().string()));
  }
  return RUN_ALL_TESTS();
}
