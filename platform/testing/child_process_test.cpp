/*
 * Checks what happens to programs that end in time and to those that do not, using real processes:
 * this test binary itself, a shell script and a trivial command. The stuck ones wait in a function
 * whose name must turn up in the stacks gdb prints, so those tests are skipped where gdb is
 * missing or may not attach. Two tests let WaitOrStop run into its limit, and the last one watches
 * a whole test run that is shown but left running.
 */
#include "platform/testing/child_process.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/files/system_root.h"
#include "platform/testing/eventually.h"

namespace {

// Where the stuck child waits: the name its stack must show.
[[gnu::noinline]] void ChildStuckInItsWait() {
  // pause returns after a handled signal, so it is called again.
  for (;;) ::pause();
}

DVR_TEST_CHILD(StuckForEver) {
  ChildStuckInItsWait();
  return 0;
}

TEST(ChildProgram, OneThatDoesNotEndInTimeShowsWhereItIsStuckAndIsStopped) {
  if (std::system("command -v gdb >/dev/null 2>&1") != 0) GTEST_SKIP() << "gdb is missing: no stacks to show";
  dvr::testing::ChildProgram::Start start;
  start.argv = {"/proc/self/exe"};
  // SpawnChild gives only a pid, so the two variables it would set are written here by hand. The
  // empty argument list means a body without arguments.
  start.env = dvr::testing::EnvironmentWith({"DVR_TEST_CHILD=StuckForEver", "DVR_TEST_CHILD_ARGS="},
                                            {"DVR_TEST_CHILD"});
  dvr::testing::ChildProgram child(start);
  ASSERT_TRUE(child.Started());
  // Captured only after the start, so the child keeps the original error output and the capture
  // holds what this process and its gdb runs write.
  testing::internal::CaptureStderr();
  const int status = child.WaitOrStop(1);
  const std::string shown = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, -1);
  EXPECT_FALSE(child.Running());
  // Where attaching is forbidden, as in some containers, only the checks of the stacks are
  // skipped; the stop itself has been checked above.
  if (shown.find("ptrace: Operation not permitted") != std::string::npos) GTEST_SKIP() << "no looking at processes here";
  EXPECT_NE(shown.find("stacks of " + std::to_string(child.Pid())), std::string::npos) << shown;
  EXPECT_NE(shown.find("ChildStuckInItsWait"), std::string::npos) << shown;
}

// A script stopped for want of time goes, and so do the programs it
// started: a stuck viewer under it would otherwise run on through the tests
// after.
TEST(ChildProgram, OneThatDoesNotEndInTimeIsStoppedWithWhatItStarted) {
  const std::filesystem::path pidFile = dvr::SystemRoot() / "started.pid";
  dvr::testing::ChildProgram::Start start;
  // The shell writes the id of its background sleep to the file and then waits for it. The sleep
  // lasts far longer than the test, so it disappears in time only if it is killed.
  start.argv = {"sh", "-c", "sleep 300 & echo $! > '" + pidFile.string() + "'; wait"};
  start.searchPath = true;
  start.env = dvr::testing::EnvironmentWith({}, {});
  start.errors = dvr::SystemRoot() / "script.err";
  dvr::testing::ChildProgram script(start);
  ASSERT_TRUE(script.Started());
  pid_t started = 0;
  // The file exists for a moment before the id is in it; reading a number fails then and the look
  // is repeated.
  ASSERT_TRUE(dvr::testing::Eventually([&] { return (std::ifstream(pidFile) >> started) && started > 0; }));
  testing::internal::CaptureStderr();
  EXPECT_EQ(script.WaitOrStop(1), -1);
  // Ends the capture and drops the text, as the stacks do not matter here.
  testing::internal::GetCapturedStderr();
  // Gone once whoever adopted it has reaped it.
  EXPECT_TRUE(dvr::testing::Eventually(
      [&] { return !std::filesystem::exists("/proc/" + std::to_string(started)); }, 30));
}

TEST(ChildProgram, OneThatEndsInTimeShowsNoStacks) {
  dvr::testing::ChildProgram::Start start;
  start.argv = {"true"};
  start.searchPath = true;
  start.env = dvr::testing::EnvironmentWith({}, {});
  dvr::testing::ChildProgram child(start);
  testing::internal::CaptureStderr();
  // WaitOrStop writes only when the time runs out, so an end in time must leave the error output
  // empty.
  EXPECT_EQ(child.WaitOrStop(30), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Run only by the next test, in a process of its own.
TEST(ChildProgram, DISABLED_StuckTest) { ChildStuckInItsWait(); }

TEST(ChildProgram, ATestRunStillRunningAtItsTimeShowsWhereItIsStuck) {
  if (std::system("command -v gdb >/dev/null 2>&1") != 0) GTEST_SKIP() << "gdb is missing: no stacks to show";
  dvr::testing::ChildProgram::Start start;
  // The filter picks the one test, and the other flag is needed because a DISABLED_ test is passed
  // over even when the filter names it.
  start.argv = {"/proc/self/exe", "--gtest_also_run_disabled_tests", "--gtest_filter=ChildProgram.DISABLED_StuckTest"};
  // Dropping DVR_TEST_CHILD makes sure that the new process runs tests and not a child body, even
  // if the variable is set here.
  start.env = dvr::testing::EnvironmentWith({"DVR_TEST_STACKS_AFTER=1"}, {"DVR_TEST_STACKS_AFTER", "DVR_TEST_CHILD"});
  start.output = dvr::SystemRoot() / "stuck.out";
  start.errors = dvr::SystemRoot() / "stuck.err";
  dvr::testing::ChildProgram run(start);
  ASSERT_TRUE(run.Started());
  std::string shown;
  const bool told = dvr::testing::Eventually(
      [&] {
        // The file is opened and read from its start at each look, since the other process is
        // still writing to it.
        std::ifstream errors(start.errors);
        std::stringstream text;
        text << errors.rdbuf();
        shown = text.str();
        // gdb has detached: the whole stack is written.
        return shown.find("detached") != std::string::npos;
      },
      120);
  ASSERT_TRUE(told) << shown;
  if (shown.find("ptrace: Operation not permitted") != std::string::npos) GTEST_SKIP() << "no looking at processes here";
  EXPECT_NE(shown.find("still running after 1 s"), std::string::npos) << shown;
  EXPECT_NE(shown.find("ChildStuckInItsWait"), std::string::npos) << shown;
  // The run would wait for ever; the destructor of run stops it when the test ends.
  EXPECT_TRUE(run.Running()) << "only shown, not stopped";
}

}  // namespace
