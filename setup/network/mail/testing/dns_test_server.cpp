/*
 * Runs dnsmasq as a child process on a loopback port and queries it until it answers, so a test
 * can use it as soon as the constructor returns without a failure. The constructor tries a new
 * port only after a collision; other failures are recorded in the test and end the attempts.
 * DVR_DNS_SERVER is state of the whole process: it is saved first, set for each attempt, and put
 * back after the server has stopped.
 */
#include "setup/network/mail/testing/dns_test_server.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/net/windns.h"

namespace dvr::mail::testing {

namespace {
// This name gets an MX record besides the test's own, so the server can be probed even when the
// test gives no records.
constexpr char kProbe[] = "ready.probe.test";
}  // namespace

DnsTestServer::DnsTestServer(const std::vector<std::string>& records) {
  // The flag tells an unset variable from one set to an empty text; the destructor removes the
  // first and restores the second.
  if (const char* old = std::getenv("DVR_DNS_SERVER")) oldServer_ = old, hadOldServer_ = true;
  // The free port may be taken by another test before dnsmasq binds it (it
  // binds TCP too, which was not even looked at): then another port.
  for (int attempt = 0; attempt < 5; ++attempt) {
    switch (Start(records, FreePort(true))) {
      case Outcome::kAnswering: return;
      case Outcome::kPortTaken: continue;
      case Outcome::kFailed: return;
    }
  }
  ADD_FAILURE() << "dnsmasq found no free port in 5 attempts";
}

DnsTestServer::Outcome DnsTestServer::Start(const std::vector<std::string>& records, int port) {
  std::vector<std::string> argv = {access("/usr/sbin/dnsmasq", X_OK) == 0 ? "/usr/sbin/dnsmasq" : "dnsmasq",
                                   "--no-daemon",
                                   "--conf-file=/dev/null",
                                   "--no-resolv",
                                   "--no-hosts",
                                   "--pid-file",
                                   "--listen-address=127.0.0.1",
                                   "--bind-interfaces",
                                   "--port=" + std::to_string(port),
                                   "--local=/test/",
                                   std::string("--mx-host=") + kProbe + "," + kProbe + ",1"};
  argv.insert(argv.end(), records.begin(), records.end());
  if (!process_.Start("dnsmasq", argv)) {
    ADD_FAILURE() << "dnsmasq could not be started (see scripts/setup)";
    return Outcome::kFailed;
  }
  setenv("DVR_DNS_SERVER", ("127.0.0.1:" + std::to_string(port)).c_str(), 1);
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < until) {
    PDNS_RECORD answer = nullptr;
    if (DnsQuery_A(kProbe, DNS_TYPE_MX, DNS_QUERY_STANDARD, nullptr, &answer, nullptr) == ERROR_SUCCESS) {
      DnsRecordListFree(answer, DnsFreeRecordList);
      return Outcome::kAnswering;
    }
    // An ended child cannot answer any more, so the wait stops early. Its error text is still
    // there, because it is read from a file and not from the process.
    if (process_.Ended()) {
      const std::string errors = process_.Errors();
      if (errors.find("Address already in use") != std::string::npos) return Outcome::kPortTaken;
      ADD_FAILURE() << "dnsmasq ended:\n" << errors;
      return Outcome::kFailed;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ADD_FAILURE() << "dnsmasq did not answer within 10 s:\n" << process_.Errors();
  return Outcome::kFailed;
}

DnsTestServer::~DnsTestServer() {
  process_.Stop();
  if (hadOldServer_) setenv("DVR_DNS_SERVER", oldServer_.c_str(), 1); else unsetenv("DVR_DNS_SERVER");
}

}  // namespace dvr::mail::testing
