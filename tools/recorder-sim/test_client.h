// The client end of the simulator's tests: a real loopback socket read
// through the splitter as the client's receivers read.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "netclient/protocol/frame_tables.h"
#include "netclient/protocol/login.h"
#include "netclient/protocol/reply_splitter.h"
#include "netclient/protocol/requests.h"
#include "tools/recorder-sim/loopback_address.h"

namespace recorder_sim {

using quorvel::SplitMessage;

// Holds copies of one split message, so a test can look at it after the splitter's callback has
// returned. body_length keeps the splitter's own figure, which may be negative; body is then
// empty.
struct Reply {
  int index;
  std::vector<BYTE> header;
  std::vector<BYTE> body;
  int body_length;
};

class Client : public quorvel::ByteSink {
 public:
  explicit Client(std::uint16_t port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // Bounds each recv at five seconds, so a silent peer ends Read instead of hanging the test.
    timeval five{5, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &five, sizeof five);
    sockaddr_in a = LoopbackAddress(port);
    // A failed connect leaves fd_ at -1, so IsValid answers false and the destructor does not
    // close the descriptor a second time.
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~Client() override {
    if (fd_ >= 0) ::close(fd_);
  }
  bool IsValid() const override { return fd_ >= 0; }
  int SendAll(const BYTE* data, int length) override {
    // MSG_NOSIGNAL turns a send to a closed peer into an error return instead of a SIGPIPE that
    // would end the test. A partial send is not continued: it counts as a failure.
    return ::send(fd_, data, static_cast<std::size_t>(length), MSG_NOSIGNAL) == length ? length : -1;
  }

  // Reads until `count` replies have been split, the splitter stops, or the
  // peer closes or falls silent. Returns the splitter's last verdict.
  quorvel::SplitResult Read(std::size_t count, std::vector<Reply>* replies,
                            quorvel::ReplySplitter* splitter = nullptr) {
    quorvel::ReplySplitter& s = splitter ? *splitter : splitter_;
    // The count includes replies already in the vector. One chunk may complete several messages,
    // so the vector can end up longer than asked: with a count of 1, two short replies arriving
    // together leave 2.
    while (replies->size() < count) {
      BYTE buffer[2048];
      ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) {
        // Only an orderly close (0) sets closed_. A timeout or a socket error (-1) clears it, and
        // since both return kContinue, closed() is what tells them apart.
        closed_ = n == 0;
        return quorvel::SplitResult::kContinue;
      }
      // Counts receives that brought bytes, not replies.
      ++reads_;
      auto r = s.Feed(buffer, static_cast<std::size_t>(n), [&](const SplitMessage& m) {
        replies->push_back({m.index, {m.header, m.header + m.header_length},
                            {m.body, m.body + std::max(m.body_length, 0)}, m.body_length});
      });
      if (r == quorvel::SplitResult::kStop) return r;
    }
    return quorvel::SplitResult::kContinue;
  }
  int fd() const { return fd_; }
  bool closed() const { return closed_; }
  int reads() const { return reads_; }

 private:
  int fd_ = -1;
  bool closed_ = false;
  int reads_ = 0;
  quorvel::ReplySplitter splitter_{quorvel::ReplyTable(), 0};
};

// Only sends the login and returns SendRequest's result; the recorder's answer has to be fetched
// with Read.
inline int Login(Client& c, const std::string& user, const std::string& password, int security) {
  auto body = quorvel::BuildLoginBody(user, password, security);
  return quorvel::SendRequest(&c, quorvel::kRequestFA, {{body.data(), static_cast<int>(body.size())}});
}

}  // namespace recorder_sim
