/*
 * Carries out socket operations on POSIX descriptors and reports their outcome in Windows terms.
 * Plain address numbers are turned into a sockaddr_in, the host call is made, and its result
 * usually goes through Done, which clears the last error on success or maps errno to a WSAE* code
 * and returns -1. Since errno carries the reason, nothing that could change it may run between the
 * host call and that mapping. Where the two systems differ, as in timeouts, failed connects and
 * pending socket errors, the functions adjust the answer first. Name resolution stands apart: it
 * returns its code and leaves the last error alone.
 */
#include "platform/net/host_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/base/errors.h"

namespace dvr::net {
namespace {

// The WSAE* numbers, repeated here because winsock.h cannot be included
// beside the host's headers.
enum : long {
  kIntr = 10004, kAccess = 10013, kFault = 10014, kInval = 10022, kMfile = 10024, kWouldBlock = 10035,
  kAlready = 10037, kNotSock = 10038, kMsgSize = 10040, kNoProtoOpt = 10042, kProtoNoSupport = 10043,
  kOpNotSupp = 10045, kAfNoSupport = 10047, kAddrInUse = 10048, kAddrNotAvail = 10049, kNetDown = 10050,
  kNetUnreach = 10051, kConnAborted = 10053, kConnReset = 10054, kNoBufs = 10055, kIsConn = 10056,
  kNotConn = 10057, kShutdown = 10058, kTimedOut = 10060, kConnRefused = 10061, kHostUnreach = 10065,
  // Results of name lookups, returned by HostResolve; MapErrno never yields them.
  kHostNotFound = 11001, kTryAgain = 11002, kNoRecovery = 11003, kNoData = 11004,
};

// The address is already in network order and is copied as it is; only the port is converted.
sockaddr_in MakeAddress(std::uint32_t address, std::uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = address;
  return a;
}

// Either pointer may be null when the caller does not want that part.
void SplitAddress(const sockaddr_in& a, std::uint32_t* address, std::uint16_t* port) {
  if (address) *address = a.sin_addr.s_addr;
  if (port) *port = ntohs(a.sin_port);
}

// Must follow the host call directly, while errno is still its own. Success resets the last error,
// so the code of an earlier failure does not linger.
int Done(int result) {
  if (result < 0) return FailErrno();
  SetLastError(0);
  return result;
}

// Gives the host's level and name for an option. On false both outputs are unset, so callers must
// test the result before using them.
bool OptionName(Option option, int* level, int* name) {
  switch (option) {
    case Option::kReuseAddress: *level = SOL_SOCKET; *name = SO_REUSEADDR; return true;
    case Option::kBroadcast: *level = SOL_SOCKET; *name = SO_BROADCAST; return true;
    case Option::kKeepAlive: *level = SOL_SOCKET; *name = SO_KEEPALIVE; return true;
    case Option::kSendBuffer: *level = SOL_SOCKET; *name = SO_SNDBUF; return true;
    case Option::kReceiveBuffer: *level = SOL_SOCKET; *name = SO_RCVBUF; return true;
    case Option::kNoDelay: *level = IPPROTO_TCP; *name = TCP_NODELAY; return true;
    case Option::kError: *level = SOL_SOCKET; *name = SO_ERROR; return true;
    case Option::kType: *level = SOL_SOCKET; *name = SO_TYPE; return true;
  }
  return false;
}

}  // namespace

// Also applied to SO_ERROR values, not just errno. EWOULDBLOCK has no case because on Linux it
// equals EAGAIN, and a duplicate label would not compile. EPIPE joins ECONNRESET, so a send to a
// peer that is gone reads as a reset connection.
long MapErrno(int error) {
  switch (error) {
    case EINTR: return kIntr;
    case EACCES: case EPERM: return kAccess;
    case EFAULT: return kFault;
    case EMFILE: case ENFILE: return kMfile;
    case EAGAIN: case EINPROGRESS: return kWouldBlock;  // Windows reports a pending connect so
    case EALREADY: return kAlready;
    case EBADF: case ENOTSOCK: return kNotSock;
    case EMSGSIZE: return kMsgSize;
    case ENOPROTOOPT: return kNoProtoOpt;
    case EPROTONOSUPPORT: return kProtoNoSupport;
    case EOPNOTSUPP: return kOpNotSupp;
    case EAFNOSUPPORT: return kAfNoSupport;
    case EADDRINUSE: return kAddrInUse;
    case EADDRNOTAVAIL: return kAddrNotAvail;
    case ENETDOWN: return kNetDown;
    case ENETUNREACH: return kNetUnreach;
    case ECONNABORTED: return kConnAborted;
    case ECONNRESET: case EPIPE: return kConnReset;
    case ENOBUFS: case ENOMEM: return kNoBufs;
    case EISCONN: return kIsConn;
    case ENOTCONN: return kNotConn;
    case ESHUTDOWN: return kShutdown;
    case ETIMEDOUT: return kTimedOut;
    case ECONNREFUSED: return kConnRefused;
    case EHOSTUNREACH: return kHostUnreach;
    default: return kInval;
  }
}

int FailErrno() { return Fail(MapErrno(errno)); }

int Fail(long wsaError) {
  SetLastError(static_cast<DWORD>(wsaError));
  return -1;
}

int HostSocket(int family, int type, int protocol) {
  if (family != AF_INET) return Fail(kAfNoSupport);
  if (type != SOCK_STREAM && type != SOCK_DGRAM) return Fail(kProtoNoSupport);
  // SOCK_CLOEXEC is set as the socket is created, so a program started by another thread at that
  // moment cannot inherit it.
  return Done(::socket(AF_INET, type | SOCK_CLOEXEC, protocol));
}

// Not repeated after EINTR: Linux has released the number by then, and a second close could hit a
// descriptor another thread has just been given.
int HostClose(int fd) { return Done(::close(fd)); }

int HostBind(int fd, std::uint32_t address, std::uint16_t port) {
  sockaddr_in a = MakeAddress(address, port);
  return Done(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a));
}

