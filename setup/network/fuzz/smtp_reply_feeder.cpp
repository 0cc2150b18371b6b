// The server side of the SMTP reply fuzz target (see smtp_reply_fuzz.cpp):
// a loopback listener that sends one piece each time the client sleeps
// waiting for a reply, under the virtual clock. Host socket headers only
// here, apart from the platform's own.
#include "setup/network/fuzz/smtp_reply_feeder.h"

#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "platform/base/clock.h"
#include "setup/network/mail/testing/paced_peer.h"

namespace dvr::mail::fuzz {

namespace {

using Clock = std::chrono::steady_clock;

// Bounds every wait for the client in real time; an input that reaches it
// only slows the run down.
constexpr auto kStepLimit = std::chrono::seconds(2);
constexpr testing::Pace kPace{kStepLimit, std::chrono::microseconds(50), std::chrono::microseconds(20)};

}  // namespace

Feeder::Feeder(std::vector<std::string> pieces) : pieces_(std::move(pieces)) {
  listener_ = testing::ListenOnLoopback(1, &port_);
  if (listener_ < 0) __builtin_trap();
  thread_ = std::thread([this] { Run(); });
}

Feeder::~Feeder() {
  done_ = true;
  thread_.join();
  if (connection_ >= 0) ::close(connection_);
  ::close(listener_);
}

bool Feeder::AwaitClientAsleep() { return testing::AwaitClientAsleep(kPace, done_, [this] { Drain(); }); }

void Feeder::WakeClient() { testing::WakeClient(kPace, done_); }

// What the client sends is read and dropped, so it never blocks.
void Feeder::Drain() {
  if (connection_ < 0) return;
  char buffer[4096];
  while (::recv(connection_, buffer, sizeof buffer, MSG_DONTWAIT) > 0) {
  }
}

void Feeder::Run() {
  pollfd entry{listener_, POLLIN, 0};
  const auto until = Clock::now() + kStepLimit;
  while (!done_ && ::poll(&entry, 1, 1) == 0 && Clock::now() < until) {
  }
  if (done_ || !(entry.revents & POLLIN)) return;
  connection_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
  int on = 1;
  ::setsockopt(connection_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  for (const std::string& piece : pieces_) {
    if (!AwaitClientAsleep()) return;
    if (::send(connection_, piece.data(), piece.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(piece.size())) return;
    WakeClient();
  }
  ::shutdown(connection_, SHUT_WR);
  // Whatever the client still waits for runs into its time-out at once.
  while (!done_) {
    Drain();
    if (dvr::clock::WaiterCount() > 0) WakeClient();
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
}

}  // namespace dvr::mail::fuzz
