#include "setup/pos/capture_program_link.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/clock.h"
#include "platform/base/handle_table.h"
#include "platform/files/system_root.h"
#include "platform/kernel/create_process.h"
#include "platform/kernel/process.h"
#include "platform/kernel/waitable.h"
#include "platform/testing/eventually.h"
#include "platform/ui/find_window.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/window.h"

namespace corvane::pos::testing {
namespace {

using dvr::testing::Eventually;

// The peer windows (testdata/window_peer_program.cpp) stand in for the text
// capture program and the recorder's main window; the peer is installed in
// the program folder under its own name and as Ulvane.
class CaptureProgramLink : public ::testing::Test {
 protected:
  void TearDown() override {
    // Closes every peer window, also those of instances the code under test
    // started; one that stays is ended by its process id.
    const bool closed = Eventually(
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
    if (!closed) EndRemainingPeers();
    for (HANDLE process : started_) {
      if (WaitForSingleObject(process, 10000) != WAIT_OBJECT_0) TerminateProcess(process, 1);
      CloseHandle(process);
    }
  }

  static void EndRemainingPeers() {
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

  // Starts a peer and waits for its window.
  void Start(const std::string& commandLine, const char* title) {
    STARTUPINFO si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::string line = commandLine;
    ASSERT_TRUE(CreateProcess(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    CloseHandle(pi.hThread);
    started_.push_back(pi.hProcess);
    ASSERT_TRUE(Eventually([&] { return FindWindow(nullptr, title) != nullptr; }));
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

  std::vector<HANDLE> started_;
};

const std::string kSettingsChanged = std::to_string(kCaptureSettingsChanged) + " 0 0";
const std::string kClose = std::to_string(WM_CLOSE) + " 0 0";

TEST_F(CaptureProgramLink, ARunningCaptureProgramIsRestartedOnceAndTheRecorderTold) {
  Start("Ulvane.exe", "Ulvane");
  Start("PosWindowPeer.exe DVR", "DVR");
  NotifyCapturePrograms(TRUE);

  // The old instance is gone before the new one opens.
  EXPECT_TRUE(Eventually([] { return Count(Log("Ulvane"), "open") == 2; }));
  EXPECT_TRUE(Eventually([] { return FindWindow(nullptr, "Ulvane") != nullptr; }));
  const auto capture = Log("Ulvane");
  ASSERT_EQ(capture.size(), 3u);
  EXPECT_EQ(capture[1], kClose);
  EXPECT_EQ(Log("DVR"), (std::vector<std::string>{Log("DVR").front(), kSettingsChanged}));
}

TEST_F(CaptureProgramLink, ACaptureProgramThatIsNotRunningIsNeverStarted) {
  Start("PosWindowPeer.exe DVR", "DVR");
  NotifyCapturePrograms(TRUE);
  EXPECT_EQ(FindWindow(nullptr, "Ulvane"), nullptr);
  EXPECT_TRUE(Log("Ulvane").empty());
  EXPECT_EQ(Count(Log("DVR"), kSettingsChanged), 1);

  // Without port changes a running capture program is left alone.
  Start("Ulvane.exe", "Ulvane");
  NotifyCapturePrograms(FALSE);
  EXPECT_EQ(Count(Log("Ulvane"), "open"), 1);
  EXPECT_EQ(Count(Log("Ulvane"), kClose), 0);
  EXPECT_EQ(Count(Log("DVR"), kSettingsChanged), 2);
}

TEST_F(CaptureProgramLink, ACaptureProgramThatStaysIsNotStartedASecondTime) {
  Start("Ulvane.exe ignore-close", "Ulvane");
  Start("PosWindowPeer.exe DVR", "DVR");
  dvr::clock::UseVirtualTime(0);
  const std::uint64_t begin = dvr::clock::MonotonicMs();
  std::atomic<bool> done{false};
  // Moves the clock on to each deadline of the wait for the capture program
  // to close; the later deadlines of messages sent to other processes are
  // left alone, so those are answered in their own time.
  std::thread clock([&] {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done && std::chrono::steady_clock::now() < until) {
      if (const std::uint64_t next = dvr::clock::NextDeadline(); next <= begin + kCaptureCloseWaitMs + 100) {
        dvr::clock::Advance(next > dvr::clock::MonotonicMs() ? next - dvr::clock::MonotonicMs() : 1);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  NotifyCapturePrograms(TRUE);
  const std::uint64_t waited = dvr::clock::MonotonicMs() - begin;
  done = true;
  clock.join();
  dvr::clock::UseRealTime();

  EXPECT_GE(waited, kCaptureCloseWaitMs);
  EXPECT_TRUE(Eventually([] { return Count(Log("Ulvane"), kClose) == 1; }));
  EXPECT_EQ(Count(Log("Ulvane"), "open"), 1);
  EXPECT_EQ(Count(Log("DVR"), kSettingsChanged), 1);
  TerminateProcess(started_.front(), 1);
  WaitForSingleObject(started_.front(), 10000);
}

}  // namespace
}  // namespace corvane::pos::testing