int HostListen(int fd, int backlog) { return Done(::listen(fd, backlog)); }

int HostAccept(int fd, std::uint32_t* address, std::uint16_t* port) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  int result = ::accept4(fd, reinterpret_cast<sockaddr*>(&a), &len, SOCK_CLOEXEC);
  // The caller's address and port are written only when a connection was accepted.
  if (result >= 0) SplitAddress(a, address, port);
  return Done(result);
}

int HostConnect(int fd, std::uint32_t address, std::uint16_t port) {
  sockaddr_in a = MakeAddress(address, port);
  int result;
  // Only a blocking socket repeats an interrupted connect; on Linux the repeated call goes on
  // waiting for the attempt already begun. A non-blocking socket gets its result at once, with a
  // pending connect reported as WSAEWOULDBLOCK.
  do {
    result = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  } while (result < 0 && errno == EINTR && (fcntl(fd, F_GETFL) & O_NONBLOCK) == 0);
  return Done(result);
}

int HostLocalAddress(int fd, std::uint32_t* address, std::uint16_t* port) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  int result = ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  if (result == 0) SplitAddress(a, address, port);
  return Done(result);
}

int HostPeerAddress(int fd, std::uint32_t* address, std::uint16_t* port) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  int result = ::getpeername(fd, reinterpret_cast<sockaddr*>(&a), &len);
  // An unconnected socket ends as WSAENOTCONN, with both outputs untouched.
  if (result == 0) SplitAddress(a, address, port);
  return Done(result);
}

int HostSend(int fd, const void* data, int length, int flags) {
  ssize_t n;
  do {
    // Without MSG_NOSIGNAL, sending to a closed connection would raise SIGPIPE, which ends the
    // process by default; with it the call fails with EPIPE. The loop repeats only when nothing
    // was sent, so no data goes out twice, and a partial count is returned as it is.
    n = ::send(fd, data, static_cast<std::size_t>(length), flags | MSG_NOSIGNAL);
  } while (n < 0 && errno == EINTR);
  return Done(static_cast<int>(n));
}

// A blocking socket whose SO_RCVTIMEO ran out reports WSAETIMEDOUT on
// Windows; the host says EAGAIN, as for a non-blocking socket.
static int TimedOutOrFailed(int fd) {
  // errno is tested before fcntl, which could overwrite it. On a non-blocking socket EAGAIN passes
  // on to FailErrno and becomes WSAEWOULDBLOCK.
  if (errno == EAGAIN && (::fcntl(fd, F_GETFL) & O_NONBLOCK) == 0) return Fail(kTimedOut);
  return FailErrno();
}

