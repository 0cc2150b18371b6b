// Socket calls of the Windows Sockets layer over the host's descriptors.
#include <climits>
#include <cstring>

#include "platform/net/async_select.h"
#include "platform/net/host_socket.h"
#include "platform/net/winsock.h"

namespace {

using dvr::net::Fail;

// SOCKET values are host descriptors; anything beyond int is no socket.
int Fd(SOCKET s) { return s > static_cast<SOCKET>(INT_MAX) ? -1 : static_cast<int>(s); }

// Checks and unpacks a caller's address. The address stays in network order while the port comes
// out in host order, the form the Host* calls here are given. A failure has already set the last
// error, so callers just return SOCKET_ERROR.
bool ReadAddress(const sockaddr* name, int length, std::uint32_t* address, std::uint16_t* port) {
  if (!name || length < static_cast<int>(sizeof(sockaddr_in))) {
    Fail(WSAEFAULT);
    return false;
  }
  sockaddr_in a;
  // Copied rather than cast, so the caller's buffer needs no particular alignment.
  std::memcpy(&a, name, sizeof a);
  if (a.sin_family != AF_INET) {
    Fail(WSAEAFNOSUPPORT);
    return false;
  }
  *address = a.sin_addr.s_addr;
  *port = ntohs(a.sin_port);
  return true;
}

// Writes an address back for accept, recvfrom, getsockname, getpeername.
void WriteAddress(std::uint32_t address, std::uint16_t port, sockaddr* out, int* length) {
  // The address is optional for callers such as accept(l, nullptr, nullptr). A missing or short
  // buffer is skipped without an error, and *length then keeps its value.
  if (!out || !length || *length < static_cast<int>(sizeof(sockaddr_in))) return;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = address;
  std::memcpy(out, &a, sizeof a);
  *length = sizeof a;
}

// A null buffer is accepted with length 0 only. The check comes before the descriptor is used, so
// a bad buffer gives WSAEFAULT even on a closed socket.
bool CheckBuffer(const void* buffer, int length) {
  if (length < 0 || (!buffer && length > 0)) {
    Fail(WSAEFAULT);
    return false;
  }
  return true;
}

}  // namespace

SOCKET socket(int family, int type, int protocol) {
  int fd = dvr::net::HostSocket(family, type, protocol);
  return fd < 0 ? INVALID_SOCKET : static_cast<SOCKET>(fd);
}

int closesocket(SOCKET s) {
  // Values that cannot be a descriptor stop here, before the notification code is called with
  // them.
  if (Fd(s) < 0) return Fail(WSAENOTSOCK);
  // Before the descriptor goes: its number may be the next socket's at once.
  dvr::net::CancelAsyncSelect(s);
  return dvr::net::HostClose(Fd(s));
}

int bind(SOCKET s, const sockaddr* name, int length) {
  std::uint32_t address;
  std::uint16_t port;
  if (!ReadAddress(name, length, &address, &port)) return SOCKET_ERROR;
  return dvr::net::HostBind(Fd(s), address, port);
}

int listen(SOCKET s, int backlog) { return dvr::net::HostListen(Fd(s), backlog); }

SOCKET accept(SOCKET s, sockaddr* address, int* length) {
  std::uint32_t a = 0;
  std::uint16_t port = 0;
  int fd = dvr::net::HostAccept(Fd(s), &a, &port);
  // Done after the accept and whatever its result, so that connections still waiting in the queue
  // can be announced. A failed attempt rearms too.
  dvr::net::RearmAsyncEvents(s, FD_ACCEPT);
  if (fd < 0) return INVALID_SOCKET;
  WriteAddress(a, port, address, length);
  return static_cast<SOCKET>(fd);
}

