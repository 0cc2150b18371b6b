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

class TbClientSocket;

// What a client tells the server that accepted it (TbServer).
class ITbClientList {
 public:
  // The client's peer has closed. Runs inside the client's own
  // notification: the list may close the client, never delete it here.
  virtual void ClientClosed(TbClientSocket* client) = 0;

 protected:
  ~ITbClientList() = default;
};

class TbClientSocket : public CSocket {
 public:
  TbClientSocket(void* owner, TbCallback callback, UINT id);

  // The server that accepted this client, told when the peer closes.
  void SetClientList(ITbClientList* list) { m_pList = list; }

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
  void* m_pOwner;
  UINT m_nId;
  TbCallback m_pCallback;
  ITbClientList* m_pList = nullptr;  // the server that accepted it, if any
};
