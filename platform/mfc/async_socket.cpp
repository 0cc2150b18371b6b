/*
 * Turns socket notifications into virtual calls on the thread that uses the socket. Attach records
 * the object in its thread's SocketWindow map, and AsyncSelect points the events at that thread's
 * window; as the thread handles its messages, Procedure looks the socket up and Dispatch picks the
 * handler. Close and Detach take the entry out of the calling thread's map, so an object must stay
 * on one thread.
 */
#include "platform/mfc/async_socket.h"

#include <map>
#include <mutex>

#include "platform/ui/ui.h"

namespace {

constexpr UINT kSocketNotify = 0x0373;
constexpr char kClassName[] = "DvrSocketWindow";

}  // namespace

// One per thread: the hidden window and the thread's sockets.
struct SocketWindow {
  HWND hwnd{};
  // The pointers are not owned; ~CAsyncSocket removes its entry through Close.
  std::map<SOCKET, CAsyncSocket*> sockets;

  static SocketWindow& OfThisThread() {
    static thread_local SocketWindow state;
    if (!state.hwnd) {
      // One flag for the process, as the window class is shared while each thread makes its own
      // window.
      static std::once_flag registered;
      std::call_once(registered, [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = Procedure;
        wc.lpszClassName = kClassName;
        RegisterClass(&wc);
      });
      state.hwnd = CreateWindowEx(0, kClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    }
    return state;
  }

  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Other messages leave before OfThisThread: one sent while CreateWindowEx is still running
    // would find hwnd null and create a second window.
    if (message != kSocketNotify) return DefWindowProc(hwnd, message, wParam, lParam);
    SocketWindow& state = OfThisThread();
    auto found = state.sockets.find(static_cast<SOCKET>(wParam));
    // Closed or deleted while the notification waited: nobody to tell.
    if (found != state.sockets.end()) found->second->Dispatch(WSAGETSELECTEVENT(lParam), WSAGETSELECTERROR(lParam));
    return 0;
  }
};

// In a destructor this runs CAsyncSocket::Close, not a derived override.
CAsyncSocket::~CAsyncSocket() { Close(); }

void CAsyncSocket::Dispatch(int event, int error) {
  switch (event) {
    case FD_READ: OnReceive(error); break;
    case FD_WRITE: OnSend(error); break;
    case FD_OOB: OnOutOfBandData(error); break;
    case FD_ACCEPT: OnAccept(error); break;
    case FD_CONNECT: OnConnect(error); break;
    case FD_CLOSE: OnClose(error); break;
    default: break;
  }
}

BOOL CAsyncSocket::Create(UINT port, int type, long events, LPCSTR address) {
  SOCKET s = socket(AF_INET, type, type == SOCK_DGRAM ? IPPROTO_UDP : IPPROTO_TCP);
  if (s == INVALID_SOCKET) return FALSE;
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_port = htons(static_cast<u_short>(port));
  local.sin_addr.s_addr = address ? inet_addr(address) : htonl(INADDR_ANY);
  if (bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local) == SOCKET_ERROR || !Attach(s, events)) {
    int error = WSAGetLastError();
    // Holds when Attach failed rather than bind. Detach empties the object, so its destructor does
    // not close s a second time.
    if (m_hSocket == s) Detach();
    closesocket(s);
    WSASetLastError(error);
    return FALSE;
  }
  return TRUE;
}

BOOL CAsyncSocket::Listen(int backlog) { return listen(m_hSocket, backlog) != SOCKET_ERROR; }

BOOL CAsyncSocket::Accept(CAsyncSocket& connected, SOCKADDR* address, int* length) {
  SOCKET s = accept(m_hSocket, address, length);
  if (s == INVALID_SOCKET) return FALSE;
  if (connected.Attach(s, FD_ALL_EVENTS)) return TRUE;
  int error = WSAGetLastError();
  // Attach has already stored s, so it must be taken out of connected before it is closed.
  connected.Detach();
  closesocket(s);
  WSASetLastError(error);
  return FALSE;
}

int CAsyncSocket::Receive(void* buffer, int length, int flags) {
  return recv(m_hSocket, static_cast<char*>(buffer), length, flags);
}

int CAsyncSocket::ReceiveFrom(void* buffer, int length, SOCKADDR* from, int* fromLength, int flags) {
  return recvfrom(m_hSocket, static_cast<char*>(buffer), length, flags, from, fromLength);
}

int CAsyncSocket::Send(const void* buffer, int length, int flags) {
  return send(m_hSocket, static_cast<const char*>(buffer), length, flags);
}

BOOL CAsyncSocket::IOCtl(long command, DWORD* argument) {
  // The value goes through a local because u_long can be wider than DWORD; a null argument sends 0
  // and drops the answer.
  u_long value = argument ? *argument : 0;
  if (ioctlsocket(m_hSocket, command, &value) == SOCKET_ERROR) return FALSE;
  if (argument) *argument = static_cast<DWORD>(value);
  return TRUE;
}

BOOL CAsyncSocket::GetSockOpt(int optionName, void* value, int* length, int level) {
  return getsockopt(m_hSocket, level, optionName, static_cast<char*>(value), length) != SOCKET_ERROR;
}

BOOL CAsyncSocket::AsyncSelect(long events) {
  return WSAAsyncSelect(m_hSocket, SocketWindow::OfThisThread().hwnd, kSocketNotify, events) != SOCKET_ERROR;
}

void CAsyncSocket::Close() {
  if (m_hSocket == INVALID_SOCKET) return;
  // Removed before the close, since the system may give the same number to the next socket.
  SocketWindow::OfThisThread().sockets.erase(m_hSocket);
  closesocket(m_hSocket);  // ends the notifications, queued ones too
  m_hSocket = INVALID_SOCKET;
}

BOOL CAsyncSocket::Attach(SOCKET socket, long events) {
  if (socket == INVALID_SOCKET) {
    WSASetLastError(WSAENOTSOCK);
    return FALSE;
  }
  m_hSocket = socket;
  // Entered before AsyncSelect so that the first notification finds the object. A failed select
  // leaves the entry and m_hSocket in place; Create and Accept undo that with Detach.
  SocketWindow::OfThisThread().sockets[socket] = this;
  return AsyncSelect(events);
}

SOCKET CAsyncSocket::Detach() {
  SOCKET s = m_hSocket;
  if (s == INVALID_SOCKET) return s;
  // An event mask of 0 cancels the selection; a message already queued then finds no map entry and
  // is dropped.
  WSAAsyncSelect(s, SocketWindow::OfThisThread().hwnd, kSocketNotify, 0);
  SocketWindow::OfThisThread().sockets.erase(s);
  m_hSocket = INVALID_SOCKET;
  return s;
}
