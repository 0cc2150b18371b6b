// TbClientSocket: one connection accepted by a TbServer, or on its own a
// UDP receiver. Every block of bytes a receive notification brings is
// handed to a plain callback with the owner and id given at construction;
// the data lives only for the call. Runs on the thread that created the
// socket (the GUI thread), like all socket notifications.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/mfc/async_socket.h"

// (owner, id, length, data): data holds length bytes and one zero byte more.
using TbCallback = void (*)(void* owner, UINT id, int length, BYTE* data);

class TbServer;

class TbClientSocket : public CSocket {
 public:
  TbClientSocket(void* owner, TbCallback callback, UINT id);

 protected:
  // Reads what waits (one datagram with its sender on a datagram socket,
  // one receive on a stream socket) into a zero-filled buffer of the
  // waiting count plus one; a positive result goes to the callback when
  // owner and callback are set. Empty reads and errors call nothing.
  void OnReceive(int errorCode) override;
  // The peer has closed: a client of a server leaves the server's list
  // (closed now, deleted after this notification).
  void OnClose(int errorCode) override;

 private:
  friend class TbServer;

  void* m_pOwner;
  UINT m_nId;
  TbCallback m_pCallback;
  TbServer* m_pServer = nullptr;  // the server that accepted it, if any
};
