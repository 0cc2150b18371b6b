/*
 * Checks the registration messages byte by byte. Builder output is compared with literal strings,
 * and the answer reader gets hand-made answers, both good and malformed. Finally an answer from
 * the server side builder is cut at each length and then read back, so that writer, completeness
 * check and reader must agree on one layout.
 */
#include "netclient/protocol/register_server.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace quorvel {
namespace {

const RegisterRecord kRecord = {'S', 'I', 'T', 'E', 'n', 'a', 'm', 'e', '0', '1'};

std::string Str(const std::vector<BYTE>& v) { return std::string(v.begin(), v.end()); }

TEST(RegisterServer, QueryAndReportBytes) {
  auto q = BuildRegisterQuery(kRecord, 7);
  EXPECT_EQ(std::string(q.begin(), q.end()), std::string("QBSITEname01\x07"));

  // SYSTEMTIME lists the day of the week before the day, so the 0 is the weekday and 9 the day,
  // giving "20240309".
  SYSTEMTIME t = {2024, 3, 0, 9, 8, 7, 6, 0};
  const Ipv4Address addresses[] = {{192, 168, 1, 20}, {10, 0, 0, 1}};
  std::string report = Str(BuildRegisterReport(kRecord, 1, t, addresses, "front"));
  // The text is 12 + 1 + 8 + 1 + 5 = 27 bytes, hence "0027". The date is a separate string because
  // a hex escape would swallow the digits after it.
  EXPECT_EQ(report, std::string("RBSITEname01\x01") + "20240309" + "080706" + "0027" +
                        "192.168.1.20,10.0.0.1|front");
  EXPECT_TRUE(BuildRegisterReport(kRecord, 1, t, addresses, std::string(9999, 'n')).empty());
}

TEST(RegisterServer, AnswerAcceptsOnlyAddressesThatWereReceivedAndFit) {
  // A well-formed answer declares its address length plus 11, since the address starts at byte 31
  // and the declared length counts from byte 20: 9 bytes give 20.
  auto answer = [](int declared, int address_bytes, const char* code = "QB") {
    std::string a(31 + static_cast<std::size_t>(address_bytes), '\0');
    a.replace(0, 2, code);
    std::string d = std::to_string(declared);
    a.replace(16, 4, std::string(4 - d.size(), '0') + d);
    for (int i = 0; i < address_bytes; ++i) a[31 + static_cast<std::size_t>(i)] = static_cast<char>('a' + i % 26);
    return a;
  };
  struct Case {
    const char* name;
    std::string bytes;
    int result;
  };
  // Cutting the "declared below 11" answer to 25 bytes makes 5 + 20 match what arrived, so only
  // the missing address can reject it.
  const Case cases[] = {
      {"not registered", "QX", kRegisterNotRegistered},
      {"short", "QB0123", kRegisterShortAnswer},
      {"nothing", "", kRegisterShortAnswer},
      {"address of 9", answer(20, 9), 9},
      {"address of 127", answer(138, 127), 127},
      {"address of 128 does not fit", answer(139, 128), kRegisterBadAnswer},
      {"empty address", answer(11, 0), kRegisterBadAnswer},
      {"declared below 11", answer(5, 0).substr(0, 25), kRegisterBadAnswer},
      {"declared beyond what arrived", answer(9988, 9), kRegisterBadAnswer},
      {"more than declared", answer(15, 9), kRegisterBadAnswer},
      {"other code", answer(20, 9, "QZ"), kRegisterBadAnswer},
      {"non-digit length", answer(20, 9).replace(16, 4, "12ab"), kRegisterBadAnswer},
  };
  for (const Case& k : cases) {
    char address[kRegisterAddressSize];
    // The filler makes a missing terminator visible, both after an address and in the emptied
    // buffer of a failed read.
    std::memset(address, 'z', sizeof address);
    int r = ReadRegisterAnswer(reinterpret_cast<const BYTE*>(k.bytes.data()), static_cast<int>(k.bytes.size()),
                               address);
    EXPECT_EQ(r, k.result) << k.name;
    if (r > 0) {
      EXPECT_EQ(std::string(address), k.bytes.substr(31, static_cast<std::size_t>(r))) << k.name;
    } else {
      EXPECT_EQ(address[0], '\0') << k.name;
    }
  }
}

TEST(RegisterServer, ServerAnswerRoundTripsAndTellsWhenItIsComplete) {
  std::string a = Str(BuildRegisterAnswer(kRecord, "192.168.7.70"));
  for (std::size_t n = 0; n < a.size(); ++n)
    EXPECT_TRUE(RegisterAnswerIncomplete(reinterpret_cast<const BYTE*>(a.data()), static_cast<int>(n))) << n;
  EXPECT_FALSE(RegisterAnswerIncomplete(reinterpret_cast<const BYTE*>(a.data()), static_cast<int>(a.size())));
  EXPECT_FALSE(RegisterAnswerIncomplete(reinterpret_cast<const BYTE*>("QX"), 2));
  char address[kRegisterAddressSize];
  EXPECT_EQ(ReadRegisterAnswer(reinterpret_cast<const BYTE*>(a.data()), static_cast<int>(a.size()), address), 12);
  EXPECT_STREQ(address, "192.168.7.70");
  // An address of 128 bytes would leave no room for the terminator in the reader's buffer.
  EXPECT_TRUE(BuildRegisterAnswer(kRecord, std::string(128, 'a')).empty());
}

}  // namespace
}  // namespace quorvel