int connect(SOCKET s, const sockaddr* name, int length) {
  std::uint32_t address;
  std::uint16_t port;
  if (!ReadAddress(name, length, &address, &port)) return SOCKET_ERROR;
  if (dvr::net::HostConnect(Fd(s), address, port) == 0) return 0;
  // Only a connect still under way has an outcome left to announce. Immediate success and other
  // errors are reported by the return value alone.
  if (WSAGetLastError() == WSAEWOULDBLOCK) dvr::net::RearmAsyncEvents(s, FD_CONNECT);
  return SOCKET_ERROR;
}

int getsockname(SOCKET s, sockaddr* name, int* length) {
  std::uint32_t a;
  std::uint16_t port;
  if (dvr::net::HostLocalAddress(Fd(s), &a, &port) < 0) return SOCKET_ERROR;
  WriteAddress(a, port, name, length);
  return 0;
}

int getpeername(SOCKET s, sockaddr* name, int* length) {
  std::uint32_t a;
  std::uint16_t port;
  if (dvr::net::HostPeerAddress(Fd(s), &a, &port) < 0) return SOCKET_ERROR;
  WriteAddress(a, port, name, length);
  return 0;
}

int send(SOCKET s, const char* buffer, int length, int flags) {
  if (!CheckBuffer(buffer, length)) return SOCKET_ERROR;
  int sent = dvr::net::HostSend(Fd(s), buffer, length, flags);
  // Room to write is worth announcing only after a send found none, so a successful send rearms
  // nothing.
  if (sent < 0 && WSAGetLastError() == WSAEWOULDBLOCK) dvr::net::RearmAsyncEvents(s, FD_WRITE);
  return sent;
}

int recv(SOCKET s, char* buffer, int length, int flags) {
  if (!CheckBuffer(buffer, length)) return SOCKET_ERROR;
  int n = dvr::net::HostReceive(Fd(s), buffer, length, flags);
  // After the read: what is left then (or a close) is worth a new notification.
  dvr::net::RearmAsyncEvents(s, FD_READ | FD_OOB);
  return n;
}

int sendto(SOCKET s, const char* buffer, int length, int flags, const sockaddr* to, int toLength) {
  std::uint32_t address;
  std::uint16_t port;
  if (!CheckBuffer(buffer, length) || !ReadAddress(to, toLength, &address, &port)) return SOCKET_ERROR;
  return dvr::net::HostSendTo(Fd(s), buffer, length, flags, address, port);
}

int recvfrom(SOCKET s, char* buffer, int length, int flags, sockaddr* from, int* fromLength) {
  if (!CheckBuffer(buffer, length)) return SOCKET_ERROR;
  std::uint32_t address = 0;
  std::uint16_t port = 0;
  int n = dvr::net::HostReceiveFrom(Fd(s), buffer, length, flags, &address, &port);
  dvr::net::RearmAsyncEvents(s, FD_READ | FD_OOB);
  // A failed receive has no sender, so the caller's address and length are left as they were.
  if (n >= 0) WriteAddress(address, port, from, fromLength);
  return n;
}

int shutdown(SOCKET s, int how) { return dvr::net::HostShutdown(Fd(s), how); }

int __WSAFDIsSet(SOCKET s, fd_set* set) {
  for (u_int i = 0; i < set->fd_count; ++i)
    if (set->fd_array[i] == s) return 1;
  return 0;
}

