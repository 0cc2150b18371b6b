// The crash handler in child processes that really fault.
#include "viewer/records/crash_handler.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/files/host_path.h"
#include "platform/kernel/thread.h"
#include "platform/mfc/win_thread.h"
#include "platform/testing/child_process.h"
#include "viewer/main/lyskor_app.h"
#include "viewer/main/test_support.h"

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

volatile bool g_deeper = true;

// Each call keeps a page of its own on the stack, until the stack ends.
int Recurse(int depth) {
  volatile char frame[4096];
  frame[0] = static_cast<char>(depth);
  if (!g_deeper) return frame[0];
  return Recurse(depth + 1) + frame[0];
}

DWORD WINAPI OverflowByCreateThread(LPVOID) { return static_cast<DWORD>(Recurse(0)); }
UINT OverflowByAfxBeginThread(LPVOID) { return static_cast<UINT>(Recurse(0)); }

// args: "CreateThread" or "AfxBeginThread", the way the worker is started.
DVR_TEST_CHILD(StackOverflowOnAWorker) {
  CLyskorApp app;
  SetErrorReport(&app);
  HANDLE worker = nullptr;
  if (args.at(0) == "CreateThread") {
    worker = CreateThread(nullptr, 512 * 1024, OverflowByCreateThread, nullptr, 0, nullptr);
  } else {
    CWinThread* thread = AfxBeginThread(OverflowByAfxBeginThread, nullptr, THREAD_PRIORITY_NORMAL, 512 * 1024);
    worker = thread ? thread->m_hThread : nullptr;
  }
  if (!worker) return 2;
  WaitForSingleObject(worker, INFINITE);
  return 3;  // not reached: the overflow ends the process
}

DVR_TEST_CHILD(FaultBeforeTheReportIsSet) {
  CLyskorApp app;
  Fault();
}

class CrashHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override { log_ = lyskor::testing::Host("c:\\err_net.log"); }
  std::string Log() const { return lyskor::testing::ReadRootFile("c:\\err_net.log"); }

  // The viewer's filter must be the one that runs in the children.
  dvr::testing::ChildFaultsUnhandledBySanitizer sanitizerOff_;
  fs::path log_;
};

TEST_F(CrashHandlerTest, AFaultWritesReasonAndRegistersAndEndsTheProcess) {
  const pid_t child = dvr::testing::SpawnChild("FaultAfterTheReportIsSet");
  ASSERT_GT(child, 0);
  EXPECT_EQ(dvr::testing::WaitChildFor(child, 30), 128 + SIGSEGV);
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

TEST_F(CrashHandlerTest, AStackOverflowOnAWorkerThreadIsReported) {
  for (const char* start : {"CreateThread", "AfxBeginThread"}) {
    SCOPED_TRACE(start);
    fs::remove(log_);
    const pid_t child = dvr::testing::SpawnChild("StackOverflowOnAWorker", {start});
    ASSERT_GT(child, 0);
    EXPECT_EQ(dvr::testing::WaitChildFor(child, 30), 128 + SIGSEGV);
    const std::string log = Log();
    EXPECT_NE(log.find("] SIGSEGV"), std::string::npos) << log;
    EXPECT_NE(log.find("RIP=0x"), std::string::npos) << log;
  }
}

TEST_F(CrashHandlerTest, AFaultBeforeTheReportIsSetWritesNothing) {
  const pid_t child = dvr::testing::SpawnChild("FaultBeforeTheReportIsSet");
  ASSERT_GT(child, 0);
  EXPECT_EQ(dvr::testing::WaitChildFor(child, 30), 128 + SIGSEGV);
  EXPECT_FALSE(fs::exists(log_));
}

}  // namespace
