#include "setup/network/mail/mail_socket.h"

#include <cstring>

CMailSocket::~CMailSocket() { Close(); }

BOOL CMailSocket::Create(const char* host) {
  WSADATA data;
  WSAStartup(MAKEWORD(1, 1), &data);
  if (!host || !gethostbyname(host)) return FALSE;
  Close();
  m_hSocket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  return m_hSocket != INVALID_SOCKET;
}

BOOL CMailSocket::Connect(const char* host, int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<u_short>(port));
  address.sin_addr.s_addr = host ? inet_addr(host) : INADDR_NONE;
  if (address.sin_addr.s_addr == INADDR_NONE) {
    hostent* entry = host ? gethostbyname(host) : nullptr;
    if (!entry || !entry->h_addr_list[0]) {
      WSASetLastError(WSAEINVAL);
      return FALSE;
    }
    std::memcpy(&address.sin_addr.s_addr, entry->h_addr_list[0], 4);
  }
  return connect(m_hSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) != SOCKET_ERROR;
}

BOOL CMailSocket::Send(const void* data, int length) {
  // A blocking send may still take only part of a large buffer (a signal, a
  // send time-out after some bytes went): the rest must follow, or the
  // message would arrive cut while the session reports success.
  const char* next = static_cast<const char*>(data);
  while (length > 0) {
    int sent = send(m_hSocket, next, length, 0);
    if (sent == SOCKET_ERROR) return FALSE;
    next += sent;
    length -= sent;
  }
  return TRUE;
}

int CMailSocket::Receive(void* buffer, int length) {
  return recv(m_hSocket, static_cast<char*>(buffer), length, 0);
}

BOOL CMailSocket::IsReadable(BOOL& readable) {
  fd_set set;
  FD_ZERO(&set);
  FD_SET(m_hSocket, &set);
  timeval none{0, 0};
  int result = select(0, &set, nullptr, nullptr, &none);
  if (result == SOCKET_ERROR) return FALSE;
  readable = result > 0 ? TRUE : FALSE;
  return TRUE;
}

void CMailSocket::Close() {
  if (m_hSocket == INVALID_SOCKET) return;
  closesocket(m_hSocket);
  m_hSocket = INVALID_SOCKET;
}
