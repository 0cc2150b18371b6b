/*
 * Runs the Windows Sockets layer against real sockets on the loopback address, checking both
 * results and the WSA error codes behind them. The fixture pairs WSAStartup with WSACleanup around
 * each test, and small helpers make loopback addresses, listeners and ports that refuse
 * connections. Ports are picked by the host, so tests do not collide over a fixed number. The
 * cases cover streams, non-blocking connects, options, time-outs, datagrams, name lookups and
 * misuse.
 */
#include "platform/net/winsock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace {

// Keeps the start-up count balanced for each test. A test that calls WSACleanup itself has to
// start up again before it ends, as Misuse does.
class Winsock : public ::testing::Test {
 protected:
  void SetUp() override {
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
  }
  void TearDown() override { WSACleanup(); }
};

// Port 0 asks the host for a free port at bind time.
sockaddr_in Loopback(u_short port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

// A listening socket on an ephemeral loopback port.
SOCKET Listener(u_short* port, int backlog = 4) {
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in a = Loopback(0);
  // On success the caller owns the socket and closes it. On failure *port is not written.
  if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(s, backlog) != 0) return INVALID_SOCKET;
  int len = sizeof a;
  // Bound with port 0, so the number actually given has to be read back.
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  *port = ntohs(a.sin_port);
  return s;
}

// A port on which nothing listens: bound, then closed.
u_short ClosedPort() {
  u_short port;
  SOCKET s = Listener(&port);
  // Once the listener is gone a connect to this port is refused, as long as nothing else takes the
  // number in between.
  closesocket(s);
  return port;
}