int HostReceive(int fd, void* data, int length, int flags) {
  ssize_t n;
  do {
    n = ::recv(fd, data, static_cast<std::size_t>(length), flags);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return TimedOutOrFailed(fd);
  // On a stream, 0 means the peer has closed; it counts as success and is returned as 0.
  return Done(static_cast<int>(n));
}

int HostSendTo(int fd, const void* data, int length, int flags, std::uint32_t address, std::uint16_t port) {
  sockaddr_in a = MakeAddress(address, port);
  return Done(static_cast<int>(::sendto(fd, data, static_cast<std::size_t>(length), flags | MSG_NOSIGNAL,
                                        reinterpret_cast<sockaddr*>(&a), sizeof a)));
}

int HostReceiveFrom(int fd, void* data, int length, int flags, std::uint32_t* address, std::uint16_t* port) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  ssize_t n;
  do {
    n = ::recvfrom(fd, data, static_cast<std::size_t>(length), flags, reinterpret_cast<sockaddr*>(&a), &len);
  } while (n < 0 && errno == EINTR);
  // A result of 0 can be an empty datagram, which has a sender too, so the address is filled in
  // for it as well.
  if (n >= 0) SplitAddress(a, address, port);
  return Done(static_cast<int>(n));
}

int HostShutdown(int fd, int how) {
  static constexpr int kHow[] = {SHUT_RD, SHUT_WR, SHUT_RDWR};
  // Must come before the lookup, since kHow has entries for 0 to 2 only.
  if (how < 0 || how > 2) return Fail(kInval);
  int result = ::shutdown(fd, kHow[how]);
  // A socket never connected (or still connecting) has nothing to shut
  // down on Windows either; the call still wakes its waiters here.
  return Done(result);
}

int HostSetIntOption(int fd, Option option, int value) {
  int level, name;
  // The pending error and the socket type can only be read, so setting them is refused like an
  // unknown option.
  if (!OptionName(option, &level, &name) || option == Option::kError || option == Option::kType)
    return Fail(kNoProtoOpt);
  return Done(::setsockopt(fd, level, name, &value, sizeof value));
}

// A failed getsockopt, as on a closed descriptor, also gives false, and the last error is not
// touched.
bool HostIsListening(int fd) {
  int value = 0;
  socklen_t len = sizeof value;
  return ::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &value, &len) == 0 && value != 0;
}

int HostGetIntOption(int fd, Option option, int* value) {
  int level, name;
  if (!OptionName(option, &level, &name)) return Fail(kNoProtoOpt);
  socklen_t len = sizeof *value;
  int result = ::getsockopt(fd, level, name, value, &len);
  // The host stores an errno value here: ECONNREFUSED comes out as 10061. Zero must be left out,
  // since MapErrno would turn it into WSAEINVAL and report an error where there is none. Reading
  // SO_ERROR also clears it, so a second read gives 0.
  if (result == 0 && option == Option::kError && *value != 0) *value = static_cast<int>(MapErrno(*value));
  // On/off options are reduced to 0 or 1, as the host may use another non-zero value for on;
  // buffer sizes and the socket type pass unchanged.
  if (result == 0 && (option == Option::kReuseAddress || option == Option::kBroadcast ||
                      option == Option::kKeepAlive || option == Option::kNoDelay))
    *value = *value ? 1 : 0;
  return Done(result);
}

int HostSetTimeout(int fd, bool receive, std::uint32_t milliseconds) {
  // 1500 ms becomes 1 s and 500000 µs. 0 gives a zero timeval, which means no time limit.
  timeval tv{static_cast<time_t>(milliseconds / 1000), static_cast<suseconds_t>((milliseconds % 1000) * 1000)};
  return Done(::setsockopt(fd, SOL_SOCKET, receive ? SO_RCVTIMEO : SO_SNDTIMEO, &tv, sizeof tv));
}

int HostGetTimeout(int fd, bool receive, std::uint32_t* milliseconds) {
  timeval tv{};
  socklen_t len = sizeof tv;
  int result = ::getsockopt(fd, SOL_SOCKET, receive ? SO_RCVTIMEO : SO_SNDTIMEO, &tv, &len);
  // The reverse conversion: 2 s and 250000 µs give 2250. Fractions of a millisecond are dropped.
  if (result == 0) *milliseconds = static_cast<std::uint32_t>(tv.tv_sec * 1000 + tv.tv_usec / 1000);
  return Done(result);
}

