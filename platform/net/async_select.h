// Socket notifications as window messages: WSAAsyncSelect.
//
// WSAAsyncSelect(s, hwnd, message, events) makes the socket non-blocking
// and posts `message` to `hwnd` (so it arrives on the window's own thread)
// with wParam the socket and lParam WSAMAKESELECTREPLY(event, error) for
// each event of `events` that comes. events 0 ends the notifications.
// The Windows rules callers rely on hold:
//  - FD_READ is posted once and armed again only by the next recv or
//    recvfrom (one notification per receive call, never a flood); FD_OOB
//    likewise. FD_ACCEPT is armed again by accept; FD_WRITE by a send that
//    would block (and is posted first once the socket is connected);
//    FD_CONNECT comes once after a connect that would block.
//  - FD_CLOSE comes once, when the peer has closed and every byte before
//    the close has been read (FD_READ first, then FD_CLOSE).
//  - closesocket cancels the socket's notifications, those still in the
//    window's queue included: the host hands a closed socket's number to
//    the next socket at once, which must never see the old one's events.
//
// One watcher thread per process polls the registered sockets (every
// 10 ms at most, in real time: sockets are real) and posts; it starts with
// the first registration and is stopped and joined when the last goes.
// Posting happens under the registry's lock, so a cancel never races a
// post. Threads: any thread may register and close.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/net/winsock.h"

#define FD_READ 0x01L
#define FD_WRITE 0x02L
#define FD_OOB 0x04L
#define FD_ACCEPT 0x08L
#define FD_CONNECT 0x10L
#define FD_CLOSE 0x20L
#define FD_ALL_EVENTS 0x3FL

#define WSAMAKESELECTREPLY(event, error) (static_cast<LPARAM>(static_cast<DWORD>(MAKELONG((event), (error)))))
#define WSAGETSELECTEVENT(lParam) LOWORD(lParam)
#define WSAGETSELECTERROR(lParam) HIWORD(lParam)

// 0, or SOCKET_ERROR with WSAENOTSOCK (not a socket), WSAEINVAL (a null
// window with events, or unknown event bits).
int WSAAsyncSelect(SOCKET s, HWND hwnd, UINT message, long events);

namespace dvr::net {

// Hooks of the socket calls (winsock_sockets.cpp).
void RearmAsyncEvents(SOCKET s, long events);
// Ends the socket's notifications and takes those still queued; called by
// closesocket before the descriptor is closed.
void CancelAsyncSelect(SOCKET s);
// For tests: whether the watcher thread runs, and how many polling rounds
// it has finished (a test waits two rounds to know that anything due has
// been posted).
bool AsyncWatcherRunning();
std::uint64_t AsyncWatcherRounds();

}  // namespace dvr::net
