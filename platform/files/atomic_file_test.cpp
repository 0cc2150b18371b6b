/*
 * Tests FileLock, ReplaceFileContents and ReadWholeFile against real files under the system root.
 * Increment is the shared workload: it takes the lock, reads the counter, writes it back one
 * higher, and the lock goes at the end of the loop body. The same function runs in a spawned
 * child, a second thread and the main thread, so exclusion is tried between processes and within
 * one. The remaining tests cover permissions, leftover files, error codes and the lock's view of
 * letter case.
 */
#include "platform/files/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <thread>

#include "platform/base/errors.h"
#include "platform/files/system_root.h"
#include "platform/testing/child_process.h"

namespace {

namespace fs = std::filesystem;

fs::path Counter() { return dvr::SystemRoot() / "counter.txt"; }

// Adds one to the number in the counter file `times` times, each a locked
// read-modify-write; a lost update shows as a smaller total.
int Increment(int times) {
  for (int i = 0; i < times; ++i) {
    dvr::FileLock lock(Counter());
    // Separate codes tell a lock not obtained (2) from a failed write (3); the child passes them
    // on as its result.
    if (!lock.held()) return 2;
    std::string text;
    // The first holder finds no file and starts from 0, so the test need not create the counter.
    if (!dvr::ReadWholeFile(Counter(), &text)) text = "0";
    if (!dvr::ReplaceFileContents(Counter(), std::to_string(std::stoi(text) + 1))) return 3;
  }
  return 0;
}

DVR_TEST_CHILD(IncrementCounter) { return Increment(std::stoi(args.at(0))); }

TEST(AtomicFile, LockedUpdatesFromTwoProcessesAndAThreadLoseNothing) {
  const pid_t child = dvr::testing::SpawnChild("IncrementCounter", {"300"});
  ASSERT_GT(child, 0);
  // Starts at a value Increment never returns, and is read only after join, which makes the
  // thread's write visible here.
  int threadResult = -1;
  std::thread thread([&] { threadResult = Increment(300); });
  EXPECT_EQ(Increment(300), 0);
  thread.join();
  EXPECT_EQ(threadResult, 0);
  EXPECT_EQ(dvr::testing::WaitChild(child), 0);
  std::string text;
  ASSERT_TRUE(dvr::ReadWholeFile(Counter(), &text));
  // Three workers of 300 rounds each, from zero.
  EXPECT_EQ(text, "900");
}

TEST(AtomicFile, ReplaceKeepsPermissionsAndLeavesNoTemporaryFile) {
  const fs::path file = dvr::SystemRoot() / "shared.dat";
  ASSERT_TRUE(dvr::ReplaceFileContents(file, "first"));
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(dvr::ReplaceFileContents(file, "second"));
  std::string text;
  ASSERT_TRUE(dvr::ReadWholeFile(file, &text));
  EXPECT_EQ(text, "second");
  EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  int entries = 0;
  // The entry named "run" is not counted, so shared.dat must be the only other one; a temporary
  // file left behind would make it 2.
  for (const auto& e : fs::directory_iterator(dvr::SystemRoot())) entries += e.path().filename() != "run";
  EXPECT_EQ(entries, 1);
}

TEST(AtomicFile, FailuresReportAndChangeNothing) {
  std::string text;
  EXPECT_FALSE(dvr::ReadWholeFile(dvr::SystemRoot() / "none.dat", &text));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(dvr::ReadWholeFile(dvr::SystemRoot() / "no/none.dat", &text));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_FALSE(dvr::ReplaceFileContents(dvr::SystemRoot() / "no/none.dat", "x"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_FALSE(fs::exists(dvr::SystemRoot() / "no"));

  // A read-only file refuses the replacement even to root, which the
  // folder's permissions alone would let through.
  const fs::path locked = dvr::SystemRoot() / "locked.dat";
  ASSERT_TRUE(dvr::ReplaceFileContents(locked, "kept"));
  fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read);
  EXPECT_FALSE(dvr::ReplaceFileContents(locked, "lost"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  ASSERT_TRUE(dvr::ReadWholeFile(locked, &text));
  EXPECT_EQ(text, "kept");
}

TEST(AtomicFile, LockExcludesASecondHolderUntilReleased) {
  const fs::path file = dvr::SystemRoot() / "x.ini";
  std::atomic<bool> second{false};
  // Declared outside the block because the join has to come after the lock is released; joining
  // inside would wait for a thread that waits for this lock.
  std::thread thread;
  {
    dvr::FileLock lock(file);
    ASSERT_TRUE(lock.held());
    thread = std::thread([&] {
      dvr::FileLock other(dvr::SystemRoot() / "X.INI");  // same file in another case
      second = true;
    });
    // Gives the other thread time to reach the lock; without the pause the check could pass merely
    // because it had not run yet.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(second.load());
  }
  thread.join();
  EXPECT_TRUE(second.load());
}

}  // namespace
