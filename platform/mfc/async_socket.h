// CAsyncSocket and CSocket: sockets whose notifications arrive as calls of
// virtual handlers on the thread that created (or attached) them.
//
// Each thread that uses them gets a hidden socket window, which takes the
// WSAAsyncSelect notifications (platform/net/async_select.h) and calls
// OnReceive, OnSend, OnOutOfBandData, OnAccept, OnConnect or OnClose (each
// with the error code) on the object its thread's map holds for the
// socket. A notification whose socket is no longer in the map is dropped,
// so an object deleted (or closed) while its notification waited in the
// queue is never called. Objects must be used on the thread that created
// them; they are not thread-safe.
//
// Sockets are non-blocking once selected, as on Windows. CSocket is here
// only as the base the suite's sockets derive from: its blocking forms are
// not provided, because its users receive and accept only from inside a
// notification, which guarantees that data or a connection waits.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/mfc/object.h"
#include "platform/net/async_select.h"
#include "platform/net/winsock.h"

class CAsyncSocket : public CObject {
 public:
  CAsyncSocket() = default;
  ~CAsyncSocket() override;

  // A socket of `type` (SOCK_STREAM, SOCK_DGRAM) bound to `port` (0: any)
  // on `address` (dotted; null: every interface), selected for `events`.
  BOOL Create(UINT port = 0, int type = SOCK_STREAM, long events = FD_ALL_EVENTS, LPCSTR address = nullptr);
  BOOL Listen(int backlog = 5);
  // Takes the waiting connection into `connected`, attached and selected
  // for all six notifications.
  virtual BOOL Accept(CAsyncSocket& connected, SOCKADDR* address = nullptr, int* length = nullptr);
  virtual int Receive(void* buffer, int length, int flags = 0);
  int ReceiveFrom(void* buffer, int length, SOCKADDR* from, int* fromLength, int flags = 0);
  virtual int Send(const void* buffer, int length, int flags = 0);
  BOOL IOCtl(long command, DWORD* argument);
  BOOL GetSockOpt(int optionName, void* value, int* length, int level = SOL_SOCKET);
  BOOL AsyncSelect(long events = FD_ALL_EVENTS);
  // Ends the notifications (queued ones included) and closes the socket.
  virtual void Close();
  // Binds an open socket to this object on the calling thread.
  BOOL Attach(SOCKET socket, long events = FD_ALL_EVENTS);
  // Gives the socket up without closing it; its notifications end.
  SOCKET Detach();

  static int GetLastError() { return WSAGetLastError(); }

  SOCKET m_hSocket = INVALID_SOCKET;

 protected:
  virtual void OnReceive(int /*errorCode*/) {}
  virtual void OnSend(int /*errorCode*/) {}
  virtual void OnOutOfBandData(int /*errorCode*/) {}
  virtual void OnAccept(int /*errorCode*/) {}
  virtual void OnConnect(int /*errorCode*/) {}
  virtual void OnClose(int /*errorCode*/) {}

 private:
  friend struct SocketWindow;
  void Dispatch(int event, int error);
};

class CSocket : public CAsyncSocket {
 public:
  CSocket() = default;
};
