// The socket server on the test's GUI thread, against real loopback peers.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "platform/mfc/dialog.h"
#include "platform/net/loopback_test_support.h"
#include "platform/testing/eventually.h"
#include "platform/ui/dialog/answer_script.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_test_support.h"
#include "setup/pos/tb_server.h"

namespace corvane::pos::testing {
namespace {

using dvr::testing::ConnectTo;
using dvr::testing::Loopback;
using dvr::testing::PortOf;
using dvr::testing::PumpUntilHolds;

// One callback as it arrived. The data is a copy, so tests can compare it after the callback has
// returned.
struct Call {
  void* owner;
  UINT id;
  std::string data;
};

// The owner pointer doubles as the destination: the fixture passes the address of its vector, so
// no global is needed. Building the string from the length keeps zero bytes inside the data.
void Record(void* owner, UINT id, int length, BYTE* data) {
  EXPECT_EQ(data[length], 0);  // one zero byte behind the data
  static_cast<std::vector<Call>*>(owner)->push_back({owner, id, std::string(reinterpret_cast<char*>(data), length)});
}

// A non-blocking loopback peer.
SOCKET Peer(UINT port) {
  SOCKET s = ConnectTo(port);
  u_long on = 1;
  // A peer left blocking would hang the waits below instead of failing them.
  EXPECT_EQ(ioctlsocket(s, FIONBIO, &on), 0);
  return s;
}

// On a non-blocking peer recv gives 0 once the other side has closed and -1 while nothing has
// arrived, so this can be polled. A waiting byte is consumed and gives false.
bool AtEndOfFile(SOCKET peer) {
  char byte;
  return recv(peer, &byte, 1, 0) == 0;
}

// The iterator's own descriptor is counted too, but in every call alike, so differences between
// two counts stay right.
std::size_t OpenDescriptors() {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

class SocketServer : public ::testing::Test {
 protected:
  std::unique_ptr<TbServer> Listening(UINT singleClient, UINT id) {
    auto server = std::make_unique<TbServer>(&calls_, Record, singleClient, id);
    // Port 0 lets the system pick a free port, which the tests read back with PortOf.
    EXPECT_TRUE(server->Create(0, SOCK_STREAM, FD_ALL_EVENTS, "127.0.0.1"));
    EXPECT_TRUE(server->Listen(5));
    return server;
  }
  std::vector<Call> calls_;
};

TEST_F(SocketServer, EachReceiveReachesTheCallbackWithOwnerAndId) {
  auto server = Listening(0, 7);
  SOCKET first = Peer(PortOf(server->m_hSocket)), second = Peer(PortOf(server->m_hSocket));
  // A connect succeeds from the listen backlog alone; the list grows only once the accept
  // notifications have been pumped.
  ASSERT_TRUE(PumpUntilHolds([&] { return server->GetClientCount() == 2; }));
  send(first, "abc", 3, 0);
  // Waiting after each send fixes the order of calls across the two sockets and keeps "12" and
  // "34" from being read as one piece.
  ASSERT_TRUE(PumpUntilHolds([&] { return calls_.size() == 1; }));
  send(second, "de", 2, 0);
  ASSERT_TRUE(PumpUntilHolds([&] { return calls_.size() == 2; }));
  // A text in two writes with a pause between arrives in two calls.
  send(first, "12", 2, 0);
  ASSERT_TRUE(PumpUntilHolds([&] { return calls_.size() == 3; }));
  send(first, "34", 2, 0);
  ASSERT_TRUE(PumpUntilHolds([&] { return calls_.size() == 4; }));
  const char* expected[] = {"abc", "de", "12", "34"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(calls_[i].owner, &calls_);
    EXPECT_EQ(calls_[i].id, 7u);
    EXPECT_EQ(calls_[i].data, expected[i]);
  }
  closesocket(first);
  closesocket(second);
}

TEST_F(SocketServer, ASingleClientServerReplacesTheClientItHad) {
  auto server = Listening(1, 0);
  std::vector<SOCKET> peers;
  for (int i = 0; i < 5; ++i) {
    peers.push_back(Peer(PortOf(server->m_hSocket)));
    // From the second round on, a count of 1 already holds through the previous client, so only
    // the end of file at the previous peer shows that the replacement has happened. The first
    // round has no previous peer.
    ASSERT_TRUE(PumpUntilHolds([&] { return server->GetClientCount() == 1 && (i == 0 || AtEndOfFile(peers[i - 1])); }));
  }
  EXPECT_EQ(server->GetClientCount(), 1);
  send(peers.back(), "last", 4, 0);
  ASSERT_TRUE(PumpUntilHolds([&] { return calls_.size() == 1; }));
  EXPECT_EQ(calls_[0].data, "last");
  for (SOCKET s : peers) closesocket(s);
}

TEST_F(SocketServer, AUdpClientSocketGetsEachDatagramWholeAndNoEmptyOne) {
  // This socket is used without a server and has no client list.
  TbClientSocket receiver(&calls_, Record, 3);
  ASSERT_TRUE(receiver.Create(0, SOCK_DGRAM, FD_READ, "127.0.0.1"));
  SOCKET sender = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  sockaddr_in to = Loopback(PortOf(receiver.m_hSocket));
  // The empty datagram goes first, so if it were reported, the first recorded call would hold no
  // data and the comparison below would fail.
  sendto(sender, "", 0, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  sendto(sender, "0123456789", 10, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  ASSERT_TRUE(PumpUntilHolds([&] { return calls_.size() == 1; }));
  EXPECT_EQ(calls_[0].data, "0123456789");
  EXPECT_EQ(calls_[0].id, 3u);
  closesocket(sender);
}

TEST_F(SocketServer, APeerThatSendsAndClosesIsReadThenLeavesTheList) {
  auto server = Listening(0, 0);
  SOCKET peer = Peer(PortOf(server->m_hSocket));
  ASSERT_TRUE(PumpUntilHolds([&] { return server->GetClientCount() == 1; }));
  // The three bytes are still unread when the peer closes. Once the count is back to 0 they must
  // have been delivered, which is why the calls are checked without another wait.
  send(peer, "bye", 3, 0);
  closesocket(peer);
  ASSERT_TRUE(PumpUntilHolds([&] { return server->GetClientCount() == 0; }));
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(calls_[0].data, "bye");
}

TEST_F(SocketServer, ReconnectingPeersLeaveNoDescriptorsBehind) {
  auto server = Listening(0, 0);
  // One round first, so that what lives for the process (the watcher, the
  // socket window) is there before counting.
  SOCKET warm = Peer(PortOf(server->m_hSocket));
  ASSERT_TRUE(PumpUntilHolds([&] { return server->GetClientCount() == 1; }));
  closesocket(warm);
  ASSERT_TRUE(PumpUntilHolds([&] { return server->GetClientCount() == 0; }));
  // The last client object may still be waiting for deletion here, but ClientClosed has already
  // closed its socket, so it does not count.
  std::size_t before = OpenDescriptors();
  // One descriptor left per round would raise the count by 100, far from the equality expected
  // below.
  for (int i = 0; i < 100; ++i) {
    SOCKET peer = Peer(PortOf(server->m_hSocket));
    ASSERT_TRUE(PumpUntilHolds([&] { return server->GetClientCount() == 1; }));
    closesocket(peer);
    ASSERT_TRUE(PumpUntilHolds([&] { return server->GetClientCount() == 0; }));
  }
  EXPECT_EQ(OpenDescriptors(), before);
}

TEST_F(SocketServer, DestroyingTheServerClosesEveryClient) {
  auto server = Listening(0, 0);
  SOCKET first = Peer(PortOf(server->m_hSocket)), second = Peer(PortOf(server->m_hSocket));
  ASSERT_TRUE(PumpUntilHolds([&] { return server->GetClientCount() == 2; }));
  server.reset();
  // Nothing is pumped after the reset: the destructor closes the clients itself, so the peers see
  // the end at once.
  EXPECT_TRUE(AtEndOfFile(first));
  EXPECT_TRUE(AtEndOfFile(second));
  closesocket(first);
  closesocket(second);
}

TEST_F(SocketServer, AFailedAcceptIsShownAndLeavesTheListAsItWas) {
  auto server = Listening(0, 0);
  SOCKET peer = Peer(PortOf(server->m_hSocket));
  // The accept notification is queued; the listening socket then stops
  // listening, so the accept it leads to fails.
  MSG msg;
  // PM_NOREMOVE only looks at the queue; the notification stays there for the pump below to
  // deliver after the shutdown.
  ASSERT_TRUE(dvr::testing::Eventually([&] { return PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE) != FALSE; }));
  ASSERT_EQ(shutdown(server->m_hSocket, SD_BOTH), 0);
  // The answer is set before pumping because the message box comes up inside OnAccept, within the
  // pump.
  dvr::script::AnswerMessageBox(IDOK);
  ASSERT_TRUE(PumpUntilHolds([] { return !dvr::script::Asked().empty(); }));
  EXPECT_EQ(dvr::script::Asked()[0].text, "TbServer accept error!");
  // The refused client was deleted without ever being added to the list.
  EXPECT_EQ(server->GetClientCount(), 0);
  closesocket(peer);
}

}  // namespace
}  // namespace corvane::pos::testing
