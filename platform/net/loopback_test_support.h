// Helpers of the tests that talk to the code under test over loopback
// through the platform's sockets.
#pragma once

#include <gtest/gtest.h>

#include "platform/net/winsock.h"

namespace dvr::testing {

inline sockaddr_in Loopback(UINT port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<u_short>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// The local port a socket is bound to.
inline UINT PortOf(SOCKET s) {
  sockaddr_in address{};
  int length = sizeof address;
  getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
  return ntohs(address.sin_port);
}

// A blocking TCP socket connected to `port` of loopback.
inline SOCKET ConnectTo(UINT port) {
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address = Loopback(port);
  EXPECT_EQ(connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  return s;
}

// A UDP port of loopback that was free a moment ago, closed again so that
// the code under test can take it; 0 when none was.
inline int FreeUdpPort() {
  SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a = Loopback(0);
  int len = sizeof a;
  int port = 0;
  if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  closesocket(s);
  return port;
}

}  // namespace dvr::testing
