// TbServer: a listening TCP socket that accepts clients (TbClientSocket)
// and gives each the owner, callback and id it was made with, so every
// block a client receives reaches the callback. With the single-client
// flag set a new connection first closes every existing client.
//
// The user creates the socket on a port as a stream socket and listens:
//   TbServer* server = new TbServer(owner, OnText, 0, 0);
//   server->Create(port, SOCK_STREAM, FD_ALL_EVENTS);
//   server->Listen(5);
// All notifications and callbacks run on the creating (GUI) thread.
//
// A client whose peer closes is closed and taken out of the list at once,
// so descriptors do not pile up while devices reconnect; the object is
// deleted later (at the next accept, CloseAllClients or the server's end),
// never inside its own notification.
#pragma once

#include <vector>

#include "platform/base/list.h"
#include "setup/pos/tb_client_socket.h"

class TbServer : public CSocket, private ITbClientList {
 public:
  TbServer(void* owner, TbCallback callback, UINT singleClient, UINT id);
  ~TbServer() override;

  // Every client in list order: out of the list, closed, 10 ms, deleted.
  void CloseAllClients();
  int GetClientCount() const { return static_cast<int>(m_clients.GetCount()); }

 protected:
  // Accept failures show "TbServer accept error!".
  void OnAccept(int errorCode) override;
  void OnClose(int errorCode) override;

 private:
  void ClientClosed(TbClientSocket* client) override;
  void DeleteClosedClients();

  void* m_pOwner;
  TbCallback m_pCallback;
  UINT m_nSingleClient;
  UINT m_nId;
  CPtrList m_clients;
  std::vector<TbClientSocket*> m_closed;  // closed, waiting to be deleted
};
