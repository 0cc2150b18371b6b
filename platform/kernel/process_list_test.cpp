/*
 * Runs the process and module lists against real processes: the test program itself and
 * KernelHelper children started with a long sleep so that they stay alive while they are
 * inspected. SnapshotEntries does a full walk for both kinds, and Snapshot and Modules fix its
 * arguments. The tests that start a child end it with TerminateProcess, wait for it and close its
 * handles, then check that the lists or the root query no longer know it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>

#include <filesystem>

#include "platform/base/errors.h"
#include "platform/files/system_root.h"
#include "platform/testing/eventually.h"
#include "platform/base/handle_table.h"
#include "platform/kernel/create_process.h"
#include "platform/kernel/process.h"
#include "platform/kernel/process_list.h"
#include "platform/kernel/thread.h"
#include "platform/kernel/waitable.h"

namespace {

// Every entry of a fresh snapshot of `what` (of process `pid`'s modules:
// TH32CS_SNAPMODULE), walked with `first` and `next` to its end.
template <typename Entry>
std::vector<Entry> SnapshotEntries(DWORD what, DWORD pid, BOOL (*first)(HANDLE, Entry*),
                                   BOOL (*next)(HANDLE, Entry*)) {
  std::vector<Entry> all;
  HANDLE snap = CreateToolhelp32Snapshot(what, pid);
  EXPECT_NE(snap, INVALID_HANDLE_VALUE);
  if (snap == INVALID_HANDLE_VALUE) return all;
  Entry e{};
  // Must be set before the first call, which refuses an entry with a smaller dwSize. FetchEntry
  // restores it after each copy, so once is enough for the whole walk.
  e.dwSize = sizeof e;
  for (BOOL ok = first(snap, &e); ok; ok = next(snap, &e)) all.push_back(e);
  // Shows that the walk stopped at the end of the list and not on another failure. It is read
  // before CloseHandle, which could change the last error.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  CloseHandle(snap);
  return all;
}

// Every entry of a fresh snapshot.
std::vector<PROCESSENTRY32> Snapshot() {
  return SnapshotEntries(TH32CS_SNAPPROCESS, 0, &Process32First, &Process32Next);
}

TEST(ProcessList, FindsAStartedChildByNameWithOrWithoutExe) {
  // A std::string and not a literal, because CreateProcess takes a writable command line.
  std::string line = "KernelHelper.exe --sleep=20000";
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(CreateProcess(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &pi));
  // Kept in a variable because child and self point into it; the vector must outlive them and must
  // not grow.
  auto all = Snapshot();
  const PROCESSENTRY32* child = nullptr;
  const PROCESSENTRY32* self = nullptr;
  for (const auto& e : all) {
    if (e.th32ProcessID == pi.dwProcessId) child = &e;
    if (e.th32ProcessID == GetCurrentProcessId()) self = &e;
  }
  // These stop the test before the null pointers would be dereferenced below.
  ASSERT_NE(child, nullptr);
  ASSERT_NE(self, nullptr);
  EXPECT_STREQ(child->szExeFile, "KernelHelper.exe");
  // The program file has no ".exe" of its own; ExecutableName appends it.
  EXPECT_STREQ(self->szExeFile, "platform_kernel_test.exe");
  EXPECT_EQ(child->th32ParentProcessID, GetCurrentProcessId());
  EXPECT_GE(child->cntThreads, 1u);
  EXPECT_EQ(child->dwSize, sizeof(PROCESSENTRY32));
  for (const char* wanted : {"KernelHelper.exe", "KERNELHELPER.EXE", "kernelhelper"}) {
    int matches = 0;
    for (const auto& e : all) {
      // The process id is part of the match because other KernelHelper processes may be running at
      // the same time.
      if (dvr::SameExecutableName(e.szExeFile, wanted) && e.th32ProcessID == pi.dwProcessId) ++matches;
    }
    EXPECT_EQ(matches, 1) << wanted;
  }
  TerminateProcess(pi.hProcess, 0);
  // The wait comes before the new snapshot, since a process that is still ending may yet have its
  // entry in /proc.
  WaitForSingleObject(pi.hProcess, 20000);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  for (const auto& e : Snapshot()) EXPECT_NE(e.th32ProcessID, pi.dwProcessId);
}

TEST(ProcessList, NameMatchingAndErrors) {
  // Only one ending is removed from each side: "Halbrek.exe.exe" becomes "Halbrek.exe", 11
  // characters against 7, and differs, while ".exe" becomes empty and equals "". "Halbrek.ex" has
  // no full ending and stays whole.
  struct Case {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"Halbrek.exe", "halbrek.EXE", true}, {"Halbrek.exe", "HALBREK", true}, {"Halbrek", "Halbrek", true},
      {"Halbrek.exe", "Halbrek2.exe", false}, {"Halbrek.exe.exe", "Halbrek", false}, {"", ".exe", true},
      {"Halbrek.ex", "Halbrek", false},
  };
  for (const auto& c : cases) EXPECT_EQ(dvr::SameExecutableName(c.a, c.b), c.same) << c.a << " " << c.b;

  EXPECT_EQ(CreateToolhelp32Snapshot(0x1 /* heap lists */, 0), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32 e{};
  e.dwSize = 0;  // forgetting dwSize is refused, as on Windows
  EXPECT_FALSE(Process32First(snap, &e));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_LENGTH));
  CloseHandle(snap);
  // With the size now right, the closed handle is the only reason left for the call to fail.
  e.dwSize = sizeof e;
  EXPECT_FALSE(Process32First(snap, &e));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// Every module of a fresh snapshot of `pid`'s modules.
