// Stopping sessions, reconnect back-off and the socket lock.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "netclient/include/quorvel_callbacks.h"
#include "netclient/session/live_session.h"
#include "netclient/session/session_test_support.h"
#include "tools/recorder-sim/recorder_sim.h"

namespace {

using namespace std::chrono_literals;
using quorvel::testing::RecordingHost;
using quorvel::testing::RecordingSink;
using quorvel::testing::TestOwner;
using recorder_sim::Port;
using Clock = std::chrono::steady_clock;

// Generous: the stop ends within one receive wait or connect slice.
constexpr auto kStopBound = 5s;

TEST(SessionStop, WhileTheWorkerWaitsInSendMessageToTheStoppingThread) {
  recorder_sim::RecorderSim sim;
  ASSERT_TRUE(sim.Start());
  TestOwner owner;
  RecordingHost host;
  auto s = std::make_unique<CLiveSession>(owner.hwnd(), &host, nullptr, kSessionLive, 0);
  ASSERT_TRUE(s->Open("127.0.0.1", sim.port(Port::kLive), TRUE));
  // The worker connects and sends 0x84C to this thread, which does not
  // dispatch until Stop does.
  ASSERT_TRUE(sim.WaitForAccepted(Port::kLive, 1, 10s));
  // Stop only once the worker really waits in its SendMessage; the wait
  // below sees the sent message without handling it.
  ASSERT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 10000, QS_SENDMESSAGE), WAIT_OBJECT_0);
  auto start = Clock::now();
  s->Stop();
  EXPECT_LT(Clock::now() - start, kStopBound);
  EXPECT_FALSE(s->IsRunning());
  EXPECT_EQ(owner.Count(WM_NET_CONNECT, 1), 1);  // handled while Stop waited
  EXPECT_EQ(owner.Count(WM_NET_CLOSE), 1);
}

// A picture callback holds the frame lock while it waits for the window
// thread, and that thread clears the request marks as it stops the session:
// the clear must not wait for the lock (nor handle messages meanwhile), and
// the next request still starts the camera over with "SS".
TEST(SessionStop, ClearingRequestMarksDoesNotWaitForTheFrameLock) {
  recorder_sim::RecorderSim sim;
  ASSERT_TRUE(sim.Start());
  TestOwner owner;
  RecordingHost host;
  host.StartCamera(0);
  CLiveSession s(owner.hwnd(), &host, nullptr, kSessionLive, 0);
  ASSERT_TRUE(s.Open("127.0.0.1", sim.port(Port::kLive), TRUE));
  auto ss_requests = [&] {
    int n = 0;
    for (const auto& m : sim.Messages()) n += m.code == "DG" && m.header[2] == 'S';
    return n;
  };
  ASSERT_TRUE(quorvel::testing::WaitPumping([&] { return ss_requests() == 1; }, 10s));

  std::promise<void> held, cleared;
  std::future<void> cleared_seen = cleared.get_future();
  std::future_status holder_saw = std::future_status::deferred;
  std::thread holder([&] {
    std::lock_guard lock(s.Receiver()->FrameLock());
    held.set_value();
    holder_saw = cleared_seen.wait_for(10s);
  });
  held.get_future().wait();
  s.ClearRequestMarks();
  cleared.set_value();
  holder.join();
  EXPECT_EQ(holder_saw, std::future_status::ready);

  EXPECT_EQ(s.RequestNextPicture(), 1);
  EXPECT_TRUE(quorvel::testing::WaitPumping([&] { return ss_requests() == 2; }, 10s));
  s.Stop();
}

// A listener whose accept queue is full takes no further connection: the
// SYN is dropped and a connect stays pending, as with an unreachable
// recorder, without leaving this machine.
class FullListener {
 public:
  FullListener() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(listener_, 0);
    int len = sizeof a;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    // Fill the queue: connects that complete at once are queued ones.
    for (int i = 0; i < 8; ++i) {
      SOCKET c = socket(AF_INET, SOCK_STREAM, 0);
      u_long on = 1;
      ioctlsocket(c, FIONBIO, &on);
      connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
      fillers_.push_back(c);
      fd_set wr;
      FD_ZERO(&wr);
      FD_SET(c, &wr);
      timeval tv{0, 200000};
      if (select(0, nullptr, &wr, nullptr, &tv) == 0) {
        pending_ = true;  // this one hangs: the queue is full
        break;
      }
    }
  }
  ~FullListener() {
    for (SOCKET c : fillers_) closesocket(c);
    closesocket(listener_);
  }
  bool pending() const { return pending_; }
  int port() const { return port_; }

 private:
  SOCKET listener_;
  std::vector<SOCKET> fillers_;
  int port_ = 0;
  bool pending_ = false;
};

