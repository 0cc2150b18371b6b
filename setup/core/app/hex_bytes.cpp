/*
 * Converts hexadecimal text to bytes and back; both functions write into a caller's buffer whose
 * size they are not told.
 */
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "setup/core/app/small_utils.h"

int ParseHexBytes(int length, const char* text, BYTE* out) {
  if (!text || !out || length <= 0) return 0;
  int stored = 0;
  int at = 0;
  while (at < length && text[at]) {
    if (text[at] == ' ') {
      ++at;
      continue;
    }
    int end = at;
    while (end < length && text[end] && text[end] != ' ') ++end;
    // A token that cannot be a byte ends the list; nothing is guessed for it.
    if (end - at > 2 || !std::isxdigit(static_cast<unsigned char>(text[at]))) break;
    // strtoul needs a terminated string, so the token is copied out; "7" becomes "7", NUL, NUL and
    // gives 7.
    const char token[3] = {text[at], end - at == 2 ? text[at + 1] : '\0', '\0'};
    out[stored++] = static_cast<BYTE>(std::strtoul(token, nullptr, 16));
    at = end;
  }
  return stored;
}

int FormatHexBytes(const BYTE* data, int count, BOOL spaced, char* out) {
  if (!out) return 0;
  int length = 0;
  out[0] = '\0';
  for (int i = 0; data && i < count; ++i) {
    // Four bytes hold a blank, two digits and the terminator, which the next pass overwrites:
    // three spaced bytes make 2 + 3 + 3 = 8 characters.
    length += std::snprintf(out + length, 4, i && spaced ? " %02X" : "%02X", data[i]);
  }
  return length + 1;
}
