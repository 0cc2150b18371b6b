/*
 * Runs a real helper program through CreateProcess, ShellExecuteEx and WinExec and checks what
 * arrives on the other side. The helper reports in two ways: its exit code, chosen by an argument,
 * and a file in the system root listing the arguments it got. Tests that read the file delete it
 * first, so that an old one cannot pass for a new result.
 */
#include <gtest/gtest.h>

#include "platform/base/errors.h"
#include "platform/base/handle_table.h"
#include "platform/kernel/create_process.h"
#include "platform/kernel/process.h"
#include "platform/kernel/shell_execute.h"
#include "platform/kernel/test_support.h"
#include "platform/kernel/thread.h"
#include "platform/kernel/waitable.h"

namespace {

using dvr::testing::ReadLines;
using dvr::testing::RootFile;
using Lines = std::vector<std::string>;

// Runs a started helper to its end; its exit code, or -1.
long Finish(HANDLE process) {
  // The limit of 20 seconds turns a hung helper into a failed check instead of a stuck test run.
  if (WaitForSingleObject(process, 20000) != WAIT_OBJECT_0) return -1;
  DWORD code = 0;
  if (!GetExitCodeProcess(process, &code)) return -1;
  return code;
}

// Covers the ways to name one program: with and without ".exe", in any case, quoted, with unquoted
// blanks, with forward slashes, and by a separate application name. Each row asks for exit code 7,
// so a match shows that the arguments reached the helper.
TEST(CreateProcess, FindsNameExeInTheProgramFolder) {
  struct Case {
    const char* application;
    const char* commandLine;
    Lines args;
    const char* directory = nullptr;  // the child's current directory
  } cases[] = {
      {nullptr, "KernelHelper.exe a \"b c\" --exit=7", {"a", "b c", "--exit=7"}},
      {nullptr, "kernelhelper.EXE --exit=7", {"--exit=7"}},
      {nullptr, "\"C:\\Program Files\\DVR\\KernelHelper.exe\" --exit=7 \"x\\\"y\"", {"--exit=7", "x\"y"}},
      {nullptr, "C:\\Program Files\\DVR\\KernelHelper.exe --exit=7", {"--exit=7"}},
      {nullptr, "c:/program files/dvr/KERNELHELPER --exit=7", {"--exit=7"}},
      {"C:\\Program Files\\DVR\\KernelHelper.exe", "Whatever.exe --exit=7 z", {"--exit=7", "z"}},
      // A program of its own in a folder below the program folder.
      {"C:\\Program Files\\DVR\\helpers\\KernelHelper.exe", "x --exit=7", {"--exit=7"}, "C:\\Program Files\\DVR\\Helpers"},
      {nullptr, "\"c:\\program files\\dvr\\Helpers\\kernelhelper.exe\" --exit=7", {"--exit=7"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.commandLine);
    std::filesystem::remove(RootFile("helper-args.txt"));
    // The command line parameter is writable, so each call gets its own copy.
    std::string line = c.commandLine;
    STARTUPINFO si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(
        CreateProcess(c.application, line.data(), nullptr, nullptr, FALSE, 0, nullptr, c.directory, &si, &pi));
    EXPECT_GT(pi.dwProcessId, 0u);
    EXPECT_EQ(pi.dwThreadId, pi.dwProcessId);
    EXPECT_EQ(Finish(pi.hProcess), 7);
    // A zero timeout is enough: the thread handle refers to the same process, which has already
    // ended.
    EXPECT_EQ(WaitForSingleObject(pi.hThread, 0), WAIT_OBJECT_0);
    // The helper found the file through DVR_ROOT: the child shares the root.
    EXPECT_EQ(ReadLines(RootFile("helper-args.txt")), c.args);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
}

// Each row must fail with its own error. The quoted "KernelHelper.exe x" is one name and is not
// cut at the blank, and a missing application name is not replaced by the valid program in the
// command line. The blank line counts as a missing program, not as one that was not found.
TEST(CreateProcess, RefusesWhatItCannotStart) {
  struct Case {
    const char* application;
    const char* commandLine;
    const char* directory;
    DWORD error;
  } cases[] = {
      {nullptr, "Missing.exe", nullptr, ERROR_FILE_NOT_FOUND},
      {nullptr, "C:\\Windows\\KernelHelper.exe", nullptr, ERROR_FILE_NOT_FOUND},
      {nullptr, "..\\KernelHelper.exe", nullptr, ERROR_FILE_NOT_FOUND},
      {nullptr, "\"KernelHelper.exe x\"", nullptr, ERROR_FILE_NOT_FOUND},
      {"Missing.exe", "KernelHelper.exe", nullptr, ERROR_FILE_NOT_FOUND},
      {nullptr, "   ", nullptr, ERROR_INVALID_PARAMETER},
      {nullptr, "KernelHelper.exe", "C:\\Elsewhere", ERROR_PATH_NOT_FOUND},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.commandLine);
    std::string line = c.commandLine;
    PROCESS_INFORMATION pi{};
    EXPECT_FALSE(CreateProcess(c.application, line.data(), nullptr, nullptr, FALSE, 0, nullptr, c.directory, nullptr,
                               &pi));
    EXPECT_EQ(GetLastError(), c.error);
    // The record is filled in only after a successful start, so the zeroed handle must still be
    // null.
    EXPECT_EQ(pi.hProcess, nullptr);
  }
}

// Follows one long-running child through its life: still active, opened a second time by its id,
// then ended from outside. The trailing backslash of the directory checks that such a path still
// matches the program folder.
TEST(CreateProcess, ProcessHandleWaitsAndTerminates) {
  std::string line = "KernelHelper.exe --sleep=20000";
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(CreateProcess(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            "C:\\Program Files\\DVR\\", nullptr, &pi));
  // The helper sleeps for 20 seconds, so a wait of 20 ms has to time out.
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, 20), WAIT_TIMEOUT);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  HANDLE opened = OpenProcess(SYNCHRONIZE, FALSE, pi.dwProcessId);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(GetProcessId(opened), pi.dwProcessId);
  EXPECT_TRUE(TerminateProcess(pi.hProcess, 3));
  // The handle opened by id must see the exit code given to TerminateProcess through the other
  // handle.
  EXPECT_EQ(Finish(opened), 3);
  EXPECT_EQ(Finish(pi.hProcess), 3);
  for (HANDLE h : {opened, pi.hThread, pi.hProcess}) CloseHandle(h);
  // An id far above the range Linux gives to processes, so nothing can be running under it.
  EXPECT_EQ(OpenProcess(SYNCHRONIZE, FALSE, 0x7FFFFFF0u), nullptr);
}

