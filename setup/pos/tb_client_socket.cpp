/*
 * Passes the bytes waiting on a socket to a callback, and reports a peer's close to the list that
 * holds the client, if any.
 */
#include "setup/pos/tb_client_socket.h"

#include <vector>

TbClientSocket::TbClientSocket(void* owner, TbCallback callback, UINT id)
    : m_pOwner(owner), m_nId(id), m_pCallback(callback) {}

void TbClientSocket::OnReceive(int errorCode) {
  DWORD waiting = 0;
  IOCtl(FIONREAD, &waiting);
  // Five waiting bytes give a buffer of six; with none waiting it still has one, so data() is
  // valid.
  std::vector<BYTE> buffer(static_cast<std::size_t>(waiting) + 1, 0);
  int type = 0;
  int typeLength = sizeof type;
  GetSockOpt(SO_TYPE, &type, &typeLength);
  int result;
  if (type == SOCK_DGRAM) {
    SOCKADDR_IN from{};
    int fromLength = sizeof from;
    result = ReceiveFrom(buffer.data(), static_cast<int>(buffer.size()), reinterpret_cast<SOCKADDR*>(&from),
                         &fromLength);
  } else {
    result = Receive(buffer.data(), static_cast<int>(buffer.size()));
  }
  if (result > 0 && m_pOwner && m_pCallback) m_pCallback(m_pOwner, m_nId, result, buffer.data());
  CSocket::OnReceive(errorCode);
}

void TbClientSocket::OnClose(int errorCode) {
  // The base handler runs first because ClientClosed may close this socket.
  CSocket::OnClose(errorCode);
  if (m_pList) m_pList->ClientClosed(this);  // may close this socket; the object stays
}
