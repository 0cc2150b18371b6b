#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <future>
#include <thread>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_test_support.h"

using dvr::testing::RegisterTestClass;

// Named after the file: its file-local names stay its own when a unity
// build compiles it together with the other tests of its binary.
namespace queue_test {
namespace {

// A window procedure for threads that talk to each other: WM_USER answers
// wParam * 2 and records the thread it ran on; WM_USER + 1 sends WM_USER to
// the window in lParam and adds one; WM_DESTROY ends the thread's loop.
std::atomic<DWORD> g_handlerThread{0};
std::atomic<int> g_inSend{0};
LRESULT TalkProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_USER:
      g_handlerThread = GetCurrentThreadId();
      g_inSend = InSendMessage();
      return static_cast<LRESULT>(wParam * 2);
    case WM_USER + 1:
      return SendMessage(HWND(static_cast<std::uint32_t>(lParam)), WM_USER, wParam, 0) + 1;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

// A thread that owns one window and runs a message loop until it is closed.
class WindowThread {
 public:
  explicit WindowThread(const std::string& cls) {
    std::promise<HWND> made;
    auto future = made.get_future();
    thread_ = std::thread([&] {
      HWND hwnd = CreateWindowEx(0, cls.c_str(), "worker", 0, 0, 0, 1, 1, HWND(), nullptr, nullptr, nullptr);
      threadId_ = GetCurrentThreadId();
      made.set_value(hwnd);
      MSG msg;
      while (GetMessage(&msg, HWND(), 0, 0) > 0) DispatchMessage(&msg);
    });
    hwnd_ = future.get();
  }
  ~WindowThread() {
    PostMessage(hwnd_, WM_CLOSE, 0, 0);
    thread_.join();
  }
  HWND hwnd() const { return hwnd_; }
  DWORD threadId() const { return threadId_; }

 private:
  std::thread thread_;
  HWND hwnd_;
  DWORD threadId_ = 0;
};

TEST(Queues, SendToAnotherThreadRunsThereAndReturnsTheResult) {
  std::string cls = RegisterTestClass("Talk", TalkProc);
  WindowThread worker(cls);
  ASSERT_TRUE(worker.hwnd());
  EXPECT_EQ(SendMessage(worker.hwnd(), WM_USER, 21, 0), 42);
  EXPECT_EQ(g_handlerThread.load(), worker.threadId());
  EXPECT_TRUE(g_inSend.load());

  DWORD_PTR result = 0;
  EXPECT_TRUE(SendMessageTimeout(worker.hwnd(), WM_USER, 5, 0, SMTO_NORMAL, 5000, &result));
  EXPECT_EQ(result, 10u);
}

TEST(Queues, ThreadsSendingToEachOtherDoNotDeadlock) {
  std::string cls = RegisterTestClass("Talk", TalkProc);
  HWND windows[2];
  DWORD threads[2];
  std::barrier sync(2);
  std::atomic<int> finished{0};
  std::vector<LRESULT> results[2];
  auto body = [&](int me) {
    windows[me] = CreateWindowEx(0, cls.c_str(), "peer", 0, 0, 0, 1, 1, HWND(), nullptr, nullptr, nullptr);
    threads[me] = GetCurrentThreadId();
    sync.arrive_and_wait();
    HWND other = windows[1 - me];
    for (int i = 0; i < 200; ++i) {
      // Both send at once; every other round the handler sends back to us
      // while we are blocked in our own send.
      UINT message = i % 2 ? WM_USER + 1 : WM_USER;
      results[me].push_back(SendMessage(other, message, static_cast<WPARAM>(i), static_cast<LPARAM>(windows[me].value)));
    }
    // Neither window may die while the other thread still sends to it, and
    // that thread may still need us to answer: wait while pumping.
    ++finished;
    dvr::WakeMessageWait(threads[1 - me]);
    dvr::PumpUntil([&] { return finished.load() == 2; }, dvr::clock::kNever);
    DestroyWindow(windows[me]);
  };
  std::thread a(body, 0), b(body, 1);
  a.join();
  b.join();
  for (auto& r : results) {
    ASSERT_EQ(r.size(), 200u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(r[i], i % 2 ? 2 * i + 1 : 2 * i);
  }
}

std::vector<std::pair<UINT, WPARAM>> g_received;
LRESULT RecordProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= WM_USER) g_received.emplace_back(message, wParam);
  return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST(Queues, PostedMessagesKeepTheirOrderAndQuitComesLast) {
  std::string cls = RegisterTestClass("Record", RecordProc);
  HWND hwnd = CreateWindowEx(0, cls.c_str(), "", 0, 0, 0, 1, 1, HWND(), nullptr, nullptr, nullptr);
  g_received.clear();
  constexpr int kEach = 500;
  // Two posters at once: each one's messages arrive in its own order.
  std::thread first([&] {
    for (int i = 0; i < kEach; ++i) PostMessage(hwnd, WM_USER, static_cast<WPARAM>(i), 0);
  });
  std::thread second([&] {
    for (int i = 0; i < kEach; ++i) PostMessage(hwnd, WM_USER + 1, static_cast<WPARAM>(i), 0);
  });
  first.join();
  second.join();
  PostQuitMessage(3);
  PostMessage(hwnd, WM_USER + 2, 0, 0);  // posted after the quit request, still handled before it

  MSG msg;
  BOOL got;
  while ((got = GetMessage(&msg, HWND(), 0, 0)) > 0) DispatchMessage(&msg);
  EXPECT_EQ(got, 0);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 3u);
  ASSERT_EQ(g_received.size(), 2u * kEach + 1);
  WPARAM next[2] = {0, 0};
  for (std::size_t i = 0; i + 1 < g_received.size(); ++i) {
    auto [message, wParam] = g_received[i];
    EXPECT_EQ(wParam, next[message - WM_USER]++);
  }
  EXPECT_EQ(g_received.back().first, static_cast<UINT>(WM_USER + 2));
  EXPECT_FALSE(PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) << "WM_QUIT is handed out once";
  DestroyWindow(hwnd);
}

TEST(Queues, PeekFiltersAndThreadMessages) {
  dvr::testing::PumpPending();
  std::string cls = RegisterTestClass("Record", RecordProc);
  HWND hwnd = CreateWindowEx(0, cls.c_str(), "", 0, 0, 0, 1, 1, HWND(), nullptr, nullptr, nullptr);
  PostMessage(hwnd, WM_USER + 7, 0, 0);
  PostThreadMessage(GetCurrentThreadId(), WM_USER + 8, 0, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, HWND_THREAD_MESSAGES, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 8));
  EXPECT_FALSE(PeekMessage(&msg, hwnd, WM_USER + 8, WM_USER + 9, PM_REMOVE));
  ASSERT_TRUE(PeekMessage(&msg, HWND(), WM_USER + 8, WM_USER + 8, PM_REMOVE));
  EXPECT_FALSE(msg.hwnd);
  ASSERT_TRUE(PeekMessage(&msg, hwnd, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 7));
  EXPECT_FALSE(PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE));
  EXPECT_FALSE(PostThreadMessage(0x7FFFFFF0u, WM_USER, 0, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_THREAD_ID));
  DestroyWindow(hwnd);
}

