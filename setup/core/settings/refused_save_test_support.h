// Test support for the tests that check how a refused save is told and
// what it leaves behind: a settings file (or the folder it would go in)
// that refuses every write, as a read-only file on the operator's disk
// does, and a file system with no room left, in a test child. Header only,
// so that every test program of the setup program can use it without
// linking the settings tests' helpers.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#include "platform/files/host_path.h"
#include "platform/testing/child_process.h"
#include "setup/core/settings/test_file.h"

namespace corvane::testing {

// The host file or folder of a Windows path in the test's system root.
inline std::filesystem::path HostPathOf(const std::string& windowsPath) {
  std::filesystem::path host;
  if (!dvr::HostPath(windowsPath.c_str(), &host)) throw std::runtime_error("no host path for " + windowsPath);
  return host;
}

// Takes the write permission of owner, group and others away while it
// lives. The owner's comes back when it goes, also when a failed assertion
// leaves the test early, so that the next test can write the file again.
class ReadOnly {
 public:
  explicit ReadOnly(std::filesystem::path host) : host_(std::move(host)) {
    namespace fs = std::filesystem;
    fs::permissions(host_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
  }
  // A file or folder by its Windows path ("C:\\Windows\\Tobrin.dat").
  static ReadOnly At(const std::string& windowsPath) { return ReadOnly(HostPathOf(windowsPath)); }

  ReadOnly(const ReadOnly&) = delete;
  ReadOnly& operator=(const ReadOnly&) = delete;
  ~ReadOnly() { Undo(); }

  // Writable again now, for a test that goes on to write it.
  void Undo() {
    if (host_.empty()) return;
    std::error_code ignored;  // a file the test removed meanwhile needs nothing back
    std::filesystem::permissions(host_, std::filesystem::perms::owner_write, std::filesystem::perm_options::add,
                                 ignored);
    host_.clear();
  }

 private:
  std::filesystem::path host_;
};

// A file system with no room left, as a writer meets it, for the rest of
// this process (a test child): no file grows beyond a few bytes, and a
// write beyond fails with EFBIG instead of ending the process. False when
// the limit cannot be set.
inline bool LeaveNoRoom() {
  std::signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{16, 16};
  return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// A test child's exit code for the case `name` whose checks found `wrong`
// ("" when nothing): 0, else 1 after saying what on standard error.
inline int ChildVerdict(const char* name, const std::string& wrong) {
  if (!wrong.empty()) std::fprintf(stderr, "%s: %s\n", name, wrong.c_str());
  return wrong.empty() ? 0 : 1;
}

// Runs the test child `child` on case `index`: it must end with 0 within
// two minutes and leave the settings file as `before`.
inline void ExpectChildLeavesTheFile(const char* child, std::size_t index, const std::string& before) {
  const pid_t pid = dvr::testing::SpawnChild(child, {std::to_string(index)});
  ASSERT_GT(pid, 0);
  EXPECT_EQ(dvr::testing::WaitChildFor(pid, 120), 0);
  EXPECT_EQ(FileText(), before);
}

}  // namespace corvane::testing