// Follows one connection through its life: connect, accept, data seen by select and FIONREAD, then
// the peer's close as seen by recv and by send.
TEST_F(Winsock, StreamRoundTripWithReadableCountAndPeerClose) {
  u_short port;
  SOCKET l = Listener(&port);
  ASSERT_NE(l, INVALID_SOCKET);
  SOCKET c = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a = Loopback(port);
  // Succeeds before accept is called because the host completes the connection in the listener's
  // backlog, so one thread can play both sides.
  ASSERT_EQ(connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  sockaddr_in peer{};
  int len = sizeof peer;
  SOCKET s = accept(l, reinterpret_cast<sockaddr*>(&peer), &len);
  ASSERT_NE(s, INVALID_SOCKET);
  EXPECT_EQ(peer.sin_addr.s_addr, htonl(INADDR_LOOPBACK));

  ASSERT_EQ(send(c, "hello", 5, 0), 5);
  fd_set rd;
  FD_ZERO(&rd);
  FD_SET(s, &rd);
  timeval tv{5, 0};
  // Waiting here makes sure the five bytes have arrived before FIONREAD counts them. The 5 seconds
  // are only an upper limit for a failing run.
  ASSERT_EQ(select(0, &rd, nullptr, nullptr, &tv), 1);
  EXPECT_TRUE(FD_ISSET(s, &rd));
  u_long readable = 0;
  ASSERT_EQ(ioctlsocket(s, FIONREAD, &readable), 0);
  EXPECT_EQ(readable, 5u);
  char buffer[16] = {};
  ASSERT_EQ(recv(s, buffer, sizeof buffer, 0), 5);
  // The buffer starts zeroed and is longer than the data, so the received bytes end in a
  // terminator.
  EXPECT_STREQ(buffer, "hello");

  closesocket(c);
  EXPECT_EQ(recv(s, buffer, sizeof buffer, 0), 0);  // orderly close
  // The first write after the peer left may still be taken by the host.
  int sent = send(s, "x", 1, 0);
  // If the first write was taken, the closed peer answers it with a reset, and the second write
  // then meets that reset.
  if (sent != SOCKET_ERROR) sent = send(s, "x", 1, 0);
  EXPECT_EQ(sent, SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAECONNRESET);  // and no SIGPIPE
  closesocket(s);
  closesocket(l);
}

// Tries one port that accepts and one that refuses. In both cases select has to report the socket
// in exactly one set: write for success, except for failure.
TEST_F(Winsock, NonBlockingConnectOutcomesShowInSelectAsOnWindows) {
  u_short port;
  SOCKET l = Listener(&port);
  struct Case {
    u_short port;
    bool connects;
  } cases[] = {{port, true}, {ClosedPort(), false}};
  for (const Case& k : cases) {
    SOCKET c = socket(AF_INET, SOCK_STREAM, 0);
    u_long on = 1;
    ASSERT_EQ(ioctlsocket(c, FIONBIO, &on), 0);
    sockaddr_in a = Loopback(k.port);
    int r = connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
    // A loopback connect may finish at once, so success is allowed here; only a failure has to be
    // WSAEWOULDBLOCK.
    if (r == SOCKET_ERROR) {
      EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
    }
    fd_set wr, ex;
    FD_ZERO(&wr);
    FD_ZERO(&ex);
    FD_SET(c, &wr);
    FD_SET(c, &ex);
    timeval tv{5, 0};
    // The count adds up the sets, so 1 also proves that the refused socket was not reported as
    // writable as well.
    ASSERT_EQ(select(0, nullptr, &wr, &ex, &tv), 1);
    EXPECT_EQ(FD_ISSET(c, &wr), k.connects ? 1 : 0);
    EXPECT_EQ(FD_ISSET(c, &ex), k.connects ? 0 : 1);
    int error = -1, len = sizeof error;
    // Reading SO_ERROR tells why the connect failed. error starts at -1 so that a call that wrote
    // nothing would be noticed.
    ASSERT_EQ(getsockopt(c, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &len), 0);
    EXPECT_EQ(error, k.connects ? 0 : WSAECONNREFUSED);
    closesocket(c);
  }
  closesocket(l);
}

// Sets each option in the form Windows code uses and reads most of them back: int sizes, BOOL
// switches and a DWORD time-out.
TEST_F(Winsock, OptionsTakeWindowsShapes) {
  SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
  int size = 64512, len = sizeof size;
  ASSERT_EQ(setsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<char*>(&size), sizeof size), 0);
  ASSERT_EQ(setsockopt(s, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<char*>(&size), sizeof size), 0);
  int got = 0;
  ASSERT_EQ(getsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<char*>(&got), &len), 0);
  EXPECT_GE(got, size);  // the host may round up
  BOOL on = TRUE;
  for (int option : {SO_REUSEADDR, SO_KEEPALIVE}) {
    ASSERT_EQ(setsockopt(s, SOL_SOCKET, option, reinterpret_cast<char*>(&on), sizeof on), 0);
    got = 0;
    ASSERT_EQ(getsockopt(s, SOL_SOCKET, option, reinterpret_cast<char*>(&got), &len), 0);
    // Switches must read back as exactly 1, whatever nonzero value the host may keep.
    EXPECT_EQ(got, 1);
  }
  ASSERT_EQ(setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<char*>(&on), sizeof on), 0);
  DWORD ms = 1500, back = 0;
  ASSERT_EQ(setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<char*>(&ms), sizeof ms), 0);
  // getsockopt uses len for both input and output, so it is set again to the size of the new
  // buffer.
  len = sizeof back;
  ASSERT_EQ(getsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<char*>(&back), &len), 0);
  EXPECT_EQ(back, 1500u);
  // An option number the layer does not map, refused before the host is asked.
  EXPECT_EQ(setsockopt(s, SOL_SOCKET, 0x7777, reinterpret_cast<char*>(&on), sizeof on), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENOPROTOOPT);
  closesocket(s);
}

// Nothing is ever sent on this connection, so the first recv can end only through its time-out and
// the second only through the shutdown.
TEST_F(Winsock, ReceiveTimeOutGivesTimedOutAndShutdownWakesBlockedReceive) {
  u_short port;
  SOCKET l = Listener(&port);
  SOCKET c = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a = Loopback(port);
  ASSERT_EQ(connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  SOCKET s = accept(l, nullptr, nullptr);
  DWORD ms = 50;
  setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<char*>(&ms), sizeof ms);
  char b;
  EXPECT_EQ(recv(c, &b, 1, 0), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAETIMEDOUT);

  ms = 0;  // blocking again, without limit
  setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<char*>(&ms), sizeof ms);
  int result = 1;
  std::thread reader([&] { result = recv(c, &b, 1, 0); });
  // If shutdown happens to run first, recv still returns 0 at once, so the result is the same in
  // either order.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // give the reader time to block (not needed for correctness)
  EXPECT_EQ(shutdown(c, SD_BOTH), 0);
  // The reader writes result and uses b, so the join has to come before result is read and before
  // both go out of scope.
  reader.join();
  EXPECT_EQ(result, 0);
  closesocket(c);
  closesocket(s);
  closesocket(l);
}