std::vector<MODULEENTRY32> Modules(DWORD pid) {
  return SnapshotEntries(TH32CS_SNAPMODULE, pid, &Module32First, &Module32Next);
}

bool HasModule(const std::vector<MODULEENTRY32>& modules, const std::string& name) {
  for (const auto& m : modules) {
    // An exact comparison, case included; shared objects are listed under their own file names,
    // without an added ".exe".
    if (name == m.szModule) return true;
  }
  return false;
}

TEST(ModuleList, TheExecutableComesFirstAsTheProcessListNamesItThenItsSharedObjects) {
  std::string line = "KernelHelper.exe --sleep=20000";
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(CreateProcess(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &pi));
  // Once it wrote its arguments, its loader has mapped what it needs.
  ASSERT_TRUE(dvr::testing::Eventually([] { return std::filesystem::exists(dvr::SystemRoot() / "helper-args.txt"); }));
  // The snapshot is taken only after the helper's file exists; an earlier one could miss libraries
  // that were still being loaded.
  const auto child = Modules(pi.dwProcessId);
  ASSERT_FALSE(child.empty());
  EXPECT_STREQ(child[0].szModule, "KernelHelper.exe");
  // szExePath is the host path and so has no ".exe", unlike szModule above.
  EXPECT_TRUE(std::string(child[0].szExePath).ends_with("/KernelHelper")) << child[0].szExePath;
  EXPECT_GT(child[0].modBaseSize, 0u);
  EXPECT_TRUE(HasModule(child, "libc.so.6"));
  int names = 0;
  for (const auto& m : child) {
    EXPECT_EQ(m.th32ProcessID, pi.dwProcessId);
    // The comparison adds 1 or 0. A library is usually mapped in several pieces, so a count of 1
    // shows that ReadMappedFiles merged them.
    names += std::string(m.szModule) == "libc.so.6";
  }
  EXPECT_EQ(names, 1) << "each object once";

  // Process id 0 is this process, with the platform library it loaded.
  const auto self = Modules(0);
  ASSERT_FALSE(self.empty());
  EXPECT_STREQ(self[0].szModule, "platform_kernel_test.exe");
  EXPECT_TRUE(HasModule(self, "libDvrPlatform.so"));

  TerminateProcess(pi.hProcess, 0);
  WaitForSingleObject(pi.hProcess, 20000);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  // Gone: nothing to list.
  EXPECT_EQ(CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, pi.dwProcessId), INVALID_HANDLE_VALUE);
  // ListModules found no exe link to read for the ended process, which is reported as a refusal of
  // access.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, 0);
  MODULEENTRY32 e{};
  // MODULEENTRY32 holds a module name besides a path and is therefore larger than PROCESSENTRY32,
  // so this size falls below the limit.
  e.dwSize = sizeof(PROCESSENTRY32);  // the size of the other entry is refused
  EXPECT_FALSE(Module32First(snap, &e));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_LENGTH));
  CloseHandle(snap);
}

TEST(ProcessList, AChildBelongsToTheSystemRootItWasStartedIn) {
  struct Case {
    const char* environment;  // NUL-separated, doubly terminated; null: this one's
    bool same;
  };
  // A folder inside the current root still counts as another root, since the two paths are
  // compared whole.
  const std::string other = std::string("DVR_ROOT=") + (dvr::SystemRoot() / "elsewhere").string();
  // Each '\0' is added as a character of the string: the first ends the entry, the second ends the
  // block. The string must live through the loop, because the case holds only a pointer into it.
  const std::string otherBlock = other + '\0' + '\0';
  for (const Case c : {Case{nullptr, true}, Case{otherBlock.c_str(), false}}) {
    std::string line = "KernelHelper.exe --sleep=20000";
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcess(nullptr, line.data(), nullptr, nullptr, FALSE, 0, const_cast<char*>(c.environment),
                              nullptr, nullptr, &pi));
    // Asked right after the start, when the child's environment may still read as empty;
    // EnvironmentOf tries again for that reason.
    EXPECT_EQ(dvr::IsProcessOfThisSystemRoot(pi.dwProcessId), c.same);
    TerminateProcess(pi.hProcess, 0);
    WaitForSingleObject(pi.hProcess, 20000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    // The environment of an ended process cannot be read, so the answer is false for the child of
    // the same root as well.
    EXPECT_FALSE(dvr::IsProcessOfThisSystemRoot(pi.dwProcessId)) << "ended";
  }
}

}  // namespace
