// The three login methods.
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstring>
#include <string>

#include "setup/network/mail/coder_buffer.h"
#include "setup/network/mail/smtp_connection.h"

namespace {

// The CRLF ends the line sent to the server, so the encoded text before it must hold no break of
// its own.
CString Base64Line(const void* data, UINT length) {
  CCoderBuffer coder;
  coder.Encode(static_cast<const BYTE*>(data), length);
  CString line(coder.GetEncoded(), static_cast<int>(coder.GetEncodedSize()));
  line += "\r\n";
  return line;
}

}  // namespace

// Position 4 skips the three-digit code and the separator after it. It reads m_strLastReply, so
// ReadReply must have run just before.
CString CSMTPConnection::DecodedPrompt() const {
  CCoderBuffer coder;
  coder.DecodeText(m_strLastReply.Mid(4));
  return CString(reinterpret_cast<const char*>(coder.GetData()));
}

BOOL CSMTPConnection::AuthPlain(const char* user, const char* password) {
  if (!SendText("AUTH PLAIN\r\n") || !ReadReply(334)) return FALSE;
  // The one message of the mechanism: no authorisation identity, the user
  // and the password, each after a NUL.
  std::string message;
  // The zeros are appended as single characters, since a C string would end at them. User "u" and
  // password "p" give four bytes, sent as "AHUAcA==".
  message += '\0';
  message += user;
  message += '\0';
  message += password;
  return SendText(Base64Line(message.data(), static_cast<UINT>(message.size()))) && ReadReply(235);
}

// The server asks twice, and each decoded prompt must match, ignoring case, before the matching
// value is sent. Any other prompt ends the login with FALSE, so the password is not sent in answer
// to an unexpected question.
BOOL CSMTPConnection::AuthLogin(const char* user, const char* password) {
  if (!SendText("AUTH LOGIN\r\n") || !ReadReply(334)) return FALSE;
  if (DecodedPrompt().CompareNoCase("username:") != 0) return FALSE;
  if (!SendText(Base64Line(user, static_cast<UINT>(std::strlen(user)))) || !ReadReply(334)) return FALSE;
  if (DecodedPrompt().CompareNoCase("password:") != 0) return FALSE;
  return SendText(Base64Line(password, static_cast<UINT>(std::strlen(password)))) && ReadReply(235);
}

BOOL CSMTPConnection::AuthCramMd5(const char* user, const char* password) {
  if (!SendText("AUTH CRAM-MD5\r\n") || !ReadReply(334)) return FALSE;
  CCoderBuffer coder;
  coder.DecodeText(m_strLastReply.Mid(4));
  const BYTE* challenge = coder.GetData();
  // The challenge ends at its first zero byte, or at the decoded size if it has none.
  std::size_t challengeLength = strnlen(reinterpret_cast<const char*>(challenge), coder.GetDataSize());
  // HMAC-MD5 as RFC 2104 has it: OpenSSL hashes a key over 64 bytes first.
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int digestLength = 0;
  if (!HMAC(EVP_md5(), password, static_cast<int>(std::strlen(password)), challenge, challengeLength, digest,
            &digestLength))
    return FALSE;
  CString response(user);
  response += ' ';
  // Two lowercase digits per byte keep leading zeros: 10 becomes "0a", and the 16 bytes of MD5
  // give 32 characters.
  for (unsigned int i = 0; i < digestLength; ++i) response.AppendFormat("%02x", digest[i]);
  return SendText(Base64Line(response.GetString(), static_cast<UINT>(response.GetLength()))) && ReadReply(235);
}
