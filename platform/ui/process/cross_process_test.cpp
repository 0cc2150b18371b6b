#include <gtest/gtest.h>

#include <atomic>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/files/system_root.h"
#include "platform/kernel/kernel.h"
#include "platform/testing/child_process.h"
#include "platform/ui/window/endpoint.h"
#include "platform/ui/process/handle_ranges.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_test_support.h"
#include "platform/testing/eventually.h"

namespace {

constexpr ULONG_PTR kCopyTag = 0xC0FFEE;

// The answer to a WM_COPYDATA: a checksum of what arrived, so the sender can
// tell the data crossed whole.
LRESULT Checksum(const COPYDATASTRUCT& copy) {
  LRESULT sum = 0;
  auto* bytes = static_cast<const unsigned char*>(copy.lpData);
  for (DWORD i = 0; i < copy.cbData; ++i) sum = (sum * 31 + bytes[i]) % 1000000007;
  return sum;
}

std::string Payload() {
  std::string data(200000, '\0');
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7 + 3);
  return data;
}

}  // namespace

// The second process: finds the first's window by title, posts a registered
// message, sends WM_COPYDATA and checks the answer.
DVR_TEST_CHILD(FindAndTalk) {
  HWND hwnd = FindWindow(nullptr, args.at(0).c_str());
  if (!hwnd) return 10;
  DWORD pid = 0;
  if (!GetWindowThreadProcessId(hwnd, &pid) || pid != static_cast<DWORD>(getppid())) return 11;
  char title[128];
  if (GetWindowText(hwnd, title, sizeof title) == 0 || args.at(0) != title) return 12;
  UINT message = RegisterWindowMessage("DVR_CAMERA_RELOAD");
  if (!PostMessage(hwnd, message, 123, 456)) return 13;
  std::string data = Payload();
  COPYDATASTRUCT copy{kCopyTag, static_cast<DWORD>(data.size()), data.data()};
  if (SendMessage(hwnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy)) != Checksum(copy)) return 14;
  // A message whose lParam is a pointer has no meaning in another process.
  SetLastError(0);
  if (SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("x")) != 0) return 15;
  if (GetLastError() != ERROR_MESSAGE_SYNC_ONLY) return 16;
  return 0;
}

// A process that shows a window and then stops answering.
DVR_TEST_CHILD(HoldWindowSilently) {
  std::string cls = dvr::testing::RegisterTestClass("Silent", DefWindowProc);
  if (!CreateWindowEx(0, cls.c_str(), args.at(0).c_str(), 0, 0, 0, 1, 1, HWND(), nullptr, nullptr, nullptr)) return 1;
  for (;;) pause();
}

namespace {

struct Received {
  UINT registered = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  bool posted = false;
  bool copied = false;
  bool tagOk = false;
} g_received;

LRESULT ReceiverProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COPYDATA) {
    auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    g_received.copied = true;
    g_received.tagOk = copy->dwData == kCopyTag;
    return Checksum(*copy);
  }
  if (g_received.registered && message == g_received.registered) {
    g_received.posted = true;
    g_received.wParam = wParam;
    g_received.lParam = lParam;
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

std::string UniqueTitle(const char* base) { return std::string(base) + " " + std::to_string(getpid()); }

TEST(OtherProcesses, FindPostAndCopyData) {
  std::string cls = dvr::testing::RegisterTestClass("Receiver", ReceiverProc);
  std::string title = UniqueTitle("Remote setup");
  g_received = Received{};
  g_received.registered = RegisterWindowMessage("dvr_camera_reload");
  HWND hwnd = CreateWindowEx(0, cls.c_str(), title.c_str(), WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, HWND(), nullptr,
                             nullptr, nullptr);
  ASSERT_TRUE(hwnd);

  pid_t child = dvr::testing::SpawnChild("FindAndTalk", {title});
  ASSERT_GT(child, 0);
  std::atomic<int> status{-1};  // written by the reaper while the pump reads it
  std::thread reaper([&] {
    status = dvr::testing::WaitChild(child);
    PostMessage(hwnd, WM_NULL, 0, 0);  // wakes the pump below
  });
  dvr::PumpUntil([&] { return status.load() != -1; }, dvr::clock::DeadlineAfter(30000));
  reaper.join();
  EXPECT_EQ(status.load(), 0);
  EXPECT_TRUE(g_received.posted);
  EXPECT_EQ(g_received.wParam, 123u);
  EXPECT_EQ(g_received.lParam, 456);
  EXPECT_TRUE(g_received.copied);
  EXPECT_TRUE(g_received.tagOk);
  DestroyWindow(hwnd);
}

TEST(OtherProcesses, SilentProcessTimesOutAndKilledProcessVanishes) {
  std::string title = UniqueTitle("Viewer");
  pid_t child = dvr::testing::SpawnChild("HoldWindowSilently", {title});
  ASSERT_GT(child, 0);
  HWND hwnd{};
  ASSERT_TRUE(dvr::testing::Eventually([&] { return (hwnd = FindWindow(nullptr, title.c_str())) != HWND(); }, 20));
  EXPECT_TRUE(IsWindow(hwnd));
  DWORD pid = 0;
  EXPECT_NE(GetWindowThreadProcessId(hwnd, &pid), 0u);
  EXPECT_EQ(pid, static_cast<DWORD>(child));

  DWORD_PTR result = 7;
  EXPECT_FALSE(SendMessageTimeout(hwnd, WM_USER, 0, 0, SMTO_NORMAL, 300, &result));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));

  kill(child, SIGKILL);
  EXPECT_EQ(dvr::testing::WaitChild(child), 128 + SIGKILL);
  EXPECT_EQ(FindWindow(nullptr, title.c_str()), HWND());
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_FALSE(PostMessage(hwnd, WM_USER, 0, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  // Its entry, handle block, endpoint and lock are gone from the run folder.
  auto run = dvr::RunDirectory() / "ui";
  const std::uint32_t block = hwnd.value - (hwnd.value - dvr::ui::kFirstHandle) % dvr::ui::kHandleBlock;
  char blockName[16];
  std::snprintf(blockName, sizeof blockName, "%08x", block);
  EXPECT_FALSE(std::filesystem::exists(run / "ranges" / blockName));
  for (const char* sub : {"windows", "sock", "proc"}) {
    for (auto& entry : std::filesystem::directory_iterator(run / sub)) {
      EXPECT_NE(entry.path().filename().string().rfind(std::to_string(child) + "-", 0), 0u) << entry.path();
    }
  }
  EXPECT_FALSE(std::filesystem::exists(run / "windows" / [&] {
    char name[16];
    std::snprintf(name, sizeof name, "%08x", hwnd.value);
    return std::string(name);
  }()));
}

// Only this user may reach the endpoints: the run folder is closed to
// others, and a connection of this user's process is served.
TEST(CrossProcess, TheRunFolderIsThisUsersAlone) {
  const auto run = dvr::RunDirectory();
  struct stat info{};
  ASSERT_EQ(stat(run.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // One left open by an older program is closed again.
  ASSERT_EQ(chmod(run.c_str(), 0755), 0);
  ASSERT_EQ(stat(dvr::RunDirectory().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  EXPECT_TRUE(dvr::ui::PeerIsSameUser(pair[0]));
  close(pair[0]);
  close(pair[1]);
  EXPECT_FALSE(dvr::ui::PeerIsSameUser(-1));
}

}  // namespace
