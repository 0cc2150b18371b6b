// GoogleTest main of every test binary: each test case runs in a fresh
// temporary system root, and the binary doubles as the child program of
// tests that need a second process (see child_process.h).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

#include "platform/base/clock.h"
#include "platform/testing/child_process.h"
#include "platform/testing/test_hooks.h"

namespace {

class FreshRootPerTest : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo&) override {
    std::string pattern = (std::filesystem::temp_directory_path() / "dvr-test-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    if (!made) std::abort();
    root_ = made;
    setenv("DVR_ROOT", made, 1);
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

// The threads of this process, as the kernel lists them.
int ThreadCount() {
  std::error_code ec;
  int count = 0;
  for (std::filesystem::directory_iterator it("/proc/self/task", ec), end; !ec && it != end; it.increment(ec)) ++count;
  return count;
}

// LeakSanitizer stops every thread at exit to look for leaks; a thread still
// tearing itself down then (a library's worker ending with its session) has
// crashed its tracer. Threads on their way out get a moment to finish: the
// wait ends when only this thread is left or the count has stayed the same
// for 20 ms, and never lasts more than 250 ms.
void LetEndingThreadsFinish() {
  using namespace std::chrono_literals;
  const auto deadline = std::chrono::steady_clock::now() + 250ms;
  int last = ThreadCount();
  int steady = 0;
  while (last > 1 && steady < 4 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(5ms);
    const int now = ThreadCount();
    steady = now == last ? steady + 1 : 0;
    last = now;
  }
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
  testing::UnitTest::GetInstance()->listeners().Append(new FreshRootPerTest);
  const int result = RUN_ALL_TESTS();
  LetEndingThreadsFinish();
  return result;
}
