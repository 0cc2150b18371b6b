// GoogleTest main of every test binary: each test case runs in a fresh
// temporary system root, and the binary doubles as the child program of
// tests that need a second process (see child_process.h).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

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

}  // namespace

// A platform facility found something that fails the running test (a
// question no test answered, an answer no one asked for).
extern "C" void DvrReportTestFailure(const char* what) { ADD_FAILURE() << what; }

int main(int argc, char** argv) {
  // Tests never open real windows on a desktop unless a test asks for it.
  setenv("DVR_DISPLAY", "headless", 0);
  if (int code = 0; dvr::testing::RunChildIfAsked(&code)) return code;
  testing::InitGoogleTest(&argc, argv);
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
  return RUN_ALL_TESTS();
}
