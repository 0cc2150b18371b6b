#include "setup/network/mail/testing/scripted_smtp_peer.h"

#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>

#include "platform/base/clock.h"
#include "setup/network/mail/testing/paced_peer.h"

namespace dvr::mail::testing {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kStepLimit = std::chrono::seconds(10);
constexpr Pace kPace{kStepLimit, std::chrono::microseconds(200), std::chrono::microseconds(100)};

}  // namespace

ScriptedSmtpPeer::ScriptedSmtpPeer(std::vector<Step> script) : script_(std::move(script)) {
  listener_ = ListenOnLoopback(4, &port_);
  if (listener_ < 0) {
    ADD_FAILURE() << "scripted peer: no loopback listener";
    return;
  }
  thread_ = std::thread([this] { Run(); });
}

ScriptedSmtpPeer::~ScriptedSmtpPeer() { Finish(); }

std::string ScriptedSmtpPeer::Finish() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (connection_ >= 0) ::close(connection_);
  if (listener_ >= 0) ::close(listener_);
  connection_ = listener_ = -1;
  std::lock_guard<std::mutex> lock(mutex_);
  return received_;
}

bool ScriptedSmtpPeer::AwaitClientAsleep() {
  return testing::AwaitClientAsleep(kPace, stop_, [this] { ReadSome(false); });
}

void ScriptedSmtpPeer::WakeClient() { testing::WakeClient(kPace, stop_); }

bool ScriptedSmtpPeer::ReadSome(bool wait) {
  if (connection_ < 0 || peerClosed_) return false;
  pollfd entry{connection_, POLLIN, 0};
  if (::poll(&entry, 1, wait ? 1 : 0) <= 0) return false;
  char buffer[65536];
  ssize_t got = ::recv(connection_, buffer, sizeof buffer, 0);
  if (got <= 0) {
    peerClosed_ = true;
    return false;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  received_.append(buffer, static_cast<std::size_t>(got));
  return true;
}

bool ScriptedSmtpPeer::ReadUntil(const std::string& end) {
  auto until = Clock::now() + kStepLimit;
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      auto found = received_.find(end, consumed_);
      if (found != std::string::npos) {
        consumed_ = found + end.size();
        return true;
      }
    }
    if (peerClosed_ || stop_ || Clock::now() > until) return false;
    // The clock stays put meanwhile: the client's bytes may still be on
    // their way (its own small writes wait for acknowledgements in real
    // time), and advancing would run its reply time-out out under it.
    ReadSome(true);
  }
}

void ScriptedSmtpPeer::Run() {
  pollfd entry{listener_, POLLIN, 0};
  if (::poll(&entry, 1, 10'000) <= 0) {
    ADD_FAILURE() << "scripted peer: the client never connected";
    return;
  }
  connection_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
  // Each reply chunk must leave at once: Nagle's algorithm would hold a
  // chunk back until the client's delayed acknowledgement, real time the
  // virtual clock does not wait for.
  int on = 1;
  ::setsockopt(connection_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  for (const Step& step : script_) {
    bool done = false;
    switch (step.kind) {
      case Step::kReply:
        done = AwaitClientAsleep() && ::send(connection_, step.bytes.data(), step.bytes.size(), MSG_NOSIGNAL) ==
                                          static_cast<ssize_t>(step.bytes.size());
        if (done) WakeClient();
        break;
      case Step::kClose:
        done = AwaitClientAsleep();
        ::shutdown(connection_, SHUT_RDWR);
        if (done) WakeClient();
        break;
      case Step::kReadLine: done = ReadUntil("\r\n"); break;
      case Step::kReadData: done = ReadUntil("\r\n.\r\n"); break;
    }
    if (!done) {
      ADD_FAILURE() << "scripted peer: step " << (&step - script_.data()) << " did not complete";
      break;
    }
  }
  // Script played: whatever the client still waits for runs into its time-out.
  while (!stop_) {
    ReadSome(false);
    if (dvr::clock::WaiterCount() > 0) WakeClient();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

}  // namespace dvr::mail::testing
