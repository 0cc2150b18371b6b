#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>

#include "platform/base/errors.h"
#include "platform/base/handle_table.h"
#include "platform/kernel/create_process.h"
#include "platform/kernel/process.h"
#include "platform/kernel/process_list.h"
#include "platform/kernel/thread.h"
#include "platform/kernel/waitable.h"

namespace {

// Every entry of a fresh snapshot.
std::vector<PROCESSENTRY32> Snapshot() {
  std::vector<PROCESSENTRY32> all;
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  EXPECT_NE(snap, INVALID_HANDLE_VALUE);
  PROCESSENTRY32 e{};
  e.dwSize = sizeof e;
  for (BOOL ok = Process32First(snap, &e); ok; ok = Process32Next(snap, &e)) all.push_back(e);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  CloseHandle(snap);
  return all;
}

TEST(ProcessList, FindsAStartedChildByNameWithOrWithoutExe) {
  std::string line = "KernelHelper.exe --sleep=20000";
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(CreateProcess(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &pi));
  auto all = Snapshot();
  const PROCESSENTRY32* child = nullptr;
  const PROCESSENTRY32* self = nullptr;
  for (const auto& e : all) {
    if (e.th32ProcessID == pi.dwProcessId) child = &e;
    if (e.th32ProcessID == GetCurrentProcessId()) self = &e;
  }
  ASSERT_NE(child, nullptr);
  ASSERT_NE(self, nullptr);
  EXPECT_STREQ(child->szExeFile, "KernelHelper.exe");
  EXPECT_STREQ(self->szExeFile, "platform_kernel_test.exe");
  EXPECT_EQ(child->th32ParentProcessID, GetCurrentProcessId());
  EXPECT_GE(child->cntThreads, 1u);
  EXPECT_EQ(child->dwSize, sizeof(PROCESSENTRY32));
  for (const char* wanted : {"KernelHelper.exe", "KERNELHELPER.EXE", "kernelhelper"}) {
    int matches = 0;
    for (const auto& e : all) {
      if (dvr::SameExecutableName(e.szExeFile, wanted) && e.th32ProcessID == pi.dwProcessId) ++matches;
    }
    EXPECT_EQ(matches, 1) << wanted;
  }
  TerminateProcess(pi.hProcess, 0);
  WaitForSingleObject(pi.hProcess, 20000);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  for (const auto& e : Snapshot()) EXPECT_NE(e.th32ProcessID, pi.dwProcessId);
}

TEST(ProcessList, NameMatchingAndErrors) {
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

  EXPECT_EQ(CreateToolhelp32Snapshot(0x8 /* modules */, 0), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32 e{};
  e.dwSize = 0;  // forgetting dwSize is refused, as on Windows
  EXPECT_FALSE(Process32First(snap, &e));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_LENGTH));
  CloseHandle(snap);
  e.dwSize = sizeof e;
  EXPECT_FALSE(Process32First(snap, &e));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

}  // namespace