namespace {

// Merges one Windows set into the wait list, with one entry per descriptor: socket 7 in both the
// read and the write set becomes a single entry with want_read and want_write. The value of which
// is 0 for read, 1 for write and 2 for except, as in KeepReady.
void AddEntries(std::vector<dvr::net::WaitEntry>& entries, fd_set* set, int which) {
  if (!set) return;
  for (u_int i = 0; i < set->fd_count && i < FD_SETSIZE; ++i) {
    // A value beyond int becomes -1 and still gets an entry, so that select can refuse the whole
    // call.
    int fd = Fd(set->fd_array[i]);
    dvr::net::WaitEntry* e = nullptr;
    for (auto& x : entries)
      if (x.fd == fd) e = &x;
    // Adding an entry may move the vector, so e is looked up afresh for each socket and not kept
    // across rounds.
    if (!e) e = &entries.emplace_back(dvr::net::WaitEntry{fd, false, false, false, false, false, false});
    (which == 0 ? e->want_read : which == 1 ? e->want_write : e->want_except) = true;
  }
}

// Rewrites a set to the sockets whose entry came back ready for that kind, in their old order. The
// result is built aside because the old set is still being read.
void KeepReady(const std::vector<dvr::net::WaitEntry>& entries, fd_set* set, int which) {
  if (!set) return;
  fd_set ready{};
  for (u_int i = 0; i < set->fd_count && i < FD_SETSIZE; ++i) {
    for (const auto& e : entries) {
      if (e.fd == Fd(set->fd_array[i]) && (which == 0 ? e.read : which == 1 ? e.write : e.except))
        WinSockFdAdd(set->fd_array[i], &ready);
    }
  }
  *set = ready;
}

}  // namespace

int select(int, fd_set* readSet, fd_set* writeSet, fd_set* exceptSet, const timeval* timeout) {
  std::vector<dvr::net::WaitEntry> entries;
  AddEntries(entries, readSet, 0);
  AddEntries(entries, writeSet, 1);
  AddEntries(entries, exceptSet, 2);
  // With nothing to wait on and no time-out the call could block for ever, so it is refused first,
  // as on Windows.
  if (entries.empty()) return Fail(WSAEINVAL);
  // Catches only values outside the descriptor range. A closed descriptor with an ordinary number
  // gets past this and is left to HostWait.
  for (const auto& e : entries)
    if (e.fd < 0) return Fail(WSAENOTSOCK);
  int ms = -1;
  if (timeout) {
    // Microseconds round up, so a short wait does not turn into a poll: {0, 1} gives 1 ms and {1,
    // 500} gives 1001 ms, while {0, 0} stays 0. The sum is made in long long so that large second
    // counts can be clamped afterwards.
    long long total = static_cast<long long>(timeout->tv_sec) * 1000 + (timeout->tv_usec + 999) / 1000;
    // A negative total becomes a poll, because -1 is the value passed for no limit.
    ms = total < 0 ? 0 : total > INT_MAX ? INT_MAX : static_cast<int>(total);
  }
  int ready = dvr::net::HostWait(entries, ms);
  // Returns before the sets are touched, so after a failure they still hold what the caller asked
  // for.
  if (ready < 0) return SOCKET_ERROR;
  KeepReady(entries, readSet, 0);
  KeepReady(entries, writeSet, 1);
  KeepReady(entries, exceptSet, 2);
  // Counted from the rewritten sets and not from HostWait's result: a socket ready for both
  // reading and writing counts twice. After a time-out all sets are empty and the sum is 0.
  int count = 0;
  for (fd_set* set : {readSet, writeSet, exceptSet})
    if (set) count += static_cast<int>(set->fd_count);
  return count;
}

namespace {

// Maps a Windows level and name to the host layer's option. The level has to be looked at first
// because numbers repeat between levels: 0x0001 is TCP_NODELAY under IPPROTO_TCP but SO_DEBUG
// under SOL_SOCKET. False means the pair is not supported, and the callers turn that into
// WSAENOPROTOOPT.
bool IntOption(int level, int name, dvr::net::Option* option) {
  using dvr::net::Option;
  if (level == IPPROTO_TCP) {
    if (name != TCP_NODELAY) return false;
    *option = Option::kNoDelay;
    return true;
  }
  if (level != SOL_SOCKET) return false;
  switch (name) {
    case SO_REUSEADDR: *option = Option::kReuseAddress; return true;
    case SO_BROADCAST: *option = Option::kBroadcast; return true;
    case SO_KEEPALIVE: *option = Option::kKeepAlive; return true;
    case SO_SNDBUF: *option = Option::kSendBuffer; return true;
    case SO_RCVBUF: *option = Option::kReceiveBuffer; return true;
    case SO_ERROR: *option = Option::kError; return true;
    case SO_TYPE: *option = Option::kType; return true;
    default: return false;
  }
}

// The time-outs are kept out of IntOption because they travel as a DWORD of milliseconds through
// host calls of their own.
bool IsTimeout(int level, int name) { return level == SOL_SOCKET && (name == SO_RCVTIMEO || name == SO_SNDTIMEO); }

}  // namespace

