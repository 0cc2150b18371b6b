// Windows Sockets over the host's BSD sockets: the part the suite uses.
//
// Shape: SOCKET is an unsigned integer (the host descriptor), INVALID_SOCKET
// and SOCKET_ERROR mark failures, and the reason is read with
// WSAGetLastError (the thread's last error, GetLastError) as a WSAE* code
// mapped from the host's errno. Addresses are the Windows records
// (sockaddr_in with its 8 zero bytes, in_addr as one 32-bit number in
// network order); options and ioctl commands take their Windows numbers.
//
// Differences a caller may notice:
//  - WSAStartup is counted but not required: every call works without it
//    (there is no library to load here). WSACleanup without a matching
//    WSAStartup fails with WSANOTINITIALISED.
//  - send never raises SIGPIPE: a write to a closed peer fails with
//    WSAECONNRESET as on Windows.
//  - select takes the Windows fd_set (a count and an array of at most
//    FD_SETSIZE = 64 SOCKETs) and ignores its first argument. A failed
//    non-blocking connect shows in the except set and not in the write set.
//  - SO_RCVTIMEO and SO_SNDTIMEO take a DWORD of milliseconds.
//  - gethostbyname returns a record kept per thread, valid until the
//    thread's next call, as Windows guarantees; inet_ntoa likewise.
//
// Threads: every call may be made from any thread; one socket may be used
// by several threads at once as the host allows (one sends while another
// receives, shutdown from a third wakes both).
//
// The host's <sys/select.h> comes with every C++ library header here and
// declares its own fd_set; this header renames the Windows one through a
// macro, so code written for Windows compiles unchanged. Do not include the
// host's socket headers in the same file.
#pragma once

#include <sys/select.h>  // first, so that its fd_set and FD_* are settled before ours

#include <cstdint>

#include "platform/base/errors.h"
#include "platform/base/wintypes.h"

using SOCKET = UINT_PTR;
// u_char, u_short, u_int and u_long come from the host's <sys/types.h>;
// its u_long is 64 bits wide, so records that carry a 32-bit address use
// ULONG instead.

#define INVALID_SOCKET (static_cast<SOCKET>(~static_cast<SOCKET>(0)))
#define SOCKET_ERROR (-1)

// ---- errors -----------------------------------------------------------------
#define WSABASEERR 10000
#define WSAEINTR 10004L
#define WSAEBADF 10009L
#define WSAEACCES 10013L
#define WSAEFAULT 10014L
#define WSAEINVAL 10022L
#define WSAEMFILE 10024L
#define WSAEWOULDBLOCK 10035L
#define WSAEINPROGRESS 10036L
#define WSAEALREADY 10037L
#define WSAENOTSOCK 10038L
#define WSAEDESTADDRREQ 10039L
#define WSAEMSGSIZE 10040L
#define WSAEPROTOTYPE 10041L
#define WSAENOPROTOOPT 10042L
#define WSAEPROTONOSUPPORT 10043L
#define WSAESOCKTNOSUPPORT 10044L
#define WSAEOPNOTSUPP 10045L
#define WSAEAFNOSUPPORT 10047L
#define WSAEADDRINUSE 10048L
#define WSAEADDRNOTAVAIL 10049L
#define WSAENETDOWN 10050L
#define WSAENETUNREACH 10051L
#define WSAENETRESET 10052L
#define WSAECONNABORTED 10053L
#define WSAECONNRESET 10054L
#define WSAENOBUFS 10055L
#define WSAEISCONN 10056L
#define WSAENOTCONN 10057L
#define WSAESHUTDOWN 10058L
#define WSAETIMEDOUT 10060L
#define WSAECONNREFUSED 10061L
#define WSAEHOSTUNREACH 10065L
#define WSANOTINITIALISED 10093L
#define WSAHOST_NOT_FOUND 11001L
#define WSATRY_AGAIN 11002L
#define WSANO_RECOVERY 11003L
#define WSANO_DATA 11004L

int WSAGetLastError();
void WSASetLastError(int error);

// ---- start-up -------------------------------------------------------------------
#define WSADESCRIPTION_LEN 256
#define WSASYS_STATUS_LEN 128
#define MAKEWORD(low, high) (static_cast<WORD>((static_cast<BYTE>(low)) | (static_cast<WORD>(static_cast<BYTE>(high)) << 8)))

