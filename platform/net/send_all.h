// Sending a whole buffer on a POSIX stream socket, for code that talks to
// the host's sockets directly (the window endpoints' wire, libraries loaded
// by name, test servers). Header-only: a module loaded with dlopen uses it
// without linking a second copy of the platform's state.
#pragma once

#include <sys/socket.h>

#include <cerrno>
#include <cstddef>
#include <string_view>

namespace dvr::net {

// Every byte, sent again after a signal; false once a send fails or the
// peer is gone (which is an error here, not SIGPIPE).
inline bool SendAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace dvr::net
