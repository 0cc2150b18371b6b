// The host's calls go through host_socket.h; <poll.h> declares nothing
// that winsock.h declares too.
#include "platform/net/async_select.h"

#include <poll.h>

#include <climits>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/base/thread_fault_stack.h"
#include "platform/net/host_socket.h"
#include "platform/ui/queue/message_queue.h"

namespace {

constexpr int kPollMs = 10;

struct Registration {
  std::uint64_t id;  // tells a socket from a later one of the same number
  HWND hwnd;
  UINT message;
  long events;
  long armed;
  bool datagram;
  bool wasConnected = false;
  bool peerClosed = false;  // seen, but not yet posted: data still waits
};

struct Registry {
  std::mutex mutex;
  std::map<SOCKET, Registration> sockets;
  std::thread watcher;
  // Each watcher has a flag of its own: one told to stop may still be
  // ending while a new registration starts the next.
  std::shared_ptr<bool> stop;
  std::uint64_t rounds = 0;
  std::uint64_t registrations = 0;
};

Registry& State() {
  static Registry* registry = new Registry;  // lives to the process's end: the watcher may outlive statics
  return *registry;
}

int SelectFd(SOCKET s) { return s > static_cast<SOCKET>(INT_MAX) ? -1 : static_cast<int>(s); }

void Post(SOCKET s, Registration& r, long event, int error) {
  r.armed &= ~event;
  PostMessage(r.hwnd, r.message, static_cast<WPARAM>(s), WSAMAKESELECTREPLY(event, error));
}

// What the poll should wait for on this socket; 0: leave it out this round.
short Interest(SOCKET s, Registration& r) {
  long want = r.armed & r.events;
  if (!want) return 0;
  int fd = SelectFd(s);
  if (r.datagram) return (want & FD_READ) ? POLLIN : (want & FD_WRITE) ? POLLOUT : 0;
  if (dvr::net::HostIsListening(fd)) return (want & FD_ACCEPT) ? POLLIN : 0;
  if (!r.wasConnected) {
    std::uint32_t address;
    std::uint16_t port;
    r.wasConnected = dvr::net::HostPeerAddress(fd, &address, &port) == 0;
  }
  if (!r.wasConnected) return (want & FD_CONNECT) ? POLLOUT : 0;  // idle or connecting
  short interest = 0;
  if (want & (FD_READ | FD_OOB)) interest |= POLLIN | POLLRDHUP;
  // A close seen while data waits is posted once the data has been read,
  // which re-arms FD_READ: until then the close is not polled for.
  if ((want & FD_CLOSE) && !r.peerClosed) interest |= POLLRDHUP;
  if (want & (FD_WRITE | FD_CONNECT)) interest |= POLLOUT;
  return interest;
}

void Evaluate(SOCKET s, Registration& r, short revents) {
  int fd = SelectFd(s);
  long want = r.armed & r.events;
  if (r.datagram) {
    if ((revents & POLLIN) && (want & FD_READ)) Post(s, r, FD_READ, 0);
    if ((revents & POLLOUT) && (want & FD_WRITE)) Post(s, r, FD_WRITE, 0);
    return;
  }
  if (dvr::net::HostIsListening(fd)) {
    if ((revents & POLLIN) && (want & FD_ACCEPT)) Post(s, r, FD_ACCEPT, 0);
    return;
  }
  if ((revents & (POLLOUT | POLLERR | POLLHUP)) && (want & FD_CONNECT)) {
    int error = 0;
    dvr::net::HostGetIntOption(fd, dvr::net::Option::kError, &error);
    Post(s, r, FD_CONNECT, error);
    if (error) return;
    r.wasConnected = true;
  }
  if ((revents & POLLOUT) && (want & FD_WRITE)) Post(s, r, FD_WRITE, 0);
  if (!(revents & (POLLIN | POLLRDHUP | POLLHUP | POLLERR))) return;
  int waiting = 0;
  dvr::net::HostBytesReadable(fd, &waiting);
  if (waiting > 0) {
    if (want & FD_READ) Post(s, r, FD_READ, 0);
    if (revents & (POLLRDHUP | POLLHUP | POLLERR)) r.peerClosed = true;
    return;
  }
  if (revents & (POLLRDHUP | POLLHUP | POLLERR)) {
    if (r.armed & r.events & FD_CLOSE) Post(s, r, FD_CLOSE, (revents & POLLERR) ? WSAECONNRESET : 0);
    r.armed &= ~(FD_READ | FD_OOB | FD_CLOSE);
    r.peerClosed = false;
  }
}

void Watch(std::shared_ptr<bool> stop) {
  dvr::PrepareThreadForFaults();
  Registry& registry = State();
  std::vector<pollfd> polled;
  std::vector<std::pair<SOCKET, std::uint64_t>> sockets;
  for (;;) {
    polled.clear();
    sockets.clear();
    {
      std::lock_guard lock(registry.mutex);
      if (*stop) return;
      for (auto& [s, r] : registry.sockets) {
        short interest = Interest(s, r);
        if (!interest) continue;
        polled.push_back(pollfd{SelectFd(s), interest, 0});
        sockets.emplace_back(s, r.id);
      }
    }
    ::poll(polled.data(), polled.size(), kPollMs);
    std::lock_guard lock(registry.mutex);
    for (std::size_t i = 0; i < polled.size(); ++i) {
      if (!polled[i].revents) continue;
      auto found = registry.sockets.find(sockets[i].first);
      // Gone (closed meanwhile), perhaps replaced by a new socket of the
      // same number: the poll may have looked at the new one, which was
      // not asked about (an idle socket polls as hung up), so that one is
      // looked at afresh next round.
      if (found == registry.sockets.end() || found->second.id != sockets[i].second) continue;
      Evaluate(found->first, found->second, polled[i].revents);
    }
    ++registry.rounds;
  }
}

// With the lock held: the watcher to stop when nothing is registered.
std::thread StopIfIdle(Registry& registry) {
  if (!registry.sockets.empty() || !registry.watcher.joinable()) return {};
  *registry.stop = true;
  return std::move(registry.watcher);
}

void Unregister(SOCKET s) {
  Registry& registry = State();
  std::thread ending;
  {
    std::lock_guard lock(registry.mutex);
    auto found = registry.sockets.find(s);
    if (found == registry.sockets.end()) return;
    dvr::RemovePostedMessages(found->second.hwnd, found->second.message, static_cast<WPARAM>(s));
    registry.sockets.erase(found);
    ending = StopIfIdle(registry);
  }
  if (ending.joinable()) ending.join();
}

}  // namespace

