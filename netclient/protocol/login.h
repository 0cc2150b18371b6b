// The login exchange: request "FA" and its verdict in the reply "FA"/"FZ".
#pragma once

#include <array>
#include <string_view>

#include "platform/base/wintypes.h"

namespace quorvel {

// Security number carried in every login unless the caller sets another.
inline constexpr int kDefaultSecurity = 8153;

inline constexpr int kLoginBodyLength = 40;
inline constexpr int kLoginFieldLength = 20;
// Password bytes kept in the password field; bytes 18-19 carry the security
// number, so a longer password loses its tail.
inline constexpr int kLoginPasswordText = 18;

// Body of request "FA": the user name field (20 bytes, zero-padded, not
// terminated when full), then the password field: up to 18 bytes of the
// password, zero-padded, and the 16-bit security number, little-endian, in
// bytes 18 and 19.
std::array<BYTE, kLoginBodyLength> BuildLoginBody(std::string_view user, std::string_view password, int security);

enum class LoginVerdict { kIgnored, kRefused, kAccepted };

struct LoginAnswer {
  LoginVerdict verdict = LoginVerdict::kIgnored;
  bool second_login = false;  // "OO": the site's second login mark becomes 2
  // Rights 0 to 6; only 0, 1, 4 and 6 are carried (header offsets 2, 3, 6, 8).
  std::array<bool, 7> rights = {};
};

// Reads the verdict from the first bytes of an "FA" or "FZ" reply header
// (at least 9 bytes): "NO" refused, "OK" or "OO" accepted with the rights
// flags (each true when it is the digit 1), anything else ignored.
LoginAnswer ReadLoginAnswer(const BYTE* header);

// Recorder side: writes a verdict ("OK", "OO" or "NO") and the rights digits
// into a reply header. rights[i] is the digit of right i, written at header
// offset 2 + i (at most 7 digits; a shorter text leaves the rest '0').
void WriteLoginAnswer(BYTE* header, int header_length, std::string_view verdict, std::string_view rights);

}  // namespace quorvel
