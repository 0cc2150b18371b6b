// The simulator and its peers talk over loopback only, through the host's
// own sockets (not the platform's: the simulator stands for another machine).
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstdint>

namespace recorder_sim {

// 127.0.0.1 at `port` (0: any free port, for bind).
inline sockaddr_in LoopbackAddress(std::uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

}  // namespace recorder_sim
