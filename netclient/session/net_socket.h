// CNetSocket: one TCP connection to a recorder, the base of every session
// and of the registration-server link.
//
// The connect is non-blocking with a time-out and gives up early when
// ConnectAborted() says so (a session being stopped). Sends and the socket's
// life (create, close) are guarded by one lock, so a request sent from the
// caller's thread never goes out on a descriptor that the worker closed and
// the system handed to another connection. Receives run without the lock on
// the thread that owns the socket (the session's worker), which is also the
// only thread that closes it while the session runs; other threads only shut
// it down, which wakes the owner.
//
// Errors: failures are results (0, -1, -2 as each member says); a failed
// send or receive calls OnError, which closes the connection.
#pragma once

#include <atomic>
#include <mutex>

#include "netclient/protocol/requests.h"
#include "platform/net/winsock.h"

class CNetSocket : public quorvel::ByteSink {
 public:
  static constexpr int kBufferSize = 64512;
  static constexpr DWORD kDefaultConnectTimeoutMs = 10000;

  CNetSocket();
  ~CNetSocket() override;
  CNetSocket(const CNetSocket&) = delete;
  CNetSocket& operator=(const CNetSocket&) = delete;

  // Closes the connection (the base) after a send or receive failure.
  virtual void OnError(int code);

  // A TCP socket with 64,512-byte send and receive buffers.
  BOOL Create();
  // Closes a valid socket and clears the connected flag.
  void Close();
  // Wakes every thread blocked on the socket (receive, connect) and ends
  // the connection; the descriptor stays until Close.
  void Shutdown();
  // Dotted address, else the first address of the name. 1 connected, 0 not
  // (no socket, unresolvable name, refused, time-out, aborted).
  BOOL Connect(const char* address, int port);
  // -1 without a connection, 0 for a length below 1, else the count of the
  // last send call once the whole buffer went out (WSAEWOULDBLOCK retries).
  int SendAll(const BYTE* data, int length) override;
  // Waits up to `seconds` for data (0 polls) and reads once. -1 without a
  // socket or on a wait failure, 0 on time-out or WSAEWOULDBLOCK, -2 when the
  // peer closed or the read failed; otherwise the count.
  int Receive(BYTE* buffer, int length, int seconds);
  // As Receive with a wait in milliseconds.
  int ReceiveWithin(BYTE* buffer, int length, DWORD milliseconds);

  bool IsConnected() const { return m_connected.load() != 0; }
  bool IsValid() const override { return m_socket.load() != INVALID_SOCKET; }
  void SetConnectTimeout(DWORD milliseconds) { m_connectTimeoutMs = milliseconds; }
  const char* PeerAddress() const { return m_address; }
  int PeerPort() const { return m_port; }

 protected:
  // Asked between the slices of a pending connect.
  virtual bool ConnectAborted() const { return false; }
  void SetConnected(bool connected) { m_connected.store(connected ? 1 : 0); }
  void AttachHandle(SOCKET s);

  std::recursive_mutex m_socketLock;

 private:
  bool WaitForConnect(SOCKET s);

  std::atomic<int> m_connected{0};
  char m_address[48] = {};
  int m_port = 0;
  std::atomic<SOCKET> m_socket{INVALID_SOCKET};
  DWORD m_connectTimeoutMs = kDefaultConnectTimeoutMs;
};
