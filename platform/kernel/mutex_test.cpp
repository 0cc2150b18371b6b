/*
 * Checks named mutexes between processes and between threads, then the mapping from mutex names to
 * file names. The cross-process tests start HoldMutex as a child and step it with two marker
 * files: the child touches "held" once it owns the mutex, then waits until the parent touches
 * "go". Between those two points the child is known to own the mutex, so the parent can test
 * contention without racing it. The child reports a failed step through its exit code, which the
 * parent reads with WaitChild.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <set>

#include "platform/base/errors.h"
#include "platform/base/handle_table.h"
#include "platform/files/system_root.h"
#include "platform/kernel/mutex.h"
#include "platform/kernel/mutex_file.h"
#include "platform/kernel/test_support.h"
#include "platform/kernel/thread.h"
#include "platform/kernel/waitable.h"
#include "platform/testing/child_process.h"

namespace {

using dvr::testing::Touch;
using dvr::testing::WaitForFile;

// args: mutex name, then "release" or "keep". Takes the mutex as its
// creator, says "held", waits for "go", then releases it or not and exits.
DVR_TEST_CHILD(HoldMutex) {
  HANDLE mutex = CreateMutex(nullptr, TRUE, args[0].c_str());
  // ERROR_SUCCESS proves that the child created the name. Had the name existed already, the TRUE
  // above would not have granted ownership.
  if (!mutex || GetLastError() != ERROR_SUCCESS) return 10;
  if (WaitForSingleObject(mutex, 0) != WAIT_OBJECT_0) return 11;  // recursive
  Touch("held");
  if (!WaitForFile("go", 30)) return 12;
  // Ownership is counted: the initial ownership and the recursive wait each need their own
  // release, so a single one would leave the mutex held.
  if (args[1] == "release" && !(ReleaseMutex(mutex) && ReleaseMutex(mutex))) return 13;
  return 0;  // "keep": ends holding it
}

// A waiter must get WAIT_OBJECT_0 only when the owner really released; an owner that exits or is
// killed while holding must show up as WAIT_ABANDONED_0.
TEST(NamedMutex, HeldByAnotherProcessThenReleasedAbandonedOrKilled) {
  struct Case {
    const char* how;
    DWORD expected;
  } cases[] = {{"release", WAIT_OBJECT_0}, {"keep", WAIT_ABANDONED_0}, {"kill", WAIT_ABANDONED_0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    // A marker left by the previous round would satisfy the wait for it at once and break the
    // lockstep with the new child.
    std::filesystem::remove(dvr::testing::RootFile("held"));
    std::filesystem::remove(dvr::testing::RootFile("go"));
    std::string name = std::string("Global\\Dvr Single Instance ") + c.how;
    pid_t child = dvr::testing::SpawnChild("HoldMutex", {name, c.how});
    ASSERT_GT(child, 0);
    ASSERT_TRUE(WaitForFile("held"));

    EXPECT_EQ(OpenMutex(SYNCHRONIZE, FALSE, "No Such Mutex"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    HANDLE opened = OpenMutex(SYNCHRONIZE, FALSE, name.c_str());
    EXPECT_NE(opened, nullptr);
    // Skipping the 7 characters of the prefix must still reach the child's mutex, as
    // ERROR_ALREADY_EXISTS below shows.
    HANDLE mutex = CreateMutex(nullptr, TRUE, name.c_str() + 7);  // without "Global\"
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(WaitForSingleObject(mutex, 50), WAIT_TIMEOUT);  // initial ownership was not granted
    // The child is the owner, so a release from here has to be refused and must not free the
    // mutex.
    EXPECT_FALSE(ReleaseMutex(mutex));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));

    // The child is still waiting for "go" here, so the signal hits it while it holds the mutex.
    // WaitChild then gives 128 + 9 = 137.
    if (std::string(c.how) == "kill") {
      kill(child, SIGKILL);
      EXPECT_EQ(dvr::testing::WaitChild(child), 128 + SIGKILL);
    } else {
      Touch("go");
    }
    EXPECT_EQ(WaitForSingleObject(mutex, 10000), c.expected);
    // The killed child was already waited for above.
    if (std::string(c.how) != "kill") {
      EXPECT_EQ(dvr::testing::WaitChild(child), 0);
    }
    // Now this process owns it, cleanly, through either handle.
    EXPECT_EQ(WaitForSingleObject(opened, 0), WAIT_OBJECT_0);
    // Two waits succeeded, one through each handle, so it takes two releases to give the mutex up.
    // The wait after them must return WAIT_OBJECT_0: abandonment is reported once, to the next
    // owner only.
    EXPECT_TRUE(ReleaseMutex(opened));
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(mutex));
    CloseHandle(opened);
    CloseHandle(mutex);
  }
}

TEST(NamedMutex, NameIsFreeAgainWhenTheLastHolderIsGone) {
  std::filesystem::remove(dvr::testing::RootFile("go"));
  pid_t child = dvr::testing::SpawnChild("HoldMutex", {"Corvane", "keep"});
  ASSERT_TRUE(WaitForFile("held"));
  Touch("go");
  EXPECT_EQ(dvr::testing::WaitChild(child), 0);
  // The child died holding it, but nobody else had it open: a new mutex.
  HANDLE mutex = CreateMutex(nullptr, TRUE, "Corvane");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);  // owned, not abandoned
  HANDLE again = CreateMutex(nullptr, FALSE, "Corvane");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  // Names are case-sensitive, so this creates a second mutex instead of opening the first.
  HANDLE otherCase = CreateMutex(nullptr, FALSE, "CORVANE");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  for (HANDLE h : {mutex, again, otherCase}) CloseHandle(h);
  // With all three handles closed the name must be unused again, although the mutex was never
  // released before closing.
  CloseHandle(CreateMutex(nullptr, FALSE, "Corvane"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
}

TEST(NamedMutex, AbandonedByAThreadOfThisProcess) {
  HANDLE mutex = CreateMutex(nullptr, FALSE, "Local\\Worker");
  // The thread takes the mutex and returns without releasing it; its exit code carries the wait
  // result out to the test.
  auto body = [](LPVOID m) -> DWORD { return WaitForSingleObject(static_cast<HANDLE>(m), 0); };
  HANDLE thread = CreateThread(nullptr, 0, body, mutex, 0, nullptr);
  WaitForSingleObject(thread, 10000);
  DWORD code = 1;
  GetExitCodeThread(thread, &code);
  EXPECT_EQ(code, WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(mutex, 1000), WAIT_ABANDONED_0);
  EXPECT_TRUE(ReleaseMutex(mutex));
  CloseHandle(thread);
  CloseHandle(mutex);
}

TEST(NamedMutex, NamesBecomeSafeDistinctFileNames) {
  struct Case {
    const char* name;
    const char* file;
  } cases[] = {
      {"Corvane", "Corvane"},
      {"corvane", "corvane"},
      {"../../etc/passwd", "%2E%2E%2F%2E%2E%2Fetc%2Fpasswd"},
      {"..", "%2E%2E"},
      {"a\\b c", "a%5Cb%20c"},
      {"100%", "100%25"},
  };
  for (const auto& c : cases) EXPECT_EQ(dvr::MutexFile::FileNameFor(c.name), c.file);
  // The two names differ only in their last character, so cutting them to length without a hash
  // would make them collide.
  std::string longA(300, 'x'), longB = longA;
  longB.back() = 'y';
  auto a = dvr::MutexFile::FileNameFor(longA), b = dvr::MutexFile::FileNameFor(longB);
  EXPECT_LE(a.size(), 200u);
  EXPECT_NE(a, b);

  HANDLE mutex = CreateMutex(nullptr, FALSE, "../../escape");
  ASSERT_NE(mutex, nullptr);
  // Taken literally from <root>/run/mutex, the name would climb two folders and create
  // <root>/escape.
  EXPECT_FALSE(std::filesystem::exists(dvr::SystemRoot() / "escape"));
  EXPECT_FALSE(std::filesystem::exists(dvr::RunDirectory().parent_path().parent_path() / "escape"));
  HANDLE longOne = CreateMutex(nullptr, FALSE, longA.c_str());
  EXPECT_NE(longOne, nullptr);
  CloseHandle(longOne);
  CloseHandle(mutex);
}

}  // namespace
