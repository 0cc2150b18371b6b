#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/base/clock.h"
#include "platform/mfc/async_socket.h"
#include "platform/testing/eventually.h"
#include "platform/ui/ui.h"

namespace {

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

bool Pump(const std::function<bool()>& done) {
  return dvr::PumpUntil(done, dvr::clock::DeadlineAfter(10'000)) == dvr::PumpResult::kDone;
}

UINT PortOf(CAsyncSocket& socket) {
  sockaddr_in address{};
  int length = sizeof address;
  getsockname(socket.m_hSocket, reinterpret_cast<sockaddr*>(&address), &length);
  return ntohs(address.sin_port);
}

SOCKET ConnectTo(UINT port) {
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<u_short>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  return s;
}

TEST(AsyncSocket, NotificationsReachTheObjectsHandlers) {
  Recorder server;
  ASSERT_TRUE(server.Create(0, SOCK_STREAM, FD_ALL_EVENTS, "127.0.0.1"));
  ASSERT_TRUE(server.Listen());
  SOCKET peer = ConnectTo(PortOf(server));
  ASSERT_TRUE(Pump([&] { return server.accepted != nullptr; }));
  ASSERT_EQ(send(peer, "hello", 5, 0), 5);
  ASSERT_TRUE(Pump([&] { return server.accepted->received == "hello"; }));
  closesocket(peer);
  ASSERT_TRUE(Pump([&] { return server.accepted->closes == 1; }));
  EXPECT_EQ(server.accepts, 1);
}

TEST(AsyncSocket, AnObjectDeletedWhileItsNotificationWaitsIsNeverCalled) {
  Recorder server;
  ASSERT_TRUE(server.Create(0, SOCK_STREAM, FD_ALL_EVENTS, "127.0.0.1"));
  ASSERT_TRUE(server.Listen());
  SOCKET peer = ConnectTo(PortOf(server));
  ASSERT_TRUE(Pump([&] { return server.accepted != nullptr; }));
  SOCKET number = server.accepted->m_hSocket;
  ASSERT_EQ(send(peer, "x", 1, 0), 1);
  MSG msg;
  ASSERT_TRUE(dvr::testing::Eventually([&] { return PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE) != FALSE; }));
  server.accepted.reset();  // the notification for it is still queued
  // The next socket gets the same number; it must not see the old data.
  Recorder next;
  SOCKET again = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  EXPECT_EQ(again, number);
  ASSERT_TRUE(next.Attach(again));
  std::uint64_t from = dvr::net::AsyncWatcherRounds();
  ASSERT_TRUE(dvr::testing::Eventually([&] { return dvr::net::AsyncWatcherRounds() >= from + 2; }));
  while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  EXPECT_TRUE(next.received.empty());
  EXPECT_EQ(next.closes, 0);
  closesocket(peer);
}

}  // namespace
