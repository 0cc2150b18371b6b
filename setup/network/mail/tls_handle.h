// CTlsHandle: owns one OpenSSL connection object (or none).
#pragma once

#include <openssl/types.h>

class CTlsHandle {
 public:
  CTlsHandle() = default;
  ~CTlsHandle() { Release(); }
  CTlsHandle(const CTlsHandle&) = delete;
  CTlsHandle& operator=(const CTlsHandle&) = delete;

  // Releases the held object, then holds `connection`.
  void Attach(SSL* connection);
  SSL* Get() const { return m_pConnection; }
  // Shuts the connection down (up to three calls, until one reports
  // progress; each is bounded by the socket's time-outs), then frees it.
  void Release();

 private:
  SSL* m_pConnection = nullptr;
};
