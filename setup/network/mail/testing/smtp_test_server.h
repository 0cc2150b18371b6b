// The real SMTP server of the mail tests: npm's smtp-server under Node.js
// (tools/smtp-test-server, installed by scripts/setup), on 127.0.0.1 at a
// free port (or the address and port a test names). For TLS it gets a throwaway self-signed key and certificate
// made with OpenSSL in the test's own temporary root.
//
// The constructor waits at most 10 s for the server's "listening <port>"
// line; otherwise it fails the test, shows the server's standard error and
// Port() is 0. The destructor stops it by its process id.
//
// What the server saw is read back from its log (one JSON object a line):
// Logins(), Messages() and TlsNames().
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "setup/network/mail/testing/server_process.h"

namespace dvr::mail::testing {

class SmtpTestServer {
 public:
  struct Options {
    std::string host = "127.0.0.1";
    int port = 0;  // 0: a free one
    bool tls = false;
    std::string methods = "PLAIN,LOGIN,CRAM-MD5";
    std::string user = "dvr";
    std::string password = "secret";
    bool authOptional = false;
  };
  struct Login {
    std::string method, user;
    bool accepted;
  };
  struct Message {
    std::string from;
    std::vector<std::string> to;
    std::string data;  // as received, dot-stuffing undone
  };

  // `banner`: the greeting's text after the host name (the server's own when empty).
  explicit SmtpTestServer(const Options& options, const std::string& banner = {});
  int Port() const { return port_; }

  std::vector<Login> Logins() const;
  std::vector<Message> Messages() const;
  // The SNI name of each TLS connection; nullopt for one without.
  std::vector<std::optional<std::string>> TlsNames() const;

 private:
  std::vector<std::string> LogLines(const std::string& event) const;

  ServerProcess process_;
  std::string logPath_;
  int port_ = 0;
};

}  // namespace dvr::mail::testing
