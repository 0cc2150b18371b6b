// Test support: a TCP server on 127.0.0.1 at a free port, each accepted
// connection handed to a function on the server's thread, one at a time.
// Stop() closes the listener and the connection being served and joins.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace corvane::camera::testing {

class LoopbackServer {
 public:
  // `serve` gets the connected socket and the server's stop flag; it may
  // return at any time (the socket is closed after it).
  using Serve = std::function<void(int fd, const std::atomic<bool>& stop)>;
  explicit LoopbackServer(Serve serve);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int Port() const { return port_; }
  void Stop();

  // Reads one HTTP request (headers and a Content-Length body); empty on
  // failure.
  static std::string ReadRequest(int fd);
  // Every byte of `data`; false once the peer is gone. Here so that the
  // files that answer requests need not include the host's socket headers
  // beside the Windows ones.
  static bool SendAll(int fd, const std::string& data);
  // An MJPEG stream over HTTP: the same JPEG every 20 ms until stopped.
  static Serve Mjpeg(std::vector<unsigned char> jpeg);

 private:
  void Run();

  Serve serve_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> current_{-1};
  std::thread thread_;
};

}  // namespace corvane::camera::testing