struct WSADATA {
  WORD wVersion;
  WORD wHighVersion;
  char szDescription[WSADESCRIPTION_LEN + 1];
  char szSystemStatus[WSASYS_STATUS_LEN + 1];
  unsigned short iMaxSockets;
  unsigned short iMaxUdpDg;
  char* lpVendorInfo;
};
using LPWSADATA = WSADATA*;

// Version 2.2 and below down to 1.1 are accepted (the data says 2.2);
// a lower one fails with WSAVERNOTSUPPORTED as its result.
#define WSAVERNOTSUPPORTED 10092
int WSAStartup(WORD versionRequested, LPWSADATA data);
int WSACleanup();

// ---- addresses ------------------------------------------------------------------
#define AF_UNSPEC 0
#define AF_INET 2
#define PF_INET AF_INET
#define SOCK_STREAM 1
#define SOCK_DGRAM 2
#define IPPROTO_IP 0
#define IPPROTO_TCP 6
#define IPPROTO_UDP 17
#define INADDR_ANY 0x00000000u
#define INADDR_LOOPBACK 0x7f000001u
#define INADDR_BROADCAST 0xffffffffu
#define INADDR_NONE 0xffffffffu

struct in_addr {
  ULONG s_addr;  // network byte order
};
struct sockaddr {
  u_short sa_family;
  char sa_data[14];
};
struct sockaddr_in {
  short sin_family;
  u_short sin_port;  // network byte order
  in_addr sin_addr;
  char sin_zero[8];
};
using SOCKADDR = sockaddr;
using SOCKADDR_IN = sockaddr_in;
using PSOCKADDR = sockaddr*;
using LPSOCKADDR = sockaddr*;
using IN_ADDR = in_addr;
static_assert(sizeof(sockaddr_in) == 16 && sizeof(sockaddr) == 16);

inline u_short htons(u_short v) { return static_cast<u_short>((v >> 8) | (v << 8)); }
inline u_short ntohs(u_short v) { return htons(v); }
inline ULONG htonl(ULONG v) {
  return ((v & 0xffu) << 24) | ((v & 0xff00u) << 8) | ((v >> 8) & 0xff00u) | (v >> 24);
}
inline ULONG ntohl(ULONG v) { return htonl(v); }

// Dotted IPv4 text (every form "a.b.c.d" with each part 0 to 255) to a
// network-order number; INADDR_NONE for anything else.
ULONG inet_addr(const char* text);
// The dotted text of an address, in a per-thread buffer.
char* inet_ntoa(in_addr address);

// ---- names ----------------------------------------------------------------------
struct hostent {
  char* h_name;
  char** h_aliases;
  short h_addrtype;
  short h_length;
  char** h_addr_list;  // null-terminated list of 4-byte network-order addresses
};
#define h_addr h_addr_list[0]
using HOSTENT = hostent;
using LPHOSTENT = hostent*;

// IPv4 addresses of a host name (or of dotted text); null with
// WSAHOST_NOT_FOUND, WSATRY_AGAIN or WSANO_DATA.
hostent* gethostbyname(const char* name);
int gethostname(char* name, int length);

#define AI_PASSIVE 0x0001
#define AI_CANONNAME 0x0002
#define AI_NUMERICHOST 0x0004
struct addrinfo {
  int ai_flags;
  int ai_family;
  int ai_socktype;
  int ai_protocol;
  std::size_t ai_addrlen;
  char* ai_canonname;
  sockaddr* ai_addr;
  addrinfo* ai_next;
};
using ADDRINFOA = addrinfo;
using PADDRINFOA = addrinfo*;
// IPv4 only (AF_INET or AF_UNSPEC hints). Returns 0, or a WSA* error code
// (also set as the last error); the list is freed with freeaddrinfo.
int getaddrinfo(const char* node, const char* service, const addrinfo* hints, addrinfo** result);
void freeaddrinfo(addrinfo* list);

// ---- sockets --------------------------------------------------------------------
SOCKET socket(int family, int type, int protocol);
int closesocket(SOCKET s);
int bind(SOCKET s, const sockaddr* name, int length);
int listen(SOCKET s, int backlog);
SOCKET accept(SOCKET s, sockaddr* address, int* length);
// Blocking sockets wait for the outcome. A non-blocking socket fails at once
// with WSAEWOULDBLOCK; the outcome shows later in select (write set:
// connected; except set: failed, SO_ERROR tells why).
int connect(SOCKET s, const sockaddr* name, int length);
int getsockname(SOCKET s, sockaddr* name, int* length);
int getpeername(SOCKET s, sockaddr* name, int* length);

