/*
 * Drives WSAAsyncSelect over real loopback TCP connections and checks which notifications arrive,
 * in what order and how often. The window procedure runs on the test's own thread while it pumps
 * messages, and appends each notification to the fixture's vector through a file-wide pointer. A
 * test acts on its sockets, then either waits for a count of notifications or lets the watcher
 * settle to show that nothing more came. Sockets made by the fixture are closed at teardown, so a
 * test that closes one itself must also take it off the fixture's list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "platform/kernel/thread.h"
#include "platform/net/async_select.h"
#include "platform/testing/eventually.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_test_support.h"

namespace {

constexpr UINT kSocketMessage = WM_USER + 7;

// One notification unpacked from wParam and lParam, with the thread the window procedure ran on,
// so that tests can check delivery on the window's own thread.
struct Seen {
  SOCKET socket;
  int event, error;
  DWORD thread;
};
// The window procedure has no way to reach the fixture, so SetUp points this at the running test's
// vector; while it is null, Record drops notifications.
std::vector<Seen>* g_seen = nullptr;

LRESULT CALLBACK Record(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kSocketMessage && g_seen)
    g_seen->push_back({static_cast<SOCKET>(wParam), WSAGETSELECTEVENT(lParam), WSAGETSELECTERROR(lParam),
                       GetCurrentThreadId()});
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// A window that records notifications, and loopback sockets.
class AsyncSelectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_seen = &seen_;
    std::string name = dvr::testing::RegisterTestClass("SocketNotes", Record);
    hwnd_ = CreateWindowEx(0, name.c_str(), "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(hwnd_);
    listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener_, 5), 0);
    // The port was left 0, so bind chose a free one; reading the address back gives Connect the
    // real port.
    int length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    address_ = address;
  }
  // Closing the sockets first ends their registrations while the window still exists. g_seen goes
  // last because DestroyWindow still runs Record.
  void TearDown() override {
    for (SOCKET s : open_) closesocket(s);
    closesocket(listener_);
    DestroyWindow(hwnd_);
    g_seen = nullptr;
  }
  SOCKET Connect() {
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    EXPECT_EQ(connect(s, reinterpret_cast<sockaddr*>(&address_), sizeof address_), 0);
    open_.push_back(s);
    return s;
  }
  SOCKET Accept() {
    SOCKET s = accept(listener_, nullptr, nullptr);
    EXPECT_NE(s, INVALID_SOCKET);
    open_.push_back(s);
    return s;
  }
  // Needed after a test closes a socket itself: the number may already belong to another socket,
  // which TearDown would otherwise close in its place.
  void Forget(SOCKET s) { std::erase(open_, s); }
  // Pumps until `count` notifications were seen (bounded).
  bool PumpUntilSeen(std::size_t count) {
    return dvr::PumpUntil([&] { return seen_.size() >= count; },
                          dvr::clock::DeadlineAfter(10'000)) == dvr::PumpResult::kDone;
  }
  // Two whole watcher rounds: whatever was due is posted by then.
  void SettleWatcher() {
    // A round may be under way when the count is read and may have passed the socket already. From
    // 7, the end of round 8 proves nothing, but round 9 began after the call and saw the current
    // state.
    std::uint64_t from = dvr::net::AsyncWatcherRounds();
    EXPECT_TRUE(dvr::testing::Eventually([&] { return dvr::net::AsyncWatcherRounds() >= from + 2; }));
    // Posted messages reach seen_ only when dispatched, so the queue is emptied before the caller
    // counts.
    dvr::testing::PumpPending();
  }

  std::vector<Seen> seen_;
  HWND hwnd_;
  SOCKET listener_ = INVALID_SOCKET;
  sockaddr_in address_{};
  std::vector<SOCKET> open_;
};

TEST_F(AsyncSelectTest, OneReadNotificationPerReceiveThenTheCloseOnce) {
  SOCKET peer = Connect();
  SOCKET s = Accept();
  for (const char* part : {"a", "b", "c"}) ASSERT_EQ(send(peer, part, 1, 0), 1);
  // All three bytes must be there before registering; otherwise a later notification could come
  // from a fresh arrival and not from the recv that armed it again.
  u_long waiting = 0;
  ASSERT_TRUE(dvr::testing::Eventually([&] { return ioctlsocket(s, FIONREAD, &waiting) == 0 && waiting == 3; }));
  ASSERT_EQ(WSAAsyncSelect(s, hwnd_, kSocketMessage, FD_READ | FD_CLOSE), 0);

  char byte;
  for (std::size_t i = 1; i <= 3; ++i) {
    ASSERT_TRUE(PumpUntilSeen(i));
    SettleWatcher();  // no second notification before the next receive
    ASSERT_EQ(seen_.size(), i);
    EXPECT_EQ(seen_.back().event, FD_READ);
    // Arms FD_READ again. After the first and second recv, 2 and 1 bytes remain, so another
    // notification follows; after the third none remain and the count stays at 3.
    EXPECT_EQ(recv(s, &byte, 1, 0), 1);
  }
  SettleWatcher();
  EXPECT_EQ(seen_.size(), 3u);  // all read: nothing more
  shutdown(peer, SD_BOTH);
  ASSERT_TRUE(PumpUntilSeen(4));
  EXPECT_EQ(seen_[3].event, FD_CLOSE);
  SettleWatcher();
  EXPECT_EQ(seen_.size(), 4u);
  for (const auto& note : seen_) {
    EXPECT_EQ(note.socket, s);
    EXPECT_EQ(note.thread, GetCurrentThreadId());
  }
}

TEST_F(AsyncSelectTest, DataSentBeforeACloseIsReadBeforeTheClose) {
  SOCKET peer = Connect();
  SOCKET s = Accept();
  ASSERT_EQ(WSAAsyncSelect(s, hwnd_, kSocketMessage, FD_READ | FD_CLOSE), 0);
  ASSERT_EQ(send(peer, "xyz", 3, 0), 3);
  closesocket(peer);
  Forget(peer);
  // The peer has already closed, but its 3 bytes are unread, so FD_READ must come first. The recv
  // below takes all of them, which makes FD_CLOSE due.
  ASSERT_TRUE(PumpUntilSeen(1));
  EXPECT_EQ(seen_[0].event, FD_READ);
  char buffer[8];
  EXPECT_EQ(recv(s, buffer, sizeof buffer, 0), 3);
  ASSERT_TRUE(PumpUntilSeen(2));
  EXPECT_EQ(seen_[1].event, FD_CLOSE);
}

TEST_F(AsyncSelectTest, AcceptIsNotifiedOncePerAccept) {
  ASSERT_EQ(WSAAsyncSelect(listener_, hwnd_, kSocketMessage, FD_ACCEPT), 0);
  // Both connects succeed with no accept, because the listen backlog holds finished connections.
  Connect();
  Connect();
  ASSERT_TRUE(PumpUntilSeen(1));
  SettleWatcher();
  EXPECT_EQ(seen_.size(), 1u);  // two wait, one notification until accept
  EXPECT_EQ(seen_[0].event, FD_ACCEPT);
  EXPECT_EQ(seen_[0].thread, GetCurrentThreadId());
  Accept();
  ASSERT_TRUE(PumpUntilSeen(2));
  // This takes the last waiting connection, so arming FD_ACCEPT again finds nothing and the count
  // stays at 2.
  Accept();
  SettleWatcher();
  EXPECT_EQ(seen_.size(), 2u);
}

TEST_F(AsyncSelectTest, ClosingCancelsNotificationsStillQueuedAlsoForTheNextSocketOfThatNumber) {
  SOCKET peer = Connect();
  SOCKET s = Accept();
  ASSERT_EQ(send(peer, "q", 1, 0), 1);
  ASSERT_EQ(WSAAsyncSelect(s, hwnd_, kSocketMessage, FD_READ), 0);
  MSG msg;
  // PM_NOREMOVE shows that the message is queued without dispatching it, so it is still in the
  // queue when closesocket runs.
  ASSERT_TRUE(dvr::testing::Eventually(
      [&] { return PeekMessage(&msg, hwnd_, kSocketMessage, kSocketMessage, PM_NOREMOVE) != FALSE; }));
  ASSERT_EQ(closesocket(s), 0);
  Forget(s);
  SOCKET next = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  open_.push_back(next);
  EXPECT_EQ(next, s);  // the host hands the number out again at once
  ASSERT_EQ(WSAAsyncSelect(next, hwnd_, kSocketMessage, FD_READ), 0);
  SettleWatcher();
  EXPECT_TRUE(seen_.empty());
}

// The watcher may be polling a socket when it is closed and its number
// handed out again: what that poll saw belongs to neither. A socket never
// connected polls as hung up, so judged by the old socket's registration
// the new one would be told of a close it never had.
TEST_F(AsyncSelectTest, ASocketReplacedDuringAPollIsNotJudgedByThatPoll) {
  // Another registration keeps the watcher running across the closes.
  ASSERT_EQ(WSAAsyncSelect(listener_, hwnd_, kSocketMessage, FD_ACCEPT), 0);
  // The race depends on timing, so it is tried several times.
  for (int round = 0; round < 10; ++round) {
    SOCKET peer = Connect();
    SOCKET s = Accept();
    ASSERT_EQ(WSAAsyncSelect(s, hwnd_, kSocketMessage, FD_CLOSE), 0);  // polled for the peer's close
    const std::uint64_t from = dvr::net::AsyncWatcherRounds();
    // Two finished rounds put s into the watcher's poll before it is closed.
    ASSERT_TRUE(dvr::testing::Eventually([&] { return dvr::net::AsyncWatcherRounds() >= from + 2; }));
    ASSERT_EQ(closesocket(s), 0);
    Forget(s);
    SOCKET next = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ASSERT_EQ(next, s);
    ASSERT_EQ(WSAAsyncSelect(next, hwnd_, kSocketMessage, FD_READ | FD_WRITE | FD_CLOSE), 0);
    SettleWatcher();
    // Counted by socket, since the listener's FD_ACCEPT notifications land in seen_ as well.
    const auto told = std::count_if(seen_.begin(), seen_.end(), [&](const Seen& note) { return note.socket == next; });
    // Both sockets are closed before the assertion, which would leave the test at once; next is
    // not in open_, so TearDown would miss it.
    closesocket(next);
    closesocket(peer);
    Forget(peer);
    ASSERT_EQ(told, 0) << "round " << round;
  }
}

TEST_F(AsyncSelectTest, TheWatcherEndsWithTheLastRegistration) {
  SOCKET peer = Connect();
  SOCKET s = Accept();
  ASSERT_EQ(WSAAsyncSelect(s, hwnd_, kSocketMessage, FD_READ), 0);
  ASSERT_EQ(WSAAsyncSelect(peer, hwnd_, kSocketMessage, FD_READ), 0);
  EXPECT_TRUE(dvr::net::AsyncWatcherRunning());
  closesocket(s);
  Forget(s);
  EXPECT_TRUE(dvr::net::AsyncWatcherRunning());
  // The last registration ends here through events 0, not through a close. The check that follows
  // does not wait, so the watcher must have stopped by the time this call returns.
  ASSERT_EQ(WSAAsyncSelect(peer, hwnd_, kSocketMessage, 0), 0);
  EXPECT_FALSE(dvr::net::AsyncWatcherRunning());
  EXPECT_EQ(WSAAsyncSelect(INVALID_SOCKET, hwnd_, kSocketMessage, FD_READ), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
}

}  // namespace
