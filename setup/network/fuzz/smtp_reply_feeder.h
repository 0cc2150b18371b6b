// The server side of the SMTP reply fuzz target: listens on 127.0.0.1 at
// a free port, takes one connection and sends `pieces` one at a time, each
// once the client (under the virtual clock) sleeps waiting for a reply,
// then advances the clock to wake it. After the last piece it closes its
// sending side and keeps waking the client, so the client's time-outs run
// out at once. Every wait for the client is bounded in real time.
#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace dvr::mail::fuzz {

class Feeder {
 public:
  explicit Feeder(std::vector<std::string> pieces);
  ~Feeder();
  Feeder(const Feeder&) = delete;
  Feeder& operator=(const Feeder&) = delete;
  int port() const { return port_; }

 private:
  bool AwaitClientAsleep();
  void WakeClient();
  void Drain();
  void Run();

  std::vector<std::string> pieces_;
  int listener_ = -1;
  int connection_ = -1;
  int port_ = 0;
  std::atomic<bool> done_{false};
  std::thread thread_;
};

}  // namespace dvr::mail::fuzz