#define MSG_OOB 0x1
#define MSG_PEEK 0x2
int send(SOCKET s, const char* buffer, int length, int flags);
int recv(SOCKET s, char* buffer, int length, int flags);
int sendto(SOCKET s, const char* buffer, int length, int flags, const sockaddr* to, int toLength);
int recvfrom(SOCKET s, char* buffer, int length, int flags, sockaddr* from, int* fromLength);

#define SD_RECEIVE 0
#define SD_SEND 1
#define SD_BOTH 2
// Wakes every thread blocked on the socket in recv, send, select or a
// pending connect (the socket stays open until closesocket).
int shutdown(SOCKET s, int how);

// ---- select ---------------------------------------------------------------------
#undef FD_SETSIZE
#undef FD_SET
#undef FD_CLR
#undef FD_ISSET
#undef FD_ZERO
#define FD_SETSIZE 64
struct WinSockFdSet {
  u_int fd_count;
  SOCKET fd_array[FD_SETSIZE];
};
#define fd_set WinSockFdSet

inline void WinSockFdAdd(SOCKET s, fd_set* set) {
  for (u_int i = 0; i < set->fd_count; ++i)
    if (set->fd_array[i] == s) return;
  if (set->fd_count < FD_SETSIZE) set->fd_array[set->fd_count++] = s;
}
inline void WinSockFdRemove(SOCKET s, fd_set* set) {
  for (u_int i = 0; i < set->fd_count; ++i) {
    if (set->fd_array[i] != s) continue;
    for (u_int j = i + 1; j < set->fd_count; ++j) set->fd_array[j - 1] = set->fd_array[j];
    --set->fd_count;
    return;
  }
}
int __WSAFDIsSet(SOCKET s, fd_set* set);
#define FD_ZERO(set) (static_cast<void>((set)->fd_count = 0))
#define FD_SET(s, set) WinSockFdAdd(static_cast<SOCKET>(s), (set))
#define FD_CLR(s, set) WinSockFdRemove(static_cast<SOCKET>(s), (set))
#define FD_ISSET(s, set) __WSAFDIsSet(static_cast<SOCKET>(s), (set))

// Waits until a socket of the sets is ready or the time-out passes (null:
// no limit; {0, 0}: poll). The sets are rewritten to hold only the ready
// sockets. Returns their count, 0 on time-out, SOCKET_ERROR with WSAEINVAL
// when all three sets are empty or null, WSAENOTSOCK for a socket that is
// not open. The first argument is ignored, as on Windows.
int select(int ignored, fd_set* readSet, fd_set* writeSet, fd_set* exceptSet, const timeval* timeout);

// ---- options and ioctl ------------------------------------------------------------
#define SOL_SOCKET 0xffff
#define SO_DEBUG 0x0001
#define SO_REUSEADDR 0x0004
#define SO_KEEPALIVE 0x0008
#define SO_BROADCAST 0x0020
#define SO_LINGER 0x0080
#define SO_SNDBUF 0x1001
#define SO_RCVBUF 0x1002
#define SO_SNDTIMEO 0x1005
#define SO_RCVTIMEO 0x1006
#define SO_ERROR 0x1007
#define SO_TYPE 0x1008
#define TCP_NODELAY 0x0001

struct linger {
  u_short l_onoff;
  u_short l_linger;
};

// Options listed above; values are ints, except SO_RCVTIMEO/SO_SNDTIMEO
// (DWORD milliseconds) and SO_LINGER (linger). SO_ERROR gives a WSAE* code.
// Unknown options fail with WSAENOPROTOOPT, a short buffer with WSAEFAULT.
int setsockopt(SOCKET s, int level, int name, const char* value, int length);
int getsockopt(SOCKET s, int level, int name, char* value, int* length);

#define FIONREAD 0x4004667Fu
#define FIONBIO 0x8004667Eu
// FIONBIO: *argument nonzero makes the socket non-blocking. FIONREAD: the
// bytes that recv would return at once.
int ioctlsocket(SOCKET s, long command, u_long* argument);
