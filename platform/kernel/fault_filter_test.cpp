// The unhandled-exception filter in child processes that fault.
#include "platform/kernel/fault_filter.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/files/system_root.h"
#include "platform/testing/child_process.h"

namespace {

LONG g_answer = EXCEPTION_EXECUTE_HANDLER;
// The mark's path, made before the fault: a fault filter may not allocate.
char g_markPath[4096];

// Leaves a mark that the filter ran, with a call a fault filter may make.
LONG MarkingFilter(EXCEPTION_POINTERS* pointers) {
  const int fd = open(g_markPath, O_WRONLY | O_CREAT, 0644);
  if (fd >= 0) {
    const char signal = static_cast<char>(pointers->ExceptionRecord->si_signo);
    (void)!write(fd, &signal, 1);
    close(fd);
  }
  return g_answer;
}

DVR_TEST_CHILD(RaiseUnderFilter) {
  // args: the signal, the filter's answer, "unset" to take the filter away again.
  g_answer = std::stoi(args.at(1));
  const std::string mark = (dvr::SystemRoot() / "filter-ran").string();
  if (mark.size() >= sizeof g_markPath) return 5;
  std::memcpy(g_markPath, mark.c_str(), mark.size() + 1);
  SetErrorMode(SEM_NOGPFAULTERRORBOX);
  if (SetErrorMode(SEM_NOGPFAULTERRORBOX) != SEM_NOGPFAULTERRORBOX) return 2;
  if (SetUnhandledExceptionFilter(MarkingFilter) != nullptr) return 3;
  if (args.size() > 2 && SetUnhandledExceptionFilter(nullptr) != MarkingFilter) return 4;
  raise(std::stoi(args.at(0)));
  return 0;  // reached only when the filter let the program go on
}

TEST(FaultFilter, TheFilterRunsAndItsAnswerDecides) {
  dvr::testing::ChildFaultsUnhandledBySanitizer sanitizerOff;
  struct Case {
    int signal;
    LONG answer;
    bool unset;
    int exit;
    bool ran;
  } cases[] = {
      {SIGSEGV, EXCEPTION_EXECUTE_HANDLER, false, 128 + SIGSEGV, true},
      {SIGFPE, EXCEPTION_EXECUTE_HANDLER, false, 128 + SIGFPE, true},
      {SIGBUS, EXCEPTION_CONTINUE_SEARCH, false, 128 + SIGBUS, true},
      {SIGILL, EXCEPTION_CONTINUE_EXECUTION, false, 0, true},
      {SIGSEGV, EXCEPTION_EXECUTE_HANDLER, true, 128 + SIGSEGV, false},
  };
  for (const Case& c : cases) {
    const auto mark = dvr::SystemRoot() / "filter-ran";
    std::filesystem::remove(mark);
    std::vector<std::string> args = {std::to_string(c.signal), std::to_string(c.answer)};
    if (c.unset) args.push_back("unset");
    const pid_t child = dvr::testing::SpawnChild("RaiseUnderFilter", args);
    ASSERT_GT(child, 0);
    EXPECT_EQ(dvr::testing::WaitChildFor(child, 30), c.exit) << c.signal << " " << c.answer;
    EXPECT_EQ(std::filesystem::exists(mark), c.ran) << c.signal << " " << c.answer;
  }
}

}  // namespace
