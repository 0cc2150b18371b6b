// The host side of the Windows Sockets layer: calls on POSIX descriptors
// with plain types, so that the Windows declarations (winsock.h) and the
// host's socket headers never meet in one file. Every function returns -1
// on failure after setting the thread's last error to a WSAE* code mapped
// from errno (see MapErrno). Addresses cross as IPv4 numbers in network
// order and ports in host order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dvr::net {

// errno -> WSAE* code (WSAEINVAL for anything not listed).
long MapErrno(int error);
// Sets the last error from errno (or from `error`) and returns -1.
int FailErrno();
int Fail(long wsaError);

int HostSocket(int family, int type, int protocol);  // family AF_INET, type 1 or 2
int HostClose(int fd);
int HostBind(int fd, std::uint32_t address, std::uint16_t port);
int HostListen(int fd, int backlog);
int HostAccept(int fd, std::uint32_t* address, std::uint16_t* port);
int HostConnect(int fd, std::uint32_t address, std::uint16_t port);
int HostLocalAddress(int fd, std::uint32_t* address, std::uint16_t* port);
int HostPeerAddress(int fd, std::uint32_t* address, std::uint16_t* port);
int HostSend(int fd, const void* data, int length, int flags);
int HostReceive(int fd, void* data, int length, int flags);
int HostSendTo(int fd, const void* data, int length, int flags, std::uint32_t address, std::uint16_t port);
int HostReceiveFrom(int fd, void* data, int length, int flags, std::uint32_t* address, std::uint16_t* port);
int HostShutdown(int fd, int how);  // 0 receive, 1 send, 2 both

enum class Option { kReuseAddress, kBroadcast, kKeepAlive, kSendBuffer, kReceiveBuffer, kNoDelay, kError, kType };
int HostSetIntOption(int fd, Option option, int value);
int HostGetIntOption(int fd, Option option, int* value);  // kError gives a WSAE* code
int HostSetTimeout(int fd, bool receive, std::uint32_t milliseconds);
int HostGetTimeout(int fd, bool receive, std::uint32_t* milliseconds);
int HostSetLinger(int fd, bool on, int seconds);
int HostSetNonBlocking(int fd, bool on);
int HostBytesReadable(int fd, int* count);
// Whether the socket listens (SO_ACCEPTCONN); false for anything else.
bool HostIsListening(int fd);

// Readiness wait. Each entry asks for reading, writing and/or exceptions;
// the answer says which of them hold. -1 on failure (WSAENOTSOCK for a
// closed descriptor), else the number of entries with any answer.
struct WaitEntry {
  int fd;
  bool want_read, want_write, want_except;
  bool read, write, except;
};
int HostWait(std::vector<WaitEntry>& entries, int timeout_ms);  // -1: no limit

// Name lookups: IPv4 addresses in network order; 0 or a WSA* code.
long HostResolve(const std::string& name, std::vector<std::uint32_t>* addresses, std::string* canonical);
int HostName(std::string* name);

}  // namespace dvr::net