// Turned on with 0 seconds, a later close of a TCP socket discards unsent data and resets the
// connection.
int HostSetLinger(int fd, bool on, int seconds) {
  ::linger l{on ? 1 : 0, seconds};
  return Done(::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l));
}

int HostSetNonBlocking(int fd, bool on) {
  // The present flags are read first so that only O_NONBLOCK changes.
  int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0) return FailErrno();
  return Done(::fcntl(fd, F_SETFL, on ? flags | O_NONBLOCK : flags & ~O_NONBLOCK));
}

int HostBytesReadable(int fd, int* count) { return Done(::ioctl(fd, FIONREAD, count)); }

int HostWait(std::vector<WaitEntry>& entries, int timeout_ms) {
  std::vector<pollfd> fds;
  // fds is filled in the order of entries, so the same index serves both below. An entry that
  // wants nothing still goes in: poll reports POLLNVAL for it unasked, so a closed descriptor is
  // noticed.
  for (const WaitEntry& e : entries) {
    short events = 0;
    if (e.want_read) events |= POLLIN;
    if (e.want_write) events |= POLLOUT;
    if (e.want_except) events |= POLLPRI;
    fds.push_back({e.fd, events, 0});
  }
  int result;
  do {
    result = ::poll(fds.data(), fds.size(), timeout_ms);
  } while (result < 0 && errno == EINTR);
  if (result < 0) return FailErrno();
  int ready = 0;
  for (std::size_t i = 0; i < fds.size(); ++i) {
    WaitEntry& e = entries[i];
    short r = fds[i].revents;
    // One closed descriptor fails the whole wait. Earlier entries may have been answered by then,
    // so answers count only when the result is not -1.
    if (r & POLLNVAL) return Fail(kNotSock);
    // A refused connect typically polls as POLLOUT, POLLERR and POLLHUP together: write stays
    // false, except becomes true, and read becomes true if wanted. A plain hang-up sets read as
    // well, so that the caller's recv finds the end of the stream.
    bool error = r & POLLERR;
    e.read = e.want_read && (r & (POLLIN | POLLHUP | POLLERR));
    // A failed connect is an exception and not a writable socket, as on
    // Windows; a connected socket with an error is readable (recv tells).
    e.write = e.want_write && (r & POLLOUT) && !error;
    e.except = e.want_except && ((r & POLLPRI) || error);
    // Counts entries, not conditions: one that is both readable and writable adds 1.
    if (e.read || e.write || e.except) ++ready;
  }
  SetLastError(0);
  return ready;
}

long HostResolve(const std::string& name, std::vector<std::uint32_t>* addresses, std::string* canonical) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  // Without a socket type getaddrinfo would list each address once for every type.
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_CANONNAME;
  addrinfo* list = nullptr;
  int result = ::getaddrinfo(name.c_str(), nullptr, &hints, &list);
  switch (result) {
    case 0: break;
    case EAI_AGAIN: return kTryAgain;
    case EAI_FAIL: return kNoRecovery;
    case EAI_NODATA: case EAI_ADDRFAMILY: return kNoData;
    default: return kHostNotFound;
  }
  addresses->clear();
  // getaddrinfo sets ai_canonname in the first entry only; the name asked for stands in when there
  // is none.
  if (canonical) *canonical = list->ai_canonname ? list->ai_canonname : name;
  for (addrinfo* p = list; p; p = p->ai_next) {
    std::uint32_t a = reinterpret_cast<sockaddr_in*>(p->ai_addr)->sin_addr.s_addr;
    // Keeps the first of equal addresses in the resolver's order: A, B, A becomes A, B.
    bool seen = false;
    for (std::uint32_t b : *addresses) seen = seen || a == b;
    if (!seen) addresses->push_back(a);
  }
  ::freeaddrinfo(list);
  return addresses->empty() ? static_cast<long>(kNoData) : 0L;
}

int HostName(std::string* name) {
  // gethostname may leave a cut-off name unterminated. The buffer starts zeroed and its last byte
  // is never offered, so the text always ends.
  char buffer[HOST_NAME_MAX + 1] = {};
  if (::gethostname(buffer, sizeof buffer - 1) != 0) return FailErrno();
  *name = buffer;
  return 0;
}

}  // namespace dvr::net