// Starts a program with its parameters in a separate string, then checks the refusals: a missing
// program, a document, a verb other than "open" and an empty file name.
TEST(ShellExecuteEx, OpensProgramsAndRefusesDocuments) {
  std::filesystem::remove(RootFile("helper-args.txt"));
  SHELLEXECUTEINFO info{};
  info.cbSize = sizeof info;
  // Asks for the process handle to be returned, which the test then has to close.
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.lpVerb = "open";
  info.lpFile = "C:\\Program Files\\DVR\\KernelHelper.exe";
  info.lpParameters = "--exit=4 \"two words\"";
  info.nShow = SW_SHOW;
  ASSERT_TRUE(ShellExecuteEx(&info));
  // hInstApp carries a number in pointer form; values above 32 mean success.
  EXPECT_GT(reinterpret_cast<std::intptr_t>(info.hInstApp), 32);
  ASSERT_NE(info.hProcess, nullptr);
  EXPECT_EQ(Finish(info.hProcess), 4);
  EXPECT_EQ(ReadLines(RootFile("helper-args.txt")), (Lines{"--exit=4", "two words"}));
  CloseHandle(info.hProcess);

  struct Case {
    const char* verb;
    const char* file;
    DWORD error;
    std::intptr_t oldCode;
  } cases[] = {
      {nullptr, "Missing.exe", ERROR_FILE_NOT_FOUND, SE_ERR_FNF},
      {"open", "readme.txt", ERROR_NO_ASSOCIATION, SE_ERR_NOASSOC},
      {"print", "KernelHelper.exe", ERROR_NO_ASSOCIATION, SE_ERR_NOASSOC},
      {"open", "", ERROR_FILE_NOT_FOUND, SE_ERR_FNF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    SHELLEXECUTEINFO bad{};
    bad.cbSize = sizeof bad;
    bad.fMask = SEE_MASK_NOCLOSEPROCESS;
    bad.lpVerb = c.verb;
    bad.lpFile = c.file;
    EXPECT_FALSE(ShellExecuteEx(&bad));
    EXPECT_EQ(GetLastError(), c.error);
    // A failure is reported twice, as the last error and as the older code in hInstApp, and both
    // must agree with the row.
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(bad.hInstApp), c.oldCode);
    EXPECT_EQ(bad.hProcess, nullptr);
  }
}

// Checks both sides of the limit of 31 that separates error codes from success.
TEST(WinExec, StartsOrReportsFileNotFound) {
  std::filesystem::remove(RootFile("helper-args.txt"));
  EXPECT_GT(WinExec("KernelHelper.exe from-winexec", SW_SHOWNORMAL), 31u);
  // WinExec returns no handle to wait on, so the helper's file serves as the sign that it ran.
  ASSERT_TRUE(dvr::testing::WaitForFile("helper-args.txt"));
  EXPECT_EQ(ReadLines(RootFile("helper-args.txt")), (Lines{"from-winexec"}));
  EXPECT_EQ(WinExec("Missing.exe", SW_SHOWNORMAL), static_cast<UINT>(ERROR_FILE_NOT_FOUND));
}

}  // namespace