int WSAAsyncSelect(SOCKET s, HWND hwnd, UINT message, long events) {
  int fd = SelectFd(s);
  int type = 0;
  if (fd < 0 || dvr::net::HostGetIntOption(fd, dvr::net::Option::kType, &type) < 0) return dvr::net::Fail(WSAENOTSOCK);
  if ((events & ~FD_ALL_EVENTS) || (events && !hwnd)) return dvr::net::Fail(WSAEINVAL);
  if (dvr::net::HostSetNonBlocking(fd, true) < 0) return SOCKET_ERROR;
  Unregister(s);
  if (!events) return 0;
  Registry& registry = State();
  std::lock_guard lock(registry.mutex);
  registry.sockets[s] =
      Registration{++registry.registrations, hwnd, message, events, events & ~FD_CONNECT, type == SOCK_DGRAM};
  if (!registry.watcher.joinable()) {
    registry.stop = std::make_shared<bool>(false);
    registry.watcher = std::thread(Watch, registry.stop);
  }
  return 0;
}

namespace dvr::net {

void RearmAsyncEvents(SOCKET s, long events) {
  Registry& registry = State();
  std::lock_guard lock(registry.mutex);
  auto found = registry.sockets.find(s);
  if (found != registry.sockets.end()) found->second.armed |= events;
}

void CancelAsyncSelect(SOCKET s) { Unregister(s); }

bool AsyncWatcherRunning() {
  Registry& registry = State();
  std::lock_guard lock(registry.mutex);
  return registry.watcher.joinable();
}

}  // namespace dvr::net

std::uint64_t dvr::net::AsyncWatcherRounds() {
  Registry& registry = State();
  std::lock_guard lock(registry.mutex);
  return registry.rounds;
}
