#include "netclient/notify/notify_socket.h"

#include <algorithm>

#include "platform/base/handle_table.h"
#include "platform/kernel/kernel_time.h"
#include "platform/kernel/thread.h"
#include "platform/kernel/waitable.h"
#include "platform/ui/queue/pump.h"

CNotifySocket::~CNotifySocket() { Stop(); }

int CNotifySocket::Start(quorvel::NotifyHost* host, int port, const char* address) {
  if (m_running.load() || m_socket != INVALID_SOCKET) return 0;
  m_host = host;
  m_socket = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  if (m_socket == INVALID_SOCKET) return 0;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<u_short>(port));
  a.sin_addr.s_addr = address ? inet_addr(address) : htonl(INADDR_ANY);
  int length = sizeof a;
  if (a.sin_addr.s_addr == INADDR_NONE || bind(m_socket, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      getsockname(m_socket, reinterpret_cast<sockaddr*>(&a), &length) != 0) {
    closesocket(m_socket);
    m_socket = INVALID_SOCKET;
    return 0;
  }
  m_port = ntohs(a.sin_port);
  m_buffer.assign(quorvel::kNotifyDatagramLimit, 0);
  DropPending();
  m_running.store(true);
  DWORD id = 0;
  m_thread = CreateThread(nullptr, 0, ThreadMain, this, CREATE_SUSPENDED, &id);
  if (!m_thread) {
    m_running.store(false);
    closesocket(m_socket);
    m_socket = INVALID_SOCKET;
    return 0;
  }
  ResumeThread(m_thread);
  return 1;
}

void CNotifySocket::DropPending() {
  // Whatever waited before the listener started is stale.
  BYTE scratch[quorvel::kNotifyDatagramLimit + 1];
  fd_set read;
  timeval none{0, 0};
  for (;;) {
    FD_ZERO(&read);
    FD_SET(m_socket, &read);
    if (select(0, &read, nullptr, nullptr, &none) <= 0) return;
    if (recvfrom(m_socket, reinterpret_cast<char*>(scratch), sizeof scratch, 0, nullptr, nullptr) < 0 &&
        WSAGetLastError() != WSAEMSGSIZE)
      return;
  }
}

void CNotifySocket::Stop() {
  if (m_thread) {
    m_running.store(false);
    // Shutting the socket down wakes the thread's wait at once, although a
    // datagram socket has no peer (the wait sees it readable, the read
    // ends); the thread also looks at the flag every half second, should
    // the wake be lost. The caller's windows stay alive meanwhile. There is
    // no killing a thread here, so the wait goes on past 1,000 ms in the
    // unlikely case it must.
    if (m_socket != INVALID_SOCKET) shutdown(m_socket, SD_BOTH);
    if (dvr::PumpUntilSignalled(m_thread, 1000) != dvr::PumpResult::kDone) WaitForSingleObject(m_thread, INFINITE);
    CloseHandle(m_thread);
    m_thread = nullptr;
  }
  if (m_socket != INVALID_SOCKET) {
    closesocket(m_socket);
    m_socket = INVALID_SOCKET;
  }
}

DWORD CNotifySocket::ThreadMain(LPVOID self) {
  static_cast<CNotifySocket*>(self)->Run();
  return 0;
}

void CNotifySocket::Run() {
  while (m_running.load()) {
    fd_set read;
    FD_ZERO(&read);
    FD_SET(m_socket, &read);
    // A viewer runs all day: the thread sleeps until a datagram comes or
    // Stop wakes it, not polling its flag many times a second.
    timeval wait{0, 500000};
    int ready = select(0, &read, nullptr, nullptr, &wait);
    if (ready > 0) {
      TakeDatagram();
    } else if (ready < 0) {
      Sleep(1);
    }
  }
}

void CNotifySocket::TakeDatagram() {
  // One byte more than the largest datagram kept, so a longer one shows.
  BYTE datagram[quorvel::kNotifyDatagramLimit + 1];
  sockaddr_in from{};
  int fromLength = sizeof from;
  int n = recvfrom(m_socket, reinterpret_cast<char*>(datagram), sizeof datagram, 0,
                   reinterpret_cast<sockaddr*>(&from), &fromLength);
  if (n <= 0 || n >= static_cast<int>(quorvel::kNotifyDatagramLimit)) return;  // empty, too long, or failed
  std::copy(datagram, datagram + n, m_buffer.begin());
  m_length = n;
  m_sender = inet_ntoa(from.sin_addr);
  Parse(m_buffer.data(), m_length, m_sender.c_str());
}

void CNotifySocket::Parse(const BYTE* data, int length, const char* sender) {
  if (!data || length <= 0) return;
  quorvel::ParseNotifyDatagram(data, static_cast<std::size_t>(length), [&](const quorvel::NotifyRecord& r) {
    if (m_host) m_host->Event(sender, r);
  });
}
