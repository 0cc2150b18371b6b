// CTlsContext: owns one OpenSSL client context (or none). The library is
// started by the program at start-up and cleaned up at its end.
#pragma once

#include <openssl/types.h>

class CTlsContext {
 public:
  CTlsContext() = default;
  ~CTlsContext() { Release(); }
  CTlsContext(const CTlsContext&) = delete;
  CTlsContext& operator=(const CTlsContext&) = delete;

  // A new client context from the library's generic client method, with the
  // library's default versions and ciphers; null when the library fails.
  static SSL_CTX* CreateClientContext();

  // Frees the held context, then holds `context`.
  void Attach(SSL_CTX* context);
  SSL_CTX* Get() const { return m_pContext; }
  void Release();

 private:
  SSL_CTX* m_pContext = nullptr;
};
