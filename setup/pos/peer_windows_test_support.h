// Test support: the peer windows (testdata/window_peer_program.cpp) that
// stand in for the text capture program "Ulvane" and the recorder's main
// window "DVR". The peer is installed beside the tests under its own name
// and as Ulvane; each logs to <DVR_ROOT>/<title>.log.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/files/system_root.h"
#include "platform/kernel/create_process.h"
#include "platform/kernel/process.h"
#include "platform/kernel/waitable.h"
#include "platform/testing/eventually.h"
#include "platform/ui/window/find_window.h"
#include "platform/ui/queue/message_queue.h"
#include "platform/ui/window/window.h"

namespace corvane::pos::testing {

class PeerWindows {
 public:
  // Closes every peer window, also those of instances the code under test
  // started; one that stays is ended by its process id.
  ~PeerWindows() {
    const bool closed = dvr::testing::Eventually(
        [] {
          bool any = false;
          for (const char* title : {"Ulvane", "DVR"}) {
            if (HWND hwnd = FindWindow(nullptr, title)) {
              any = true;
              PostMessage(hwnd, WM_CLOSE, 0, 0);
            }
          }
          return !any;
        },
        20);
    EXPECT_TRUE(closed);
    if (!closed) EndRemaining();
    for (HANDLE process : started_) {
      if (WaitForSingleObject(process, 10000) != WAIT_OBJECT_0) TerminateProcess(process, 1);
      CloseHandle(process);
    }
  }

  // Starts a peer and waits for its window.
  void Start(const std::string& commandLine, const char* title) {
    STARTUPINFO si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::string line = commandLine;
    ASSERT_TRUE(CreateProcess(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    CloseHandle(pi.hThread);
    started_.push_back(pi.hProcess);
    ASSERT_TRUE(dvr::testing::Eventually([&] { return FindWindow(nullptr, title) != nullptr; }));
  }

  // What a peer logged, line by line.
  static std::vector<std::string> Log(const char* title) {
    std::ifstream in(dvr::SystemRoot() / (std::string(title) + ".log"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  static int Count(const std::vector<std::string>& lines, const std::string& prefix) {
    int n = 0;
    for (const auto& line : lines) n += line.rfind(prefix, 0) == 0;
    return n;
  }

  // The process of the first peer started (null before any).
  HANDLE FirstStarted() const { return started_.empty() ? HANDLE{} : started_.front(); }

 private:
  static void EndRemaining() {
    for (const char* title : {"Ulvane", "DVR"}) {
      while (HWND hwnd = FindWindow(nullptr, title)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        HANDLE process = pid ? OpenProcess(PROCESS_TERMINATE, FALSE, pid) : nullptr;
        if (!process) break;
        TerminateProcess(process, 1);
        WaitForSingleObject(process, 10000);
        CloseHandle(process);
      }
    }
  }

  std::vector<HANDLE> started_;
};

}  // namespace corvane::pos::testing
