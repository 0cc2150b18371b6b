// The crash handler in child processes that really fault.
#include "viewer/app/crash_handler.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/files/host_path.h"
#include "platform/testing/child_process.h"
#include "platform/testing/eventually.h"
#include "viewer/app/lyskor_app.h"

namespace {

namespace fs = std::filesystem;

// Writes to a page that allows no access: a fault no sanitizer steps in for.
[[noreturn]] void Fault() {
  void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  *static_cast<volatile int*>(page) = 1;
  std::abort();  // not reached
}

DVR_TEST_CHILD(FaultAfterTheReportIsSet) {
  CLyskorApp app;
  SetErrorReport(&app);
  Fault();
}

DVR_TEST_CHILD(FaultBeforeTheReportIsSet) {
  CLyskorApp app;
  Fault();
}

// The child's exit status (128 + signal when a signal ended it); -1 when it
// had not ended within the bound (it is then killed).
int WaitBounded(pid_t pid) {
  int status = 0;
  const bool ended = dvr::testing::Eventually([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 30);
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
  }
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class CrashHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sanitizer's own fault handling would run instead of the viewer's.
    const char* options = std::getenv("ASAN_OPTIONS");
    saved_ = options ? options : "";
    hadOptions_ = options != nullptr;
    setenv("ASAN_OPTIONS", (saved_ + (saved_.empty() ? "" : ":") + "handle_segv=0").c_str(), 1);
    ASSERT_TRUE(dvr::HostPath("c:\\err_net.log", &log_));
  }
  void TearDown() override {
    if (hadOptions_)
      setenv("ASAN_OPTIONS", saved_.c_str(), 1);
    else
      unsetenv("ASAN_OPTIONS");
  }
  std::string Log() const {
    std::ifstream in(log_, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  fs::path log_;
  std::string saved_;
  bool hadOptions_ = false;
};

TEST_F(CrashHandlerTest, AFaultWritesReasonAndRegistersAndEndsTheProcess) {
  const pid_t child = dvr::testing::SpawnChild("FaultAfterTheReportIsSet");
  ASSERT_GT(child, 0);
  EXPECT_EQ(WaitBounded(child), 128 + SIGSEGV);
  const std::string log = Log();
  EXPECT_EQ(log.rfind("\n[", 0), 0u) << log;
  EXPECT_NE(log.find("] SIGSEGV"), std::string::npos) << log;
  EXPECT_NE(log.find("\n\n - Registers\n\nRAX=0x"), std::string::npos) << log;
  EXPECT_NE(log.find("RIP=0x"), std::string::npos) << log;
  // The faulting module (the test binary, started as /proc/self/exe) and the offset in it.
  EXPECT_NE(log.find(" in /proc/self/exe+0x"), std::string::npos) << log;
  const std::string rule = "\n" + std::string(60, '=') + "\n";
  ASSERT_GE(log.size(), rule.size());
  EXPECT_EQ(log.substr(log.size() - rule.size()), rule);
}

TEST_F(CrashHandlerTest, AFaultBeforeTheReportIsSetWritesNothing) {
  const pid_t child = dvr::testing::SpawnChild("FaultBeforeTheReportIsSet");
  ASSERT_GT(child, 0);
  EXPECT_EQ(WaitBounded(child), 128 + SIGSEGV);
  EXPECT_FALSE(fs::exists(log_));
}

}  // namespace
