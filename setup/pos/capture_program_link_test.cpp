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
#include "platform/ui/window/find_window.h"
#include "platform/ui/queue/message_queue.h"
#include "platform/ui/window/window.h"
#include "setup/pos/peer_windows_test_support.h"

namespace corvane::pos::testing {
namespace {

using dvr::testing::Eventually;

// The peer windows stand in for the text capture program and the
// recorder's main window.
class CaptureProgramLink : public ::testing::Test {
 protected:
  void Start(const std::string& commandLine, const char* title) { peers_.Start(commandLine, title); }
  static std::vector<std::string> Log(const char* title) { return PeerWindows::Log(title); }
  static int Count(const std::vector<std::string>& lines, const std::string& prefix) {
    return PeerWindows::Count(lines, prefix);
  }

  PeerWindows peers_;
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
  TerminateProcess(peers_.FirstStarted(), 1);
  WaitForSingleObject(peers_.FirstStarted(), 10000);
}

}  // namespace
}  // namespace corvane::pos::testing