int setsockopt(SOCKET s, int level, int name, const char* value, int length) {
  if (!value) return Fail(WSAEFAULT);
  if (IsTimeout(level, name)) {
    if (length < static_cast<int>(sizeof(DWORD))) return Fail(WSAEFAULT);
    DWORD ms;
    std::memcpy(&ms, value, sizeof ms);
    // The middle argument picks the direction: true for the receive time-out, false for the send
    // one.
    return dvr::net::HostSetTimeout(Fd(s), name == SO_RCVTIMEO, ms);
  }
  if (level == SOL_SOCKET && name == SO_LINGER) {
    if (length < static_cast<int>(sizeof(linger))) return Fail(WSAEFAULT);
    linger l;
    std::memcpy(&l, value, sizeof l);
    return dvr::net::HostSetLinger(Fd(s), l.l_onoff != 0, l.l_linger);
  }
  dvr::net::Option option;
  if (!IntOption(level, name, &option)) return Fail(WSAENOPROTOOPT);
  int v = 0;
  // With four bytes or more the value is read as an int. With one to three only the first byte
  // counts, so a single byte 1 turns an option on.
  if (length >= static_cast<int>(sizeof(int))) std::memcpy(&v, value, sizeof v);
  else if (length >= 1) v = static_cast<unsigned char>(value[0]);  // Windows takes a BOOL byte too
  else return Fail(WSAEFAULT);
  return dvr::net::HostSetIntOption(Fd(s), option, v);
}

int getsockopt(SOCKET s, int level, int name, char* value, int* length) {
  // Four bytes are enough for both kinds of value returned below, an int or a DWORD. *length is
  // set to the size actually written.
  if (!value || !length || *length < static_cast<int>(sizeof(int))) return Fail(WSAEFAULT);
  if (IsTimeout(level, name)) {
    DWORD ms = 0;
    if (dvr::net::HostGetTimeout(Fd(s), name == SO_RCVTIMEO, &ms) < 0) return SOCKET_ERROR;
    std::memcpy(value, &ms, sizeof ms);
    *length = sizeof ms;
    return 0;
  }
  dvr::net::Option option;
  if (!IntOption(level, name, &option)) return Fail(WSAENOPROTOOPT);
  int v = 0;
  // Fetched into a local first, so a failure leaves the caller's buffer and length unchanged.
  if (dvr::net::HostGetIntOption(Fd(s), option, &v) < 0) return SOCKET_ERROR;
  std::memcpy(value, &v, sizeof v);
  *length = sizeof v;
  return 0;
}

int ioctlsocket(SOCKET s, long command, u_long* argument) {
  if (!argument) return Fail(WSAEFAULT);
  // Any nonzero argument switches to non-blocking, and 0 switches back to blocking.
  if (static_cast<u_long>(command) == FIONBIO) return dvr::net::HostSetNonBlocking(Fd(s), *argument != 0);
  if (static_cast<u_long>(command) == FIONREAD) {
    int count = 0;
    // The host call counts in an int while the caller's u_long is wider here, so the count goes
    // through a local and is stored only on success.
    if (dvr::net::HostBytesReadable(Fd(s), &count) < 0) return SOCKET_ERROR;
    *argument = static_cast<u_long>(count);
    return 0;
  }
  return Fail(WSAEINVAL);
}
