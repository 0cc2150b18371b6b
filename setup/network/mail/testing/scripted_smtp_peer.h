// A scripted SMTP peer for the mail client's tests. It is a FAKE, and
// stands only for what a real server cannot be made to do on demand: a
// greeting that never comes, a reply split over several reads, a 251, AUTH
// refused after HELO only, a close in mid-dialogue. Everything a user meets
// (TLS, the three logins, delivery) is tested against the real server
// (smtp_test_server.h).
//
// The peer listens on 127.0.0.1 at a free port and plays its script on a
// thread of its own, in step with the virtual clock: a reply (or a close)
// is sent only once the client has gone to sleep waiting for it, and then
// the clock is advanced to wake the client, so every reply chunk arrives in
// a read of its own and no real time is slept. Once the script is played,
// the peer keeps advancing the clock whenever the client sleeps, so the
// client's time-outs run out at once. The test switches the clock to
// virtual time before it starts the client (on its own thread, usually the
// test's).
//
// Every byte the client sent is recorded (Received). A step that waits for
// the client gives up after 10 s of real time and marks the test failed.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace dvr::mail::testing {

class ScriptedSmtpPeer {
 public:
  struct Step {
    enum Kind { kReply, kReadLine, kReadData, kClose } kind;
    std::string bytes;  // kReply: what to send
  };
  static Step Reply(std::string bytes) { return {Step::kReply, std::move(bytes)}; }
  // Reads one command line (up to its CRLF).
  static Step ReadLine() { return {Step::kReadLine, {}}; }
  // Reads the message data up to its end marker "\r\n.\r\n".
  static Step ReadData() { return {Step::kReadData, {}}; }
  // Closes the connection while the client waits for a reply.
  static Step Close() { return {Step::kClose, {}}; }

  explicit ScriptedSmtpPeer(std::vector<Step> script);
  ~ScriptedSmtpPeer();
  ScriptedSmtpPeer(const ScriptedSmtpPeer&) = delete;
  ScriptedSmtpPeer& operator=(const ScriptedSmtpPeer&) = delete;

  int Port() const { return port_; }
  // Stops the peer (after the client is done) and returns every byte the
  // client sent.
  std::string Finish();

 private:
  void Run();
  bool AwaitClientAsleep();
  void WakeClient();
  // Reads until `end` has arrived (recorded); false when the client closed
  // or 10 s passed.
  bool ReadUntil(const std::string& end);
  bool ReadSome(bool wait);

  std::vector<Step> script_;
  int listener_ = -1;
  int connection_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::string received_;
  std::size_t consumed_ = 0;
  bool peerClosed_ = false;
  std::thread thread_;
};

}  // namespace dvr::mail::testing
