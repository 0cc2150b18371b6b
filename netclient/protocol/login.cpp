/*
 * Packs the user name and password into the fixed login body, reads the recorder's verdict from a
 * reply header, and writes that header for the recorder side. ReadLoginAnswer and WriteLoginAnswer
 * share one layout, the verdict letters at 0 and 1 and right i at 2 + i, so they must change
 * together.
 */
#include "netclient/protocol/login.h"

#include <algorithm>
#include <cstring>

#include "netclient/protocol/byte_order.h"

namespace quorvel {

std::array<BYTE, kLoginBodyLength> BuildLoginBody(std::string_view user, std::string_view password, int security) {
  std::array<BYTE, kLoginBodyLength> body = {};
  std::size_t n = std::min<std::size_t>(user.size(), kLoginFieldLength);
  std::memcpy(body.data(), user.data(), n);
  n = std::min<std::size_t>(password.size(), kLoginPasswordText);
  std::memcpy(body.data() + kLoginFieldLength, password.data(), n);
  PutU16(body.data() + kLoginFieldLength + kLoginPasswordText, static_cast<std::uint32_t>(security) & 0xFFFF);
  return body;
}

LoginAnswer ReadLoginAnswer(const BYTE* header) {
  LoginAnswer answer;
  auto is = [&](const char* v) { return header[0] == v[0] && header[1] == v[1]; };
  if (is("NO")) {
    answer.verdict = LoginVerdict::kRefused;
    return answer;
  }
  if (!is("OK") && !is("OO")) return answer;
  answer.verdict = LoginVerdict::kAccepted;
  answer.second_login = is("OO");
  // Bytes 4, 5 and 7 are skipped, so rights 2, 3 and 5 stay false even when their digit is 1.
  for (int right : {0, 1, 4, 6}) answer.rights[static_cast<std::size_t>(right)] = header[2 + right] == '1';
  return answer;
}

void WriteLoginAnswer(BYTE* header, int header_length, std::string_view verdict, std::string_view rights) {
  std::memset(header, 0, static_cast<std::size_t>(header_length));
  // Two letters and seven digits need 9 bytes; a shorter header stays all zero and carries no
  // verdict.
  if (header_length < 9) return;
  header[0] = verdict.size() > 0 ? static_cast<BYTE>(verdict[0]) : 0;
  header[1] = verdict.size() > 1 ? static_cast<BYTE>(verdict[1]) : 0;
  for (std::size_t i = 0; i < 7; ++i) header[2 + i] = i < rights.size() ? static_cast<BYTE>(rights[i]) : '0';
}

}  // namespace quorvel
