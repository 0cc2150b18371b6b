// A real DNS server for the mail tests: dnsmasq (Debian's dnsmasq-base,
// installed by scripts/setup) on 127.0.0.1 at a free port, answering only
// from the records the test gives it, and DVR_DNS_SERVER pointing the
// platform's DNS queries at it while the object lives.
//
// Names under ".test" that it does not know are answered NXDOMAIN. The
// constructor waits at most 10 s until the server answers (else it fails
// the test), taking another port when the one it chose was taken before
// dnsmasq bound it; the destructor stops it by its process id and puts
// DVR_DNS_SERVER back.
#pragma once

#include <string>
#include <vector>

#include "setup/network/mail/testing/server_process.h"

namespace dvr::mail::testing {

class DnsTestServer {
 public:
  // dnsmasq record options, e.g. "--mx-host=mx.test,a.mx.test,10".
  explicit DnsTestServer(const std::vector<std::string>& records);
  ~DnsTestServer();

 private:
  enum class Outcome { kAnswering, kPortTaken, kFailed };
  Outcome Start(const std::vector<std::string>& records, int port);

  ServerProcess process_;
  std::string oldServer_;
  bool hadOldServer_ = false;
};

}  // namespace dvr::mail::testing