// Sends one datagram to a bound socket and checks the sender's address. Broadcast is only switched
// on to show that the option is accepted; the datagram itself goes to loopback.
TEST_F(Winsock, DatagramsWithBroadcastOption) {
  SOCKET r = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  sockaddr_in a = Loopback(0);
  ASSERT_EQ(bind(r, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  int len = sizeof a;
  // Reads back the port the host chose; a then serves as the destination for sendto.
  getsockname(r, reinterpret_cast<sockaddr*>(&a), &len);
  SOCKET w = socket(AF_INET, SOCK_DGRAM, 0);
  BOOL on = TRUE;
  ASSERT_EQ(setsockopt(w, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<char*>(&on), sizeof on), 0);
  ASSERT_EQ(sendto(w, "ping", 4, 0, reinterpret_cast<sockaddr*>(&a), sizeof a), 4);
  char buffer[8] = {};
  sockaddr_in from{};
  int from_len = sizeof from;
  // The sender was never bound by hand. The host gives it a port at the first send, and its source
  // address is loopback because the destination is.
  ASSERT_EQ(recvfrom(r, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &from_len), 4);
  EXPECT_STREQ(buffer, "ping");
  EXPECT_EQ(from.sin_family, AF_INET);
  EXPECT_EQ(from.sin_addr.s_addr, htonl(INADDR_LOOPBACK));
  closesocket(w);
  closesocket(r);
}

TEST_F(Winsock, AddressTextsAndNames) {
  struct {
    const char* text;
    ULONG value;
  } cases[] = {{"127.0.0.1", htonl(0x7f000001)}, {"10.1.2.3", htonl(0x0a010203)}, {"256.1.1.1", INADDR_NONE},
               {"1.2.3", INADDR_NONE},          {"a.b.c.d", INADDR_NONE},          {"1.2.3.4x", INADDR_NONE},
               {"", INADDR_NONE}};
  for (const auto& k : cases) EXPECT_EQ(inet_addr(k.text), k.value) << k.text;
  // 0xc0 0xa8 0x01 0x02 are 192, 168, 1 and 2; htonl puts them in memory in that order.
  in_addr a{htonl(0xc0a80102)};
  EXPECT_STREQ(inet_ntoa(a), "192.168.1.2");

  hostent* h = gethostbyname("localhost");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->h_addrtype, AF_INET);
  // Addresses are in network order, so the first byte in memory is the first part of the dotted
  // text. Only that part is compared, which accepts any address in 127.x.x.x.
  EXPECT_EQ(static_cast<BYTE>(h->h_addr[0]), 127);
  // The .invalid top-level domain is reserved and never exists in the public DNS.
  EXPECT_EQ(gethostbyname("no-such-host.invalid"), nullptr);
  EXPECT_EQ(WSAGetLastError(), WSAHOST_NOT_FOUND);

  addrinfo hints{};
  hints.ai_family = AF_INET;
  addrinfo* list = nullptr;
  ASSERT_EQ(getaddrinfo("127.0.0.1", "4000", &hints, &list), 0);
  ASSERT_NE(list, nullptr);
  auto* sin = reinterpret_cast<sockaddr_in*>(list->ai_addr);
  EXPECT_EQ(ntohs(sin->sin_port), 4000);
  EXPECT_EQ(sin->sin_addr.s_addr, htonl(INADDR_LOOPBACK));
  freeaddrinfo(list);
  char name[256];
  EXPECT_EQ(gethostname(name, sizeof name), 0);
}

// Checks the error code for each wrong use: empty sets, a closed socket, an unsupported family and
// one clean-up too many.
TEST_F(Winsock, Misuse) {
  fd_set empty;
  FD_ZERO(&empty);
  EXPECT_EQ(select(0, &empty, nullptr, nullptr, nullptr), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
  SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
  closesocket(s);
  fd_set rd;
  FD_ZERO(&rd);
  // s still holds an ordinary descriptor number, so select's own range check lets it through and
  // the error has to come from the host wait. Opening another socket before this point could reuse
  // the number and spoil the check.
  FD_SET(s, &rd);
  timeval tv{0, 0};
  EXPECT_EQ(select(0, &rd, nullptr, nullptr, &tv), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
  EXPECT_EQ(send(s, "x", 1, 0), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
  EXPECT_EQ(socket(AF_UNSPEC + 23, SOCK_STREAM, 0), INVALID_SOCKET);
  EXPECT_EQ(WSAGetLastError(), WSAEAFNOSUPPORT);
  WSACleanup();  // the fixture's
  // The fixture's start-up is already used up, so the count is 0 and this call must fail without
  // going below it.
  EXPECT_EQ(WSACleanup(), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
  WSADATA data;
  // Brings the count back to 1, so the clean-up in TearDown has a start-up to match.
  WSAStartup(MAKEWORD(2, 2), &data);  // for TearDown
}

}  // namespace
