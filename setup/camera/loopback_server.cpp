/*
 * Serves test connections on the loopback address from a single thread, one after another. The
 * constructor opens the listener and starts Run, which hands each accepted socket to the serve
 * function and closes it afterwards. Stop sets the flag that Run and the serve function watch,
 * wakes a blocked socket call and joins the thread.
 */
#include "setup/camera/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>

#include "platform/net/send_all.h"

namespace corvane::camera::testing {

LoopbackServer::LoopbackServer(Serve serve) : serve_(std::move(serve)) {
  listener_ = socket(AF_INET, SOCK_STREAM, 0);
  // The port stays 0, which lets the system pick a free one; getsockname then tells which. The
  // thread starts last, when the listener is ready.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof addr;
  if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      listen(listener_, 4) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &length) != 0) {
    throw std::runtime_error("no loopback listener");
  }
  port_ = ntohs(addr.sin_port);
  thread_ = std::thread([this] { Run(); });
}

LoopbackServer::~LoopbackServer() { Stop(); }

// The exchange makes a second call, such as the destructor's, do nothing. The listener is closed
// only after the join because Run polls it until then.
void LoopbackServer::Stop() {
  if (stop_.exchange(true)) return;
  const int fd = current_.load();
  if (fd >= 0) shutdown(fd, SHUT_RDWR);
  if (thread_.joinable()) thread_.join();
  close(listener_);
}

void LoopbackServer::Run() {
  while (!stop_) {
    pollfd p{listener_, POLLIN, 0};
    // The 50 ms limit bounds how long an idle server takes to notice the stop flag.
    if (poll(&p, 1, 50) <= 0) continue;
    const int fd = accept(listener_, nullptr, nullptr);
    if (fd < 0) continue;
    current_ = fd;
    serve_(fd, stop_);
    current_ = -1;
    close(fd);
  }
}

std::string LoopbackServer::ReadRequest(int fd) {
  std::string data;
  char buffer[4096];
  size_t headerEnd = std::string::npos;
  size_t wanted = 0;
  while (true) {
    if (headerEnd == std::string::npos) {
      headerEnd = data.find("\r\n\r\n");
      if (headerEnd != std::string::npos) {
        const size_t at = data.find("Content-Length:");
        // The full length is the headers, their four-byte end mark and the body: a mark at 100
        // with Content-Length 20 gives 124.
        wanted = headerEnd + 4 + (at != std::string::npos && at < headerEnd ? std::strtoul(data.c_str() + at + 15, nullptr, 10) : 0);
      }
    }
    if (headerEnd != std::string::npos && data.size() >= wanted) return data;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 5000) <= 0) return {};
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return {};
    data.append(buffer, static_cast<size_t>(n));
  }
}

bool LoopbackServer::SendAll(int fd, const std::string& data) { return dvr::net::SendAll(fd, data); }

LoopbackServer::Serve LoopbackServer::Mjpeg(std::vector<unsigned char> jpeg) {
  return [jpeg = std::move(jpeg)](int fd, const std::atomic<bool>& stop) {
    if (ReadRequest(fd).empty()) return;
    if (!SendAll(fd, "HTTP/1.0 200 OK\r\nContent-Type: multipart/x-mixed-replace; boundary=frame\r\n\r\n")) return;
    const std::string part(jpeg.begin(), jpeg.end());
    while (!stop) {
      const std::string chunk = "--frame\r\nContent-Type: image/jpeg\r\nContent-Length: " +
                                std::to_string(part.size()) + "\r\n\r\n" + part + "\r\n";
      if (!SendAll(fd, chunk)) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  };
}

}  // namespace corvane::camera::testing
