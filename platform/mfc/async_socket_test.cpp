#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/base/clock.h"
#include "platform/mfc/async_socket.h"
#include "platform/net/loopback_test_support.h"
#include "platform/testing/eventually.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_test_support.h"

namespace {

using dvr::testing::ConnectTo;
using dvr::testing::PortOf;
using dvr::testing::PumpUntilHolds;

// The listening instance owns the connection it accepts, so resetting `accepted` destroys that
// socket object while the listener lives on.
struct Recorder : CAsyncSocket {
  std::string received;
  int closes = 0;
  int accepts = 0;
  std::unique_ptr<Recorder> accepted;
  void OnReceive(int) override {
    char buffer[64];
    int n = Receive(buffer, sizeof buffer);
    if (n > 0) received.append(buffer, n);
  }
  void OnClose(int) override { ++closes; }
  void OnAccept(int) override {
    ++accepts;
    accepted = std::make_unique<Recorder>();
    EXPECT_TRUE(Accept(*accepted));
  }
};

TEST(AsyncSocket, NotificationsReachTheObjectsHandlers) {
  Recorder server;
  ASSERT_TRUE(server.Create(0, SOCK_STREAM, FD_ALL_EVENTS, "127.0.0.1"));
  ASSERT_TRUE(server.Listen());
  SOCKET peer = ConnectTo(PortOf(server.m_hSocket));
  ASSERT_TRUE(PumpUntilHolds([&] { return server.accepted != nullptr; }));
  ASSERT_EQ(send(peer, "hello", 5, 0), 5);
  ASSERT_TRUE(PumpUntilHolds([&] { return server.accepted->received == "hello"; }));
  closesocket(peer);
  ASSERT_TRUE(PumpUntilHolds([&] { return server.accepted->closes == 1; }));
  EXPECT_EQ(server.accepts, 1);
}

TEST(AsyncSocket, AnObjectDeletedWhileItsNotificationWaitsIsNeverCalled) {
  Recorder server;
  ASSERT_TRUE(server.Create(0, SOCK_STREAM, FD_ALL_EVENTS, "127.0.0.1"));
  ASSERT_TRUE(server.Listen());
  SOCKET peer = ConnectTo(PortOf(server.m_hSocket));
  ASSERT_TRUE(PumpUntilHolds([&] { return server.accepted != nullptr; }));
  SOCKET number = server.accepted->m_hSocket;
  ASSERT_EQ(send(peer, "x", 1, 0), 1);
  MSG msg;
  // PM_NOREMOVE waits until the notification is queued but leaves it there undelivered.
  ASSERT_TRUE(dvr::testing::Eventually([&] { return PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE) != FALSE; }));
  server.accepted.reset();  // the notification for it is still queued
  // The next socket gets the same number; it must not see the old data.
  Recorder next;
  SOCKET again = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  // Without the same number the stale notification could not be mistaken for the new socket's, and
  // the test would prove nothing.
  EXPECT_EQ(again, number);
  ASSERT_TRUE(next.Attach(again));
  std::uint64_t from = dvr::net::AsyncWatcherRounds();
  // Two more rounds, say from 7 to 9, enclose one whole round that began after Attach.
  ASSERT_TRUE(dvr::testing::Eventually([&] { return dvr::net::AsyncWatcherRounds() >= from + 2; }));
  while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  EXPECT_TRUE(next.received.empty());
  EXPECT_EQ(next.closes, 0);
  closesocket(peer);
}

}  // namespace
