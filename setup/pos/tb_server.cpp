/*
 * Accepts connections and holds each client in one of two lists. OnAccept adds it to m_clients;
 * when its peer closes, ClientClosed closes it and moves it to m_closed, which DeleteClosedClients
 * empties at the next accept or teardown.
 */
#include "setup/pos/tb_server.h"

#include "platform/kernel/kernel_time.h"
#include "platform/mfc/dialog.h"

TbServer::TbServer(void* owner, TbCallback callback, UINT singleClient, UINT id)
    : m_pOwner(owner), m_pCallback(callback), m_nSingleClient(singleClient), m_nId(id) {}

TbServer::~TbServer() {
  CloseAllClients();
  DeleteClosedClients();
  Close();
}

void TbServer::CloseAllClients() {
  while (!m_clients.IsEmpty()) {
    auto* client = static_cast<TbClientSocket*>(m_clients.RemoveHead());
    client->Close();
    Sleep(10);
    delete client;
  }
  DeleteClosedClients();
}

void TbServer::OnAccept(int errorCode) {
  DeleteClosedClients();
  // The old clients go before the new one is accepted, so the newcomer is not closed along with
  // them.
  if (m_nSingleClient) CloseAllClients();
  auto* client = new TbClientSocket(m_pOwner, m_pCallback, m_nId);
  if (!Accept(*client)) {
    AfxMessageBox("TbServer accept error!");
    delete client;
  } else {
    client->SetClientList(this);
    m_clients.AddTail(client);
  }
  CSocket::OnAccept(errorCode);
}

void TbServer::OnClose(int errorCode) { CSocket::OnClose(errorCode); }

void TbServer::ClientClosed(TbClientSocket* client) {
  // A client no longer in the list is ignored, so none is queued for deletion twice.
  POSITION at = m_clients.Find(client);
  if (!at) return;
  m_clients.RemoveAt(at);
  client->Close();
  // Deleted later: this runs inside the client's own notification.
  m_closed.push_back(client);
}

void TbServer::DeleteClosedClients() {
  for (TbClientSocket* client : m_closed) delete client;
  m_closed.clear();
}