TEST(SessionStop, DuringAPendingConnect) {
  FullListener black_hole;
  if (!black_hole.pending()) GTEST_SKIP() << "this system accepts beyond a full backlog";
  TestOwner owner;
  RecordingHost host;
  CLiveSession s(owner.hwnd(), &host, nullptr, kSessionLive, 0);
  constexpr DWORD kTimeOut = 30000;
  s.SetConnectTimeout(kTimeOut);
  ASSERT_TRUE(s.Open("127.0.0.1", black_hole.port(), TRUE));
  // Let the worker enter its connect: it cannot leave it on its own.
  host.WaitFor([] { return false; }, 100ms);
  auto start = Clock::now();
  s.Stop();
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(kTimeOut));
  EXPECT_LT(Clock::now() - start, kStopBound);
  EXPECT_EQ(owner.Count(WM_NET_CONNECT, 1), 0);
}

TEST(SessionStop, RefusedReconnectsBackOffAndEachFailureIsNotified) {
  SOCKET probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(probe, reinterpret_cast<sockaddr*>(&a), sizeof a);
  int len = sizeof a;
  getsockname(probe, reinterpret_cast<sockaddr*>(&a), &len);
  closesocket(probe);  // nothing listens there now

  TestOwner owner;
  RecordingHost host;
  CLiveSession s(owner.hwnd(), &host, nullptr, kSessionLive, 0);
  ASSERT_TRUE(s.Open("127.0.0.1", ntohs(a.sin_port), TRUE));
  std::vector<Clock::time_point> failures;
  ASSERT_TRUE(host.WaitFor([&] {
    while (static_cast<int>(failures.size()) < owner.Count(WM_NET_CONNECT, 0)) failures.push_back(Clock::now());
    return failures.size() >= 4;
  }));
  EXPECT_FALSE(s.IsConnected());  // never claimed before a connect succeeds
  EXPECT_TRUE(s.IsRunning());     // and it keeps trying
  s.Stop();
  // The waits between attempts are 200, 400 and 800 ms at least.
  EXPECT_GE(failures[2] - failures[1], 300ms);
  EXPECT_GE(failures[3] - failures[2], 700ms);
  EXPECT_EQ(owner.Count(WM_NET_CONNECT, 1), 0);
}

class NoThreadSession : public CLiveSession {
 public:
  using CLiveSession::CLiveSession;

 protected:
  HANDLE LaunchWorker(DWORD*) override { return nullptr; }
};

TEST(SessionStop, RunningFlagOnlyWhenTheThreadExists) {
  TestOwner owner;
  RecordingHost host;
  NoThreadSession s(owner.hwnd(), &host, nullptr, kSessionLive, 0);
  EXPECT_FALSE(s.Open("127.0.0.1", 9, TRUE));
  EXPECT_FALSE(s.IsRunning());
  s.Stop();
  EXPECT_EQ(owner.Count(WM_NET_CLOSE), 0);
}

// Requests from this thread while both recorders' connections are dropped
// and remade: every request reaches the recorder of its own session, whole.
TEST(SessionStop, SocketLockUnderConcurrentRequestsAndReconnects) {
  recorder_sim::RecorderSim a, b;
  ASSERT_TRUE(a.Start());
  ASSERT_TRUE(b.Start());
  TestOwner owner;
  RecordingHost host;
  CLiveSession sa(owner.hwnd(), &host, nullptr, kSessionLive, 0);
  CLiveSession sb(owner.hwnd(), &host, nullptr, kSessionLive, 1);
  ASSERT_TRUE(sa.Open("127.0.0.1", a.port(Port::kLive), TRUE));
  ASSERT_TRUE(sb.Open("127.0.0.1", b.port(Port::kLive), TRUE));
  ASSERT_TRUE(host.WaitFor([&] { return sa.Receiver() && sb.Receiver(); }));
  int sent = 0;
  for (int round = 0; round < 20; ++round) {
    a.DropConnections(Port::kLive);
    b.DropConnections(Port::kLive);
    for (int i = 0; i < 50; ++i) sent += sa.RequestDvrInfo();
    host.WaitFor([] { return false; }, 5ms);  // let the notices through
  }
  // Requests sent just before a drop may die with that connection, and so
  // may one sent after it before the worker has seen the drop (the kernel
  // takes it, the peer answers with a reset): keep asking until one arrives
  // through a remade connection. None may reach the other recorder.
  EXPECT_TRUE(quorvel::testing::WaitPumping([&] {
    if (a.WaitForMessage(Port::kLive, "IF", 0ms)) return true;
    sent += sa.RequestDvrInfo();
    return a.WaitForMessage(Port::kLive, "IF", 20ms);
  }));
  EXPECT_GT(sent, 0);
  int at_b = 0;
  for (const auto& m : b.Messages()) at_b += m.code == "IF";
  EXPECT_EQ(at_b, 0);
  EXPECT_GE(a.Accepted(Port::kLive), 2);
  sa.Stop();
  sb.Stop();
}

}  // namespace
