/*
 * Drives one TCP descriptor, held in an atomic beside a connected flag, from creation through
 * connect and transfer to close. Connect makes no descriptor itself, so Create has to succeed
 * first. The socket is non-blocking only while the handshake runs; once connected it blocks again,
 * and receives bound their wait with select. A failed send, select or recv goes through the
 * virtual OnError, whose base version closes, so the next transfer finds no descriptor and returns
 * -1.
 */
#include "netclient/session/net_socket.h"

#include <cstring>

#include "platform/base/clock.h"

namespace {
// A pending connect looks at ConnectAborted this often.
constexpr DWORD kConnectSliceMs = 25;

bool ResolveIpv4(const char* address, ULONG* out) {
  // inet_addr already gives network byte order, so the value needs no swap. Text it cannot parse
  // gives INADDR_NONE and is looked up as a name.
  ULONG a = inet_addr(address);
  if (a != INADDR_NONE) {
    *out = a;
    return true;
  }
  hostent* h = gethostbyname(address);
  if (!h || !h->h_addr_list || !h->h_addr_list[0]) return false;
  std::memcpy(out, h->h_addr_list[0], 4);
  return true;
}
}  // namespace

CNetSocket::CNetSocket() = default;

CNetSocket::~CNetSocket() { Close(); }

void CNetSocket::OnError(int) { Close(); }

BOOL CNetSocket::Create() {
  std::lock_guard lock(m_socketLock);
  // A repeated call keeps the open descriptor instead of leaking it.
  if (IsValid()) return TRUE;
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) return FALSE;
  int size = kBufferSize;
  setsockopt(s, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&size), sizeof size);
  setsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&size), sizeof size);
  m_socket.store(s);
  return TRUE;
}

void CNetSocket::Close() {
  std::lock_guard lock(m_socketLock);
  // The exchange takes the descriptor out before closing it, so a second Close, such as the
  // destructor's after an explicit one, does not close it twice.
  SOCKET s = m_socket.exchange(INVALID_SOCKET);
  if (s != INVALID_SOCKET) closesocket(s);
  SetConnected(false);
}

void CNetSocket::Shutdown() {
  std::lock_guard lock(m_socketLock);
  SOCKET s = m_socket.load();
  if (s != INVALID_SOCKET) shutdown(s, SD_BOTH);
  SetConnected(false);
}

void CNetSocket::AttachHandle(SOCKET s) {
  std::lock_guard lock(m_socketLock);
  SOCKET old = m_socket.exchange(s);
  // Attaching the handle already held must not close it. Attaching INVALID_SOCKET drops the old
  // one and clears the flag.
  if (old != INVALID_SOCKET && old != s) closesocket(old);
  SetConnected(s != INVALID_SOCKET);
}

BOOL CNetSocket::Connect(const char* address, int port) {
  SOCKET s = m_socket.load();
  if (s == INVALID_SOCKET || !address) return FALSE;
  // Copies at most 47 characters; the array starts zeroed and its last byte is not written, so the
  // text stays terminated.
  std::strncpy(m_address, address, sizeof m_address - 1);
  m_port = port;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<u_short>(port));
  bool ok = ResolveIpv4(address, &a.sin_addr.s_addr);
  if (ok) {
    u_long on = 1, off = 0;
    ioctlsocket(s, FIONBIO, &on);
    int r = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ok = r == 0 || (WSAGetLastError() == WSAEWOULDBLOCK && WaitForConnect(s));
    ioctlsocket(s, FIONBIO, &off);
  }
  // A stop that arrives as the handshake completes still makes the attempt fail. Connect leaves
  // the descriptor open either way.
  SetConnected(ok && !ConnectAborted());
  return IsConnected() ? TRUE : FALSE;
}

// The connect is waited for in slices, so that a stop is noticed within one
// slice even where shutting the socket down does not end the wait.
bool CNetSocket::WaitForConnect(SOCKET s) {
  std::uint64_t deadline = dvr::clock::MonotonicMs() + m_connectTimeoutMs;
  while (!ConnectAborted()) {
    std::uint64_t now = dvr::clock::MonotonicMs();
    if (now >= deadline) return false;
    // With 10 ms left the slice is 10, not 25, so the wait is not stretched past the deadline.
    DWORD slice = static_cast<DWORD>(std::min<std::uint64_t>(kConnectSliceMs, deadline - now));
    fd_set wr, ex;
    FD_ZERO(&wr);
    FD_ZERO(&ex);
    FD_SET(s, &wr);
    FD_SET(s, &ex);
    timeval tv{0, static_cast<long>(slice) * 1000};
    int n = select(0, nullptr, &wr, &ex, &tv);
    // Winsock reports a refused connect in the exception set, not in the write set.
    if (n < 0 || FD_ISSET(s, &ex)) return false;
    if (FD_ISSET(s, &wr)) {
      int error = 0, len = sizeof error;
      getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &len);
      return error == 0;
    }
  }
  return false;
}

int CNetSocket::SendAll(const BYTE* data, int length) {
  std::lock_guard lock(m_socketLock);
  SOCKET s = m_socket.load();
  if (s == INVALID_SOCKET || !IsConnected()) return -1;
  if (length < 1) return 0;
  int sent = 0, last = 0;
  while (sent < length) {
    last = send(s, reinterpret_cast<const char*>(data) + sent, length - sent, 0);
    if (last == SOCKET_ERROR) {
      if (WSAGetLastError() == WSAEWOULDBLOCK) continue;
      // The base OnError calls Close, which takes the lock this thread already holds; that is why
      // the mutex is recursive.
      OnError(-1);
      return -1;
    }
    sent += last;
  }
  return last;
}

int CNetSocket::Receive(BYTE* buffer, int length, int seconds) {
  return ReceiveWithin(buffer, length, seconds > 0 ? static_cast<DWORD>(seconds) * 1000 : 0);
}

int CNetSocket::ReceiveWithin(BYTE* buffer, int length, DWORD milliseconds) {
  SOCKET s = m_socket.load();
  if (s == INVALID_SOCKET) return -1;
  fd_set rd;
  FD_ZERO(&rd);
  FD_SET(s, &rd);
  // Seconds and microseconds: 2500 ms becomes 2 and 500000.
  timeval tv{static_cast<long>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000};
  int n = select(0, &rd, nullptr, nullptr, &tv);
  if (n < 0) {
    OnError(-1);
    return -1;
  }
  if (n == 0) return 0;
  int got = recv(s, reinterpret_cast<char*>(buffer), length, 0);
  // An orderly close by the peer makes recv return 0, which is mapped to -2 because 0 already
  // means that no data came.
  int result = got > 0 ? got : got == 0 ? -2 : WSAGetLastError() == WSAEWOULDBLOCK ? 0 : -2;
  if (result < 0) OnError(result);
  return result;
}
