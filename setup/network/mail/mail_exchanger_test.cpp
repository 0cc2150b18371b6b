/*
 * Tests the choice of mail host on two levels. LookupMailExchanger is run whole, against a DNS
 * test server with known records and against an address where none answers; ChooseMailExchanger is
 * then fed record lists built by hand, for ties and limits that are easier to state directly. In
 * both, a domain without a usable MX record must come back as the host itself.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "setup/network/mail/mail_exchanger.h"
#include "setup/network/mail/smtp_connection.h"
#include "setup/network/mail/testing/dns_test_server.h"

namespace {

using dvr::mail::testing::DnsTestServer;

TEST(MailExchanger, LookedUpAtARealDnsServer) {
  DnsTestServer dns({"--mx-host=mx.test,b.mx.test,20", "--mx-host=mx.test,a.mx.test,10",
                     "--mx-host=one.test,mail.one.test,10", "--mx-host=two.test,mail.two.test,10",
                     "--address=/nomx.test/127.0.0.9"});
  struct Case {
    const char* recipients;
    const char* host;
  } cases[] = {
      {"x@mx.test", "a.mx.test"},             // the lowest preference
      {"x@nomx.test", "nomx.test"},           // a name without MX records
      {"x@unknown.test", "unknown.test"},     // NXDOMAIN
      {"x@one.test;y@two.test", "mail.one.test"},  // the first recipient's domain
      {"mx.test", "a.mx.test"},               // no "@": the text from its beginning
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.recipients);
    CString host;
    EXPECT_TRUE(CSMTPConnection::LookupMailExchanger(c.recipients, host));
    EXPECT_EQ(std::string(host), c.host);
  }
}

TEST(MailExchanger, AServerThatCannotBeReachedGivesTheDomainItself) {
  // The variable belongs to the whole process, so its value is copied before setenv can invalidate
  // the pointer, and the last line puts it back or removes it.
  const char* old = std::getenv("DVR_DNS_SERVER");
  std::string saved = old ? old : "";
  setenv("DVR_DNS_SERVER", "127.0.0.1:1", 1);  // nothing listens there
  CString host;
  EXPECT_TRUE(CSMTPConnection::LookupMailExchanger("x@mx.test", host));
  EXPECT_EQ(std::string(host), "mx.test");
  if (old) setenv("DVR_DNS_SERVER", saved.c_str(), 1); else unsetenv("DVR_DNS_SERVER");
}

// The record borrows the exchange text, so callers pass string literals, which outlive it. pNext
// stays null from the zeroed record until the test links the list.
DNS_RECORD Mx(const char* exchange, WORD preference) {
  DNS_RECORD record{};
  record.wType = DNS_TYPE_MX;
  record.Data.MX.pNameExchange = const_cast<char*>(exchange);
  record.Data.MX.wPreference = preference;
  return record;
}

TEST(MailExchanger, RecordWalkKeepsTheFirstOfTheLowestBelow9999) {
  struct Case {
    const char* what;
    std::vector<DNS_RECORD> records;
    const char* chosen;
  } cases[] = {
      {"equal preferences: the first stays", {Mx("first", 10), Mx("second", 10)}, "first"},
      {"a lower one later wins", {Mx("high", 30), Mx("low", 5), Mx("low too", 5)}, "low"},
      {"9999 and above never count", {Mx("max", 9999), Mx("over", 65535)}, "domain.test"},
      {"other types are skipped", {DNS_RECORD{}, Mx("mx", 50)}, "mx"},
      {"no records", {}, "domain.test"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The case table marks a record of another type by leaving it zeroed; it gets a real type
    // here, so that the walk has a non-MX entry to pass over.
    if (!c.records.empty() && c.records[0].wType == 0) c.records[0].wType = 5;  // CNAME
    // Linked here, in the vector's final storage, because the pointers refer to its elements; i +
    // 1 < size also keeps an empty vector from wrapping below zero.
    for (std::size_t i = 0; i + 1 < c.records.size(); ++i) c.records[i].pNext = &c.records[i + 1];
    CString host = dvr::mail::ChooseMailExchanger(c.records.empty() ? nullptr : c.records.data(), "domain.test");
    EXPECT_EQ(std::string(host), c.chosen);
  }
}

}  // namespace
