/*
 * Builds the query and the report for the registration server, builds the server's two answers,
 * and parses an answer. RegisterAnswerIncomplete tells a receiver whether to wait for more bytes;
 * ReadRegisterAnswer then needs the whole answer and rejects one with bytes missing or left over.
 * Both rely on the declared length, which counts everything after the first 20 bytes: 11 bytes,
 * then the address.
 */
#include "netclient/protocol/register_server.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "netclient/protocol/byte_order.h"
#include "netclient/protocol/fields.h"

namespace quorvel {
namespace {

constexpr int kAnswerLengthOffset = 16;
constexpr int kMaxAddress = kRegisterAddressSize - 1;

bool StartsWith(const BYTE* data, int length, const char* code) {
  return length >= 2 && data[0] == static_cast<BYTE>(code[0]) && data[1] == static_cast<BYTE>(code[1]);
}

}  // namespace

std::array<BYTE, kRegisterQueryLength> BuildRegisterQuery(const RegisterRecord& record, BYTE option) {
  std::array<BYTE, kRegisterQueryLength> q = {};
  PutCode(q.data(), "QB");
  std::memcpy(q.data() + 2, record.data(), record.size());
  q[12] = option;
  return q;
}

std::vector<BYTE> BuildRegisterReport(const RegisterRecord& record, BYTE option, const SYSTEMTIME& local,
                                      std::span<const Ipv4Address> addresses, std::string_view name) {
  std::string text;
  for (std::size_t i = 0; i < addresses.size(); ++i) {
    char dotted[16];
    std::snprintf(dotted, sizeof dotted, "%u.%u.%u.%u", addresses[i][0], addresses[i][1], addresses[i][2],
                  addresses[i][3]);
    if (i > 0) text += ',';
    text += dotted;
  }
  text += '|';
  text += name;
  // The length field has four digits, so a longer text yields an empty report.
  if (text.size() > 9999) return {};

  std::vector<BYTE> m(kRegisterReportHead + text.size());
  PutCode(m.data(), "RB");
  std::memcpy(m.data() + 2, record.data(), record.size());
  m[12] = option;
  PutDecimal(m.data() + 13, 4, local.wYear);
  PutDecimal(m.data() + 17, 2, local.wMonth);
  PutDecimal(m.data() + 19, 2, local.wDay);
  PutDecimal(m.data() + 21, 2, local.wHour);
  PutDecimal(m.data() + 23, 2, local.wMinute);
  PutDecimal(m.data() + 25, 2, local.wSecond);
  PutDecimal(m.data() + 27, 4, static_cast<long long>(text.size()));
  std::memcpy(m.data() + kRegisterReportHead, text.data(), text.size());
  return m;
}

bool RegisterAnswerIncomplete(const BYTE* data, int length) {
  if (length < 2) return true;
  // Any other code, such as the two-byte "QX", counts as complete, so the receiver does not wait
  // for a head that will not come.
  if (!StartsWith(data, length, "QB")) return false;
  if (length < kRegisterAnswerHead) return true;
  int declared = ReadDecimalField(data, kAnswerLengthOffset, 4);
  // An unreadable length also ends the wait and is left for ReadRegisterAnswer to reject.
  return declared >= 0 && length < declared + kRegisterAnswerHead;
}

int ReadRegisterAnswer(const BYTE* data, int length, char (&address)[kRegisterAddressSize]) {
  // Cleared first, so each error return leaves an empty string.
  address[0] = '\0';
  // Tested before the length, or a two-byte "QX" would be reported as a short answer.
  if (StartsWith(data, length, "QX")) return kRegisterNotRegistered;
  if (length < kRegisterAnswerHead) return kRegisterShortAnswer;
  if (!StartsWith(data, length, "QB")) return kRegisterBadAnswer;
  int declared = ReadDecimalField(data, kAnswerLengthOffset, 4);
  if (declared < 0 || length != declared + kRegisterAnswerHead) return kRegisterBadAnswer;
  // length == declared + 20, so the address bytes 31 .. 31 + declared - 11
  // are exactly the ones received; only their count needs a bound.
  int count = declared - 11;
  if (count < 1 || count > kMaxAddress) return kRegisterBadAnswer;
  std::memcpy(address, data + kRegisterAddressOffset, static_cast<std::size_t>(count));
  address[count] = '\0';
  return count;
}

std::vector<BYTE> BuildRegisterAnswer(const RegisterRecord& record, std::string_view address) {
  // These are the limits the reader applies, so an address accepted here also passes there.
  if (address.empty() || address.size() > static_cast<std::size_t>(kMaxAddress)) return {};
  std::vector<BYTE> m(kRegisterAddressOffset + address.size());
  PutCode(m.data(), "QB");
  std::memcpy(m.data() + 2, record.data(), record.size());
  // The 11 covers bytes 20 to 30, which stay zero; the reader subtracts it again.
  PutDecimal(m.data() + kAnswerLengthOffset, 4, static_cast<long long>(address.size()) + 11);
  std::memcpy(m.data() + kRegisterAddressOffset, address.data(), address.size());
  return m;
}

std::vector<BYTE> BuildRegisterNotFound() { return {'Q', 'X'}; }

}  // namespace quorvel
