// CMailSocket: the plain TCP socket of a mail session (Windows Sockets,
// blocking). One field, the socket handle; INVALID_SOCKET means none.
// Failures return FALSE (or -1) with the sockets error as the thread's
// last error. Used by one thread.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/net/winsock.h"

class CMailSocket {
 public:
  CMailSocket() = default;
  virtual ~CMailSocket();
  CMailSocket(const CMailSocket&) = delete;
  CMailSocket& operator=(const CMailSocket&) = delete;

  // Starts Windows Sockets (1.1), resolves the host (a dotted address
  // resolves too) and makes a stream socket. FALSE when the host does not
  // resolve or no socket was made.
  BOOL Create(const char* host);
  // The host's dotted address, else the first address of its name;
  // WSAEINVAL when neither exists.
  BOOL Connect(const char* host, int port);
  // Sends until every byte has gone; FALSE at the first error (a peer that
  // has gone gives WSAECONNRESET, never a signal).
  BOOL Send(const void* data, int length);
  // The receive call's result: bytes, 0 when the peer closed, -1 on error.
  int Receive(void* buffer, int length);
  // Polls for reading without waiting: TRUE with `readable` set when data
  // or a close is waiting; FALSE when the poll itself fails.
  BOOL IsReadable(BOOL& readable);
  void Close();

  SOCKET GetHandle() const { return m_hSocket; }

 private:
  SOCKET m_hSocket = INVALID_SOCKET;
};
