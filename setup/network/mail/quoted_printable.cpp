/*
 * Encodes in one pass: each byte becomes a literal or an escape, and the put helper places it
 * whole and tracks the length of the current line.
 */
#include "setup/network/mail/quoted_printable.h"

namespace dvr::mail {

namespace {
constexpr std::size_t kMaxLine = 76;
constexpr char kHex[] = "0123456789ABCDEF";
}  // namespace

std::string EncodeQuotedPrintable(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  std::size_t lineLength = 0;
  auto put = [&](std::string_view token) {
    // Room for the token and the "=" of a soft break after it.
    if (lineLength + token.size() > kMaxLine - 1) {
      out += "=\r\n";
      lineLength = 0;
    }
    out += token;
    lineLength += token.size();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
      // Skips the LF of the pair, so CRLF gives one break.
      if (c == '\r') ++i;
      out += "\r\n";
      lineLength = 0;
      continue;
    }
    // The end of the text counts as a line end, so a final blank is escaped too.
    bool atLineEnd = i + 1 == text.size() || text[i + 1] == '\n' ||
                     (text[i + 1] == '\r' && i + 2 < text.size() && text[i + 2] == '\n');
    bool literal = (c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !atLineEnd);
    if (literal) {
      char one[1] = {static_cast<char>(c)};
      put(std::string_view(one, 1));
    } else {
      char escaped[3] = {'=', kHex[c >> 4], kHex[c & 15]};
      put(std::string_view(escaped, 3));
    }
  }
  return out;
}

}  // namespace dvr::mail
