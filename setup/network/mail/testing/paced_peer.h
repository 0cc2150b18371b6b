// What the mail tests' scripted SMTP peer and the SMTP reply fuzz target's
// feeder share: a loopback listener, and the steps that pace replies to a
// client that waits for them on the virtual clock, one reply per sleep.
// Host socket headers; the files that include this compile alone in a
// unity build.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

#include "platform/base/clock.h"

namespace dvr::mail::testing {

// A TCP listener on a free port of loopback, and that port; -1 when none
// could be made.
inline int ListenOnLoopback(int backlog, int* port) {
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener < 0) return -1;
  if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener, backlog) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(listener);
    return -1;
  }
  *port = ntohs(address.sin_port);
  return listener;
}

// How a peer paces the client: its bound on each wait (in real time) and
// how long it pauses between looks while the client falls asleep and while
// it wakes.
struct Pace {
  std::chrono::steady_clock::duration limit;
  std::chrono::microseconds asleepPause;
  std::chrono::microseconds wakePause;
};

// Waits until a thread sleeps on the virtual clock (the client waiting for
// a reply); `between` runs between looks, reading what the client sends so
// that it never blocks. False when `stop` is set or the bound passed.
inline bool AwaitClientAsleep(const Pace& pace, const std::atomic<bool>& stop, const std::function<void()>& between) {
  const auto until = std::chrono::steady_clock::now() + pace.limit;
  while (dvr::clock::WaiterCount() == 0) {
    if (stop || std::chrono::steady_clock::now() > until) return false;
    between();
    std::this_thread::sleep_for(pace.asleepPause);
  }
  return true;
}

// Moves the virtual clock to the next deadline, then waits until the client
// has left that sleep: until then it would still count as asleep, and the
// next reply could join this one in a single read.
inline void WakeClient(const Pace& pace, const std::atomic<bool>& stop) {
  const std::uint64_t next = dvr::clock::NextDeadline();
  if (next == dvr::clock::kNever) return;
  const std::uint64_t now = dvr::clock::MonotonicMs();
  dvr::clock::Advance(next > now ? next - now : 0);
  const auto until = std::chrono::steady_clock::now() + pace.limit;
  while (!stop && dvr::clock::NextDeadline() == next && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(pace.wakePause);
}

}  // namespace dvr::mail::testing
