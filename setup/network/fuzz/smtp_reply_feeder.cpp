// The server side of the SMTP reply fuzz target (see smtp_reply_fuzz.cpp):
// a loopback listener that sends one piece each time the client sleeps
// waiting for a reply, under the virtual clock. Host socket headers only
// here, apart from the platform's own.
#include "setup/network/fuzz/smtp_reply_feeder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "platform/base/clock.h"

namespace dvr::mail::fuzz {

namespace {

using Clock = std::chrono::steady_clock;

// Bounds every wait for the client in real time; an input that reaches it
// only slows the run down.
constexpr auto kStepLimit = std::chrono::seconds(2);

}  // namespace

Feeder::Feeder(std::vector<std::string> pieces) : pieces_(std::move(pieces)) {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 1) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    __builtin_trap();
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { Run(); });
}

Feeder::~Feeder() {
  done_ = true;
  thread_.join();
  if (connection_ >= 0) ::close(connection_);
  ::close(listener_);
}

bool Feeder::AwaitClientAsleep() {
  const auto until = Clock::now() + kStepLimit;
  while (dvr::clock::WaiterCount() == 0) {
    if (done_ || Clock::now() > until) return false;
    Drain();
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  return true;
}

void Feeder::WakeClient() {
  const std::uint64_t next = dvr::clock::NextDeadline();
  if (next == dvr::clock::kNever) return;
  const std::uint64_t now = dvr::clock::MonotonicMs();
  dvr::clock::Advance(next > now ? next - now : 0);
  const auto until = Clock::now() + kStepLimit;
  while (!done_ && dvr::clock::NextDeadline() == next && Clock::now() < until)
    std::this_thread::sleep_for(std::chrono::microseconds(20));
}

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