TEST(Queues, CopyDataAboveTheBoundIsRefused) {
  std::string cls = RegisterTestClass("Record", RecordProc);
  HWND hwnd = CreateWindowEx(0, cls.c_str(), "", 0, 0, 0, 1, 1, HWND(), nullptr, nullptr, nullptr);
  char byte = 0;
  COPYDATASTRUCT big{1, kMaxCopyDataBytes + 1, &byte};
  SetLastError(0);
  EXPECT_EQ(SendMessage(hwnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&big)), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(SendMessage(hwnd, WM_COPYDATA, 0, 0), 0) << "no COPYDATASTRUCT";
  DestroyWindow(hwnd);
}

TEST(Queues, RegisteredMessagesAreSharedByName) {
  UINT a = RegisterWindowMessage("DVR_SETUP_CHANGED");
  UINT b = RegisterWindowMessage("dvr_setup_changed");
  UINT c = RegisterWindowMessage("DVR_OTHER");
  EXPECT_GE(a, 0xC000u);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_EQ(RegisterWindowMessage(""), 0u);
}

// The pumping wait: blocks for an event while the thread's windows keep
// answering other threads.
TEST(Pump, WaitForAnEventWhileHandlingSentMessages) {
  std::string cls = RegisterTestClass("Talk", TalkProc);
  HWND hwnd = CreateWindowEx(0, cls.c_str(), "", 0, 0, 0, 1, 1, HWND(), nullptr, nullptr, nullptr);
  HANDLE done = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  LRESULT answer = 0;
  std::thread helper([&] {
    answer = SendMessage(hwnd, WM_USER, 50, 0);  // needs the waiting thread
    SetEvent(done);
  });
  EXPECT_EQ(dvr::PumpUntilSignalled(done, 10000), dvr::PumpResult::kDone);
  helper.join();
  EXPECT_EQ(answer, 100);

  std::atomic<bool> flag{false};
  DWORD me = GetCurrentThreadId();
  std::thread setter([&] {
    flag = true;
    dvr::WakeMessageWait(me);
  });
  EXPECT_EQ(dvr::PumpUntil([&] { return flag.load(); }, dvr::clock::DeadlineAfter(10000)), dvr::PumpResult::kDone);
  setter.join();

  PostQuitMessage(4);
  EXPECT_EQ(dvr::PumpFor(10000), dvr::PumpResult::kQuit);
  MSG msg;
  ASSERT_EQ(GetMessage(&msg, HWND(), 0, 0), 0) << "the quit request is left for the outer loop";
  EXPECT_EQ(msg.wParam, 4u);
  CloseHandle(done);
  DestroyWindow(hwnd);
}

TEST(Pump, MsgWaitReportsInputAndObjects) {
  dvr::testing::PumpPending();  // the main thread's queue outlives test cases
  HANDLE event = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 0, QS_ALLINPUT), static_cast<DWORD>(WAIT_TIMEOUT));
  PostThreadMessage(GetCurrentThreadId(), WM_USER, 0, 0);
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 0, QS_ALLINPUT), WAIT_OBJECT_0 + 1);
  SetEvent(event);
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 0, QS_ALLINPUT), WAIT_OBJECT_0);
  dvr::testing::PumpPending();
  HANDLE bogus = reinterpret_cast<HANDLE>(0x7777);
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &bogus, FALSE, 0, QS_ALLINPUT), WAIT_FAILED);
  CloseHandle(event);
}

}  // namespace
}  // namespace queue_test
